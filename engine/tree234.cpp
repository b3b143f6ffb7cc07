/*
 * Implements a counted 2-3-4 tree of element pointers, together with the memory helpers the engine
 * uses. Each node holds up to three elements, four children and the number of elements under each
 * child, so At, AddAt and DeleteAt can work by index as well as by key. Insert goes down to a leaf
 * and splits full nodes on the way back up. RemoveAt goes down in one pass, borrowing or merging
 * so that it never enters a one-element node below the root, and then deletes at a leaf. A tree
 * with a compare function is sorted and never holds two equal elements.
 */
#include "engine/tree234.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

// Returns null when allocation fails.
void* MemAlloc(size_t size)
{
    return std::malloc(size);
}

// A null block is ignored.
void MemFree(void* block)
{
    if (block)
        std::free(block);
}

// A null block gets a fresh allocation.
void* MemRealloc(void* block, size_t size)
{
    return block ? std::realloc(block, size) : std::malloc(size);
}

namespace {

using Node = tree234::Node;

// Consistency checks stay on in every build: a broken tree must not go on.
[[noreturn]] void AssertFail(const char* text, const char* file, int line)
{
    std::fprintf(stderr, "tree234: %s:%d: assertion \"%s\" failed\n", file, line, text);
    std::fflush(stderr);
    std::abort();
}

#define TREE234_ASSERT(expr) \
    do { \
        if (!(expr)) \
            AssertFail(#expr, __FILE__, __LINE__); \
    } while (0)

// Running out of memory ends the program. The new node starts with every element, child, count and
// parent zeroed.
Node* NewNode()
{
    void* block = MemAlloc(sizeof(Node));
    if (!block)
        AssertFail("out of memory", __FILE__, __LINE__);
    return new (block) Node{};
}

// Elements fill slots from 0 upward, so the highest non-null slot gives the count.
int ElemCount(const Node* n)
{
    return n->elems[2] ? 3 : n->elems[1] ? 2 : n->elems[0] ? 1 : 0;
}

// Aborts if child is none of parent's four children.
int ChildIndex(const Node* parent, const Node* child)
{
    for (int i = 0; i < 4; ++i)
        if (parent->children[i] == child)
            return i;
    AssertFail("child not under its parent", __FILE__, __LINE__);
}

void FreeNode(Node* n)
{
    if (!n)
        return;
    for (Node* c : n->children)
        FreeNode(c);
    MemFree(n);
}

// Insertion shared by Add and AddAt. A negative index means by key.
void* Insert(tree234* t, void* elem, int index)
{
    // An empty tree gets a single leaf as its root.
    if (!t->root) {
        Node* n = NewNode();
        n->elems[0] = elem;
        t->root = n;
        return elem;
    }

    // Descend to the leaf slot where elem belongs.
    Node* n = t->root;
    int ki;
    for (;;) {
        // By index, the walk skips whole children, plus the element after each, until the index
        // fits under child ki; at a leaf the index is the slot itself. Example: counts 2 and 3
        // with index 4: 4 > 2, so index becomes 1 and ki becomes 1.
        if (index >= 0) {
            ki = 0;
            if (n->children[0]) {
                while (index > n->childCounts[ki]) {
                    // An index beyond the fourth child gives null.
                    if (ki == 3)
                        return nullptr;
                    index -= n->childCounts[ki] + 1;
                    ++ki;
                }
            } else {
                ki = index;
            }
        } else {
            // By key, the walk stops at the first larger element; an equal element is returned
            // instead of being added.
            for (ki = 0; ki < 3 && n->elems[ki]; ++ki) {
                int c = t->compare(elem, n->elems[ki]);
                if (c < 0)
                    break;
                if (c == 0)
                    return n->elems[ki];
            }
        }
        if (!n->children[ki])
            break;
        n = n->children[ki];
    }

    // Put e with its left and right subtrees into slot ki of n, splitting
    // full nodes on the way up.
    void* e = elem;
    Node* left = nullptr;
    Node* right = nullptr;
    int leftCount = 0, rightCount = 0;
    // Rebuilds the node in scratch arrays of up to four elements and five children, with e and its
    // two subtrees put at slot ki.
    for (;;) {
        int ne = ElemCount(n);
        void* es[4];
        Node* cs[5];
        int cc[5];
        int ec = 0, cn = 0;
        for (int s = 0; s < ki; ++s)
            es[ec++] = n->elems[s];
        es[ec++] = e;
        for (int s = ki; s < ne; ++s)
            es[ec++] = n->elems[s];
        for (int s = 0; s < ki; ++s) {
            cs[cn] = n->children[s];
            cc[cn++] = n->childCounts[s];
        }
        cs[cn] = left;
        cc[cn++] = leftCount;
        cs[cn] = right;
        cc[cn++] = rightCount;
        for (int s = ki + 1; s <= ne; ++s) {
            cs[cn] = n->children[s];
            cc[cn++] = n->childCounts[s];
        }

        // If it fits, the arrays are written back, padded with nulls, and each child's parent is
        // reset.
        if (ec <= 3) {
            for (int s = 0; s < 3; ++s)
                n->elems[s] = s < ec ? es[s] : nullptr;
            for (int s = 0; s < 4; ++s) {
                n->children[s] = s < cn ? cs[s] : nullptr;
                n->childCounts[s] = s < cn ? cc[s] : 0;
                if (n->children[s])
                    n->children[s]->parent = n;
            }
            break;
        }

        // Four elements: the first two go to a new left node, the third
        // moves up, the fourth stays in n.
        Node* m = NewNode();
        m->parent = n->parent;
        m->elems[0] = es[0];
        m->elems[1] = es[1];
        for (int s = 0; s < 3; ++s) {
            m->children[s] = cs[s];
            m->childCounts[s] = cc[s];
            if (cs[s])
                cs[s]->parent = m;
        }
        n->elems[0] = es[3];
        n->elems[1] = n->elems[2] = nullptr;
        for (int s = 0; s < 4; ++s) {
            n->children[s] = s < 2 ? cs[3 + s] : nullptr;
            n->childCounts[s] = s < 2 ? cc[3 + s] : 0;
            if (n->children[s])
                n->children[s]->parent = n;
        }

        // The middle element goes up with m and n as its subtrees, into the parent at n's slot.
        e = es[2];
        left = m;
        leftCount = tree234::CountNode(m);
        right = n;
        rightCount = tree234::CountNode(n);

        // Splitting the root makes a new root one level higher; the counts below it are already
        // correct.
        if (!n->parent) {
            Node* r = NewNode();
            r->elems[0] = e;
            r->children[0] = left;
            r->childCounts[0] = leftCount;
            r->children[1] = right;
            r->childCounts[1] = rightCount;
            left->parent = right->parent = r;
            t->root = r;
            return elem;
        }
        ki = ChildIndex(n->parent, n);
        n = n->parent;
    }

    // Refresh the counts on the path above the node that took the element.
    while (n->parent) {
        Node* p = n->parent;
        p->childCounts[ChildIndex(p, n)] = tree234::CountNode(n);
        n = p;
    }
    return elem;
}

// Removes the element with the given index, which must be in range, in one
// pass down from the root that leaves every node it enters below the root
// with at least two elements.
void* RemoveAt(tree234* t, int index)
{
    // The index is located as in Insert.
    Node* n = t->root;
    void* result = nullptr;
    int ki;
    for (;;) {
        ki = 0;
        while (index > n->childCounts[ki]) {
            if (ki == 3)
                TREE234_ASSERT(0);
            index -= n->childCounts[ki] + 1;
            ++ki;
        }

        if (!n->children[0])
            break;

        // An index equal to the child count means element ki of this node.
        if (index == n->childCounts[ki]) {
            // The element sits here: replace it by its in-order successor,
            // then go on to delete the successor's old place.
            if (ki == 3)
                AssertFail("n->elems[ki]", __FILE__, __LINE__);
            TREE234_ASSERT(n->elems[ki]);
            result = n->elems[ki];
            Node* m = n->children[ki + 1];
            while (m->children[0])
                m = m->children[0];
            // The successor is the leftmost element of the subtree right of ki. After it is copied
            // up, the walk goes into that subtree for index 0.
            n->elems[ki] = m->elems[0];
            ++ki;
            index = 0;
        }

        Node* s = n->children[ki];
        // Before the walk enters a child with one element, that child gets a second one, so the
        // removal at the leaf cannot empty a node.
        if (!s->elems[1]) {
            Node* sib = ki > 0 ? n->children[ki - 1] : nullptr;
            // Left borrow: n's separating element drops into the front of s, sib's last element
            // rises into n, and sib's last child moves over. The index shifts by the number of
            // elements moved.
            if (sib && sib->elems[1]) {
                // Borrow from the left sibling through n.
                int last = ElemCount(sib) - 1;
                for (int j = 2; j > 0; --j) {
                    s->elems[j] = s->elems[j - 1];
                }
                for (int j = 3; j > 0; --j) {
                    s->children[j] = s->children[j - 1];
                    s->childCounts[j] = s->childCounts[j - 1];
                }
                s->elems[0] = n->elems[ki - 1];
                n->elems[ki - 1] = sib->elems[last];
                sib->elems[last] = nullptr;
                s->children[0] = sib->children[last + 1];
                s->childCounts[0] = sib->childCounts[last + 1];
                sib->children[last + 1] = nullptr;
                sib->childCounts[last + 1] = 0;
                if (s->children[0])
                    s->children[0]->parent = s;
                // Example: a moved child holding 4 elements shifts 5 from sib's count to s's
                // count, and moves index on by 5.
                int moved = s->childCounts[0] + 1;
                n->childCounts[ki] += moved;
                n->childCounts[ki - 1] -= moved;
                index += moved;
            } else if (ki < 3 && (sib = n->children[ki + 1]) && sib->elems[1]) {
                // Borrow from the right sibling through n.
                s->elems[1] = n->elems[ki];
                n->elems[ki] = sib->elems[0];
                s->children[2] = sib->children[0];
                s->childCounts[2] = sib->childCounts[0];
                if (s->children[2])
                    s->children[2]->parent = s;
                for (int j = 0; j < 2; ++j)
                    sib->elems[j] = sib->elems[j + 1];
                sib->elems[2] = nullptr;
                for (int j = 0; j < 3; ++j) {
                    sib->children[j] = sib->children[j + 1];
                    sib->childCounts[j] = sib->childCounts[j + 1];
                }
                sib->children[3] = nullptr;
                sib->childCounts[3] = 0;
                int moved = s->childCounts[2] + 1;
                n->childCounts[ki + 1] -= moved;
                n->childCounts[ki] += moved;
            } else {
                // Merge s with a one-element sibling and n's element between.
                int j = ki > 0 ? ki - 1 : 0;
                Node* left = n->children[j];
                Node* right = n->children[j + 1];
                TREE234_ASSERT(!left->elems[2] && !right->elems[2]);
                int leftOld = n->childCounts[j];
                int le = ElemCount(left);
                int re = ElemCount(right);
                left->elems[le] = n->elems[j];
                for (int r = 0; r < re; ++r)
                    left->elems[le + 1 + r] = right->elems[r];
                for (int r = 0; r <= re; ++r) {
                    left->children[le + 1 + r] = right->children[r];
                    left->childCounts[le + 1 + r] = right->childCounts[r];
                    if (right->children[r])
                        right->children[r]->parent = left;
                }
                n->childCounts[j] = leftOld + n->childCounts[j + 1] + 1;
                MemFree(right);
                for (int r = j; r < 2; ++r)
                    n->elems[r] = n->elems[r + 1];
                n->elems[2] = nullptr;
                for (int r = j + 1; r < 3; ++r) {
                    n->children[r] = n->children[r + 1];
                    n->childCounts[r] = n->childCounts[r + 1];
                }
                n->children[3] = nullptr;
                n->childCounts[3] = 0;
                if (ki > 0) {
                    index += leftOld + 1;
                    ki = j;
                }
                // An emptied root is replaced by the merged node, and the walk starts again from
                // it without lowering a count.
                if (!n->elems[0]) {
                    // The root gave its last element away.
                    left->parent = nullptr;
                    t->root = left;
                    MemFree(n);
                    n = left;
                    continue;
                }
            }
        }

        // The element will leave this subtree, so its count drops now.
        n->childCounts[ki] -= 1;
        n = n->children[ki];
    }

    if (ki == 3)
        AssertFail("n->elems[ki]", __FILE__, __LINE__);
    TREE234_ASSERT(n->elems[ki]);
    if (!result)
        result = n->elems[ki];
    // The leaf's slots close up. A leaf can only become empty if it is the root.
    for (int j = ki; j < 2; ++j)
        n->elems[j] = n->elems[j + 1];
    n->elems[2] = nullptr;
    if (!n->elems[0]) {
        TREE234_ASSERT(n == t->root);
        MemFree(n);
        t->root = nullptr;
    }
    return result;
}

}  // namespace

// Storage comes from MemAlloc and is released by Free.
tree234* tree234::Create(CompareFn cmp)
{
    void* block = MemAlloc(sizeof(tree234));
    if (!block)
        AssertFail("out of memory", __FILE__, __LINE__);
    tree234* t = new (block) tree234{};
    t->root = nullptr;
    t->compare = cmp;
    return t;
}

void tree234::Free(tree234* t)
{
    if (!t)
        return;
    FreeNode(t->root);
    MemFree(t);
}

// Size of a subtree: its four child counts plus its own elements; null gives 0.
int tree234::CountNode(const Node* n)
{
    if (!n)
        return 0;
    return n->childCounts[0] + n->childCounts[1] + n->childCounts[2] + n->childCounts[3] +
           ElemCount(n);
}

int tree234::Count(const tree234* t)
{
    return CountNode(t->root);
}

// Requires a compare function. Returns elem if it was added, or the equal element already stored.
void* tree234::Add(tree234* t, void* elem)
{
    if (!t->compare || !elem)
        return nullptr;
    return Insert(t, elem, -1);
}

// Only for trees without a compare function. An index equal to Count appends.
void* tree234::AddAt(tree234* t, void* elem, int index)
{
    if (t->compare || !elem || index < 0 || index > Count(t))
        return nullptr;
    return Insert(t, elem, index);
}

// Walks down by child counts as Insert does; an index out of range gives null.
void* tree234::At(const tree234* t, int index)
{
    if (!t->root || index < 0 || index >= Count(t))
        return nullptr;
    const Node* n = t->root;
    while (n) {
        int ki = 0;
        while (index > n->childCounts[ki]) {
            index -= n->childCounts[ki] + 1;
            ++ki;
        }
        if (index == n->childCounts[ki])
            return n->elems[ki];
        n = n->children[ki];
    }
    return nullptr;
}

// Goes down comparing key, with p counting the elements passed. Without a key, LT finds the last
// element and GT the first. A match gives EQ, LE and GE the match itself, and LT and GT its
// neighbours. A miss gives LT and LE the element before position p, and GT and GE the element at
// p. Example: with elements 10, 20, 30, key 25 and GE, p ends at 2 and the result is 30. index is
// written only when something is found.
void* tree234::FindRelative(const tree234* t, const void* key, CompareFn cmp, Rel234 relation,
                            int* index)
{
    if (!t->root)
        return nullptr;
    if (!cmp)
        cmp = t->compare;
    if (!key)
        TREE234_ASSERT(relation == REL234_LT || relation == REL234_GT);
    else if (!cmp)
        return nullptr;  // nothing to compare a key with in an unsorted tree

    // p counts the elements known to lie before the point reached.
    const Node* n = t->root;
    int p = 0;
    int foundAt = -1;
    void* found = nullptr;
    while (n && !found) {
        int ki;
        for (ki = 0; ki < 3 && n->elems[ki]; ++ki) {
            int c = key ? cmp(key, n->elems[ki]) : relation == REL234_LT ? 1 : -1;
            if (c < 0)
                break;
            if (c == 0) {
                found = n->elems[ki];
                foundAt = p + n->childCounts[ki];
                break;
            }
            p += n->childCounts[ki] + 1;
        }
        if (!found)
            n = n->children[ki];
    }

    void* result = nullptr;
    int at = -1;
    if (found) {
        switch (relation) {
        case REL234_EQ:
        case REL234_LE:
        case REL234_GE:
            result = found;
            at = foundAt;
            break;
        case REL234_LT:
            at = foundAt - 1;
            break;
        case REL234_GT:
            at = foundAt + 1;
            break;
        }
    } else {
        switch (relation) {
        case REL234_EQ:
            break;
        case REL234_LT:
        case REL234_LE:
            at = p - 1;
            break;
        case REL234_GT:
        case REL234_GE:
            at = p;
            break;
        }
    }
    if (!result && at >= 0)
        result = At(t, at);
    if (result && index)
        *index = at;
    return result;
}

// Returns the removed element, or null for an index out of range.
void* tree234::DeleteAt(tree234* t, int index)
{
    if (index < 0 || index >= Count(t))
        return nullptr;
    return RemoveAt(t, index);
}

// Finds the index of the equal element and removes it by index; returns null when there is none.
void* tree234::Delete(tree234* t, const void* key)
{
    int index;
    if (!FindRelative(t, key, nullptr, REL234_EQ, &index))
        return nullptr;
    return RemoveAt(t, index);
}

// Returns false at the first broken rule, with the reason in why if given. The rules are: no empty
// node, no gap between element slots, inner nodes having children exactly up to element count plus
// one, correct parent links, equal leaf depth, strictly ascending order under compare, and child
// counts that match the elements below.
bool tree234::CheckInvariants(const tree234* t, std::string* why)
{
    auto fail = [why](const std::string& text) {
        if (why)
            *why = text;
        return false;
    };
    if (!t)
        return fail("null tree");
    if (!t->root)
        return true;
    if (t->root->parent)
        return fail("root has a parent");

    // In-order walk with an explicit stack. slot is the next child slot to
    // visit; childDone says whether children[slot] has been walked.
    struct Frame {
        const Node* n;
        int depth;
        int slot;
        bool childDone;
        int count;
    };
    std::vector<Frame> stack;
    stack.push_back({t->root, 0, -1, false, 0});
    int leafDepth = -1;
    const void* prev = nullptr;
    // A depth beyond 64 is taken to be a loop in the links.
    const int maxDepth = 64;

    while (!stack.empty()) {
        Frame& f = stack.back();
        const Node* n = f.n;
        int ne = ElemCount(n);
        bool leaf = !n->children[0];
        auto at = [&f]() { return "node at depth " + std::to_string(f.depth) + ": "; };

        if (f.slot < 0) {
            if (f.depth > maxDepth)
                return fail(at() + "tree too deep (cycle?)");
            int k = 0;
            while (k < 3 && n->elems[k])
                ++k;
            if (k == 0)
                return fail(at() + "no elements");
            for (int j = k; j < 3; ++j)
                if (n->elems[j])
                    return fail(at() + "element after a null slot");
            for (int j = 0; j < 4; ++j) {
                bool wanted = !leaf && j <= ne;
                if (wanted != (n->children[j] != nullptr))
                    return fail(at() + "child slot " + std::to_string(j) +
                                (wanted ? " is null" : " is not null"));
                if (!n->children[j] && n->childCounts[j] != 0)
                    return fail(at() + "null child " + std::to_string(j) + " has a count");
                if (n->children[j] && n->children[j]->parent != n)
                    return fail(at() + "child " + std::to_string(j) + " has a wrong parent");
            }
            if (leaf) {
                if (leafDepth < 0)
                    leafDepth = f.depth;
                else if (leafDepth != f.depth)
                    return fail(at() + "leaf depth differs from " + std::to_string(leafDepth));
            }
            f.slot = 0;
        }

        // Slots 0..ne are visited in turn: the child at a slot first, then the element at that
        // slot, until past the last child.
        if (f.slot <= ne) {
            if (!leaf && !f.childDone) {
                f.childDone = true;
                Frame child{n->children[f.slot], f.depth + 1, -1, false, 0};
                stack.push_back(child);  // f is invalid from here
                continue;
            }
            if (f.slot < ne) {
                const void* e = n->elems[f.slot];
                if (t->compare && prev && t->compare(prev, e) >= 0)
                    return fail(at() + "element " + std::to_string(f.slot) + " out of order");
                prev = e;
                f.count += 1;
            }
            f.slot += 1;
            f.childDone = false;
            continue;
        }

        // The finished node's element total is checked against its parent's count for this slot
        // and then added to the parent's total.
        int count = f.count;
        stack.pop_back();
        if (!stack.empty()) {
            Frame& p = stack.back();
            if (p.n->childCounts[p.slot] != count)
                return fail("node at depth " + std::to_string(p.depth) + ": count " +
                            std::to_string(p.slot) + " is " +
                            std::to_string(p.n->childCounts[p.slot]) + ", subtree holds " +
                            std::to_string(count));
            p.count += count;
        }
    }
    return true;
}
