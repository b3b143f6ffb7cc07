/*
 * Tests the counted 2-3-4 tree in engine/tree234.h through its static calls (Create, Add, AddAt,
 * At, FindRelative, Delete, DeleteAt, Count, CheckInvariants, Free) and the MemRealloc and MemFree
 * allocators. Elements are pointers into int arrays that each test owns, so the tree stores
 * addresses and Free leaves the ints alone. Small fixed cases check node shapes, child counts,
 * lookups and refusals directly. A checker test shows that CheckInvariants reports each listed
 * kind of damage. Seeded randomised runs then compare thousands of operations with std::map and
 * std::vector and call CheckInvariants after every step.
 */
#include "engine/tree234.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A three-way comparison that returns -1, 0 or 1. (a > b) - (a < b) cannot overflow, as a - b
// would for INT_MIN and 1.
int CompareInts(const void* key, const void* elem)
{
    int a = *static_cast<const int*>(key);
    int b = *static_cast<const int*>(elem);
    return (a > b) - (a < b);
}

// A key of another type than the elements, for FindRelative's own comparison.
int CompareLongToInt(const void* key, const void* elem)
{
    // The element is widened to long, so the key and the element compare in the same type.
    long a = *static_cast<const long*>(key);
    long b = *static_cast<const int*>(elem);
    return (a > b) - (a < b);
}

// Null maps to -1, which the case tables use as "no element". Every real element in these tests is
// non-negative, so -1 never clashes with one.
int Value(const void* elem)
{
    return elem ? *static_cast<const int*>(elem) : -1;
}

::testing::AssertionResult Valid(const tree234* t)
{
    // When CheckInvariants fails it writes a reason into why. That reason becomes the assertion
    // message, so a failing ASSERT_TRUE(Valid(t)) says what broke.
    std::string why;
    if (tree234::CheckInvariants(t, &why))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why;
}

std::vector<int> Contents(const tree234* t)
{
    std::vector<int> out;
    // Reads the tree in index order through At, so this also checks the counted indexing and not
    // only which elements are present.
    for (int i = 0; i < tree234::Count(t); ++i)
        out.push_back(Value(tree234::At(t, i)));
    return out;
}

std::vector<int> NodeValues(const tree234::Node* n)
{
    std::vector<int> out;
    // elems is a fixed array whose unused slots are null. Only the filled slots are reported, from
    // left to right.
    for (void* e : n->elems)
        if (e)
            out.push_back(Value(e));
    return out;
}

// A fixture with a tree sorted by CompareInts. values[i] holds i, so each element has a stable,
// distinct address that Add's result can be compared with.
struct SortedTree : ::testing::Test {
    int values[64];
    tree234* t = tree234::Create(CompareInts);

    SortedTree()
    {
        for (int i = 0; i < 64; ++i)
            values[i] = i;
    }
    // Free releases the tree, but the ints stay in the fixture.
    ~SortedTree() override { tree234::Free(t); }

    void AddAll(std::initializer_list<int> vs)
    {
        // Add returns the element passed in only when it was new, so this asserts that each value
        // was absent before.
        for (int v : vs)
            ASSERT_EQ(tree234::Add(t, &values[v]), &values[v]);
    }
};

TEST_F(SortedTree, FourthElementSplitsTheLeaf)
{
    // Three elements fit in one leaf, so the root has no children yet.
    AddAll({1, 2, 3});
    ASSERT_TRUE(Valid(t));
    EXPECT_FALSE(t->root->children[0]);
    EXPECT_EQ(NodeValues(t->root), (std::vector<int>{1, 2, 3}));

    // The fourth element overflows the leaf. The root keeps 3, and the others split into leaves
    // {1, 2} and {4}. childCounts holds each subtree's element count (2 and 1), which lets At
    // reach index 3 by counting rather than by walking every element.
    AddAll({4});
    ASSERT_TRUE(Valid(t));
    const tree234::Node* r = t->root;
    EXPECT_EQ(NodeValues(r), (std::vector<int>{3}));
    ASSERT_TRUE(r->children[0] && r->children[1]);
    EXPECT_EQ(NodeValues(r->children[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(NodeValues(r->children[1]), (std::vector<int>{4}));
    EXPECT_EQ(r->childCounts[0], 2);
    EXPECT_EQ(r->childCounts[1], 1);
    EXPECT_EQ(Value(tree234::At(t, 0)), 1);
    EXPECT_EQ(Value(tree234::At(t, 3)), 4);
    EXPECT_EQ(tree234::Count(t), 4);
}

TEST_F(SortedTree, AddingAnEqualElementReturnsThePresentOne)
{
    AddAll({5, 7, 9});
    // twin compares equal to values[7] but lives at another address. Add must return the stored
    // pointer and leave the count at 3.
    int twin = 7;
    EXPECT_EQ(tree234::Add(t, &twin), &values[7]);
    EXPECT_EQ(tree234::Count(t), 3);
    EXPECT_TRUE(Valid(t));
}

TEST_F(SortedTree, FindRelativeAroundThreeElements)
{
    AddAll({10, 20, 30});
    struct Case {
        int key;  // -1: null key
        Rel234 rel;
        int value;  // -1: null result
        int index;
    };
    // Two traced examples: key 25 with LT finds 20 at index 1, while key 5 with LT finds nothing.
    // A null key with LT gives the last element (30 at index 2), and with GT it gives the first
    // (10 at index 0).
    const Case cases[] = {
        {20, REL234_EQ, 20, 1}, {20, REL234_LT, 10, 0}, {20, REL234_LE, 20, 1},
        {20, REL234_GT, 30, 2}, {20, REL234_GE, 20, 1}, {25, REL234_EQ, -1, -1},
        {25, REL234_LT, 20, 1}, {25, REL234_LE, 20, 1}, {25, REL234_GT, 30, 2},
        {25, REL234_GE, 30, 2}, {5, REL234_LT, -1, -1}, {5, REL234_GE, 10, 0},
        {35, REL234_GT, -1, -1}, {35, REL234_LE, 30, 2}, {-1, REL234_LT, 30, 2},
        {-1, REL234_GT, 10, 0},  {10, REL234_LT, -1, -1}, {30, REL234_GT, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " relation " + std::to_string(c.rel));
        // 99 marks an index that was never written. On a miss, FindRelative must leave the
        // out-argument alone.
        int index = 99;
        void* found = tree234::FindRelative(t, c.key < 0 ? nullptr : &c.key, nullptr, c.rel,
                                            &index);
        EXPECT_EQ(Value(found), c.value);
        EXPECT_EQ(index, c.value < 0 ? 99 : c.index);
        // Without the index out-argument the result is the same.
        EXPECT_EQ(tree234::FindRelative(t, c.key < 0 ? nullptr : &c.key, nullptr, c.rel, nullptr),
                  found);
    }
}

TEST_F(SortedTree, DeletingIndexZeroEmptiesInOrderAndMergesTheRoot)
{
    // After four adds, the root holds 3 above the leaves {1, 2} and {4}, as in the split test.
    AddAll({1, 2, 3, 4});
    EXPECT_EQ(Value(tree234::DeleteAt(t, 0)), 1);
    ASSERT_TRUE(Valid(t));
    EXPECT_EQ(Value(tree234::DeleteAt(t, 0)), 2);
    ASSERT_TRUE(Valid(t));
    // The root's two one-element children merged with its element into a
    // leaf that is now the root.
    EXPECT_FALSE(t->root->children[0]);
    EXPECT_EQ(NodeValues(t->root), (std::vector<int>{3, 4}));
    EXPECT_EQ(Value(tree234::DeleteAt(t, 0)), 3);
    EXPECT_EQ(Value(tree234::DeleteAt(t, 0)), 4);
    EXPECT_EQ(t->root, nullptr);
    EXPECT_EQ(tree234::Count(t), 0);
    // Deleting from an empty tree returns null rather than failing.
    EXPECT_EQ(tree234::DeleteAt(t, 0), nullptr);

    // A bigger tree empties in ascending order as well.
    std::vector<int> order = {17, 3, 40, 8, 25, 1, 33, 12, 50, 6, 29, 44, 2, 19, 37, 9};
    // Sixteen values in mixed order build a tree of more than one level, so deleting index 0 must
    // rebalance below the root.
    for (int v : order)
        ASSERT_EQ(tree234::Add(t, &values[v]), &values[v]);
    int last = -1;
    // Each removed element must be larger than the one before, and the tree must stay valid after
    // every removal.
    while (void* e = tree234::DeleteAt(t, 0)) {
        EXPECT_GT(Value(e), last);
        last = Value(e);
        ASSERT_TRUE(Valid(t));
    }
    EXPECT_EQ(tree234::Count(t), 0);
}

TEST_F(SortedTree, RefusalsLeaveTheTreeUnchanged)
{
    // On an empty tree, an index lookup, a null-key lookup and a keyed delete all return null.
    EXPECT_EQ(tree234::At(t, 0), nullptr);
    EXPECT_EQ(tree234::FindRelative(t, nullptr, nullptr, REL234_EQ, nullptr), nullptr);
    EXPECT_EQ(tree234::Delete(t, &values[1]), nullptr);

    AddAll({1, 2, 3, 4, 5});
    int absent = 9;
    // Indexes must lie in 0..Count-1, so with five elements both -1 and 5 fall outside.
    EXPECT_EQ(tree234::DeleteAt(t, -1), nullptr);
    EXPECT_EQ(tree234::DeleteAt(t, 5), nullptr);
    EXPECT_EQ(tree234::Delete(t, &absent), nullptr);
    EXPECT_EQ(tree234::At(t, -1), nullptr);
    EXPECT_EQ(tree234::At(t, 5), nullptr);
    EXPECT_EQ(tree234::AddAt(t, &values[6], 0), nullptr);  // sorted tree
    EXPECT_EQ(tree234::Add(t, nullptr), nullptr);          // null is never an element
    // The contents are unchanged, which shows that none of the refused calls altered the tree.
    EXPECT_EQ(Contents(t), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(Valid(t));
}

TEST(Tree234Unsorted, RefusesKeyedOperations)
{
    int a = 1, b = 2, key = 1;
    // A null comparison makes an unsorted tree, ordered only by position.
    tree234* t = tree234::Create(nullptr);
    // Add needs the comparison, so it is refused. AddAt accepts indexes 0 to Count, which on an
    // empty tree means only 0.
    EXPECT_EQ(tree234::Add(t, &a), nullptr);
    EXPECT_EQ(tree234::AddAt(t, &a, 1), nullptr);
    EXPECT_EQ(tree234::AddAt(t, &a, -1), nullptr);
    // Inserting b and then a, both at index 0, leaves the order a, b.
    EXPECT_EQ(tree234::AddAt(t, &b, 0), &b);
    EXPECT_EQ(tree234::AddAt(t, &a, 0), &a);
    EXPECT_EQ(tree234::AddAt(t, nullptr, 0), nullptr);
    // No comparison anywhere: keyed lookups find nothing instead of crashing.
    EXPECT_EQ(tree234::FindRelative(t, &key, nullptr, REL234_EQ, nullptr), nullptr);
    EXPECT_EQ(tree234::Delete(t, &key), nullptr);
    // A comparison given to the lookup works on the tree's order.
    int index = -1;
    // Key 1 against a (1) and b (2): GT finds b at index 1. This works because the order a, b also
    // happens to be ascending under CompareInts.
    EXPECT_EQ(tree234::FindRelative(t, &key, CompareInts, REL234_GT, &index), &b);
    EXPECT_EQ(index, 1);
    // Null keys need no comparison.
    EXPECT_EQ(tree234::FindRelative(t, nullptr, nullptr, REL234_GT, nullptr), &a);
    EXPECT_EQ(tree234::FindRelative(t, nullptr, nullptr, REL234_LT, nullptr), &b);
    EXPECT_EQ(tree234::Count(t), 2);
    EXPECT_TRUE(Valid(t));
    tree234::Free(t);
}

TEST(Tree234Memory, NullPointers)
{
    // MemFree accepts null, and MemRealloc of null allocates fresh memory.
    MemFree(nullptr);
    char* p = static_cast<char*>(MemRealloc(nullptr, 16));
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "counted tree 234", 16);
    // Growing the block to 4096 bytes must keep its first 16 bytes and make the whole new size
    // writable, which writing the last byte checks.
    p = static_cast<char*>(MemRealloc(p, 4096));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "counted tree 234", 16), 0);
    p[4095] = 'x';
    MemFree(p);
    // Free accepts a null tree.
    tree234::Free(nullptr);
}

TEST(Tree234DeathTest, NullKeyNeedsLessOrGreater)
{
    // The threadsafe style re-executes the test binary to run the death statement, rather than
    // forking the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int v = 1;
    tree234* t = tree234::Create(CompareInts);
    tree234::Add(t, &v);
    // A null key means "first" or "last", which only LT and GT define. With GE the tree's
    // assertion must abort, with a message matching this pattern.
    EXPECT_DEATH(tree234::FindRelative(t, nullptr, nullptr, REL234_GE, nullptr),
                 "tree234.*relation == REL234_LT .. relation == REL234_GT");
    tree234::Free(t);
}

// The checker must see each kind of damage, or the randomised tests below
// would prove nothing.
TEST(Tree234Checker, SeesEveryKindOfDamage)
{
    // Each damage breaks one rule on a fresh tree of 40 elements. It names a phrase that must
    // appear in the reason CheckInvariants gives.
    struct Damage {
        const char* name;
        void (*apply)(tree234::Node* root);
        const char* expect;
    };
    const Damage damages[] = {
        {"empty first element slot",
         [](tree234::Node* r) { r->children[0]->elems[0] = nullptr; }, "no elements"},
        {"missing child", [](tree234::Node* r) { r->children[1] = nullptr; }, "child slot 1 is null"},
        {"count off by one", [](tree234::Node* r) { r->childCounts[0] += 1; }, "count 0 is"},
        {"count on a null slot", [](tree234::Node* r) { r->childCounts[3] = 1; }, "null child 3 has a count"},
        {"leaves at two depths",
         [](tree234::Node* r) {
             // Hang the right subtree's leaves one level higher.
             tree234::Node* c = r->children[1];
             c->children[0]->parent = r;
             r->children[1] = c->children[0];
             r->childCounts[1] = c->childCounts[0];
         },
         "leaf depth differs"},
        {"elements out of order",
         [](tree234::Node* r) { std::swap(r->children[0]->elems[0], r->children[0]->elems[1]); },
         "out of order"},
        {"wrong parent", [](tree234::Node* r) { r->children[0]->parent = r->children[1]; },
         "wrong parent"},
        {"root with a parent", [](tree234::Node* r) { r->parent = r->children[0]; }, "root has a parent"},
    };
    static int values[64];
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        tree234* t = tree234::Create(CompareInts);
        // Forty ascending adds give a root whose right child has children and whose fourth child
        // slot is empty. The two ASSERTs below check this shape, which the damages rely on, before
        // anything is broken.
        for (int i = 0; i < 40; ++i) {
            values[i] = i;
            tree234::Add(t, &values[i]);
        }
        ASSERT_TRUE(Valid(t));
        ASSERT_TRUE(t->root->children[1] && t->root->children[1]->children[0]);
        ASSERT_FALSE(t->root->children[3]);
        // The root and its left child are saved by value, together with the right grandchild whose
        // parent the depth damage moves. Restoring these three undoes all eight damages in the
        // table.
        tree234::Node saved = *t->root;
        tree234::Node savedLeft = *t->root->children[0];
        tree234::Node* right = t->root->children[1];
        tree234::Node* rightChild = right->children[0];
        d.apply(t->root);
        std::string why;
        EXPECT_FALSE(tree234::CheckInvariants(t, &why));
        // A failure must come with a non-empty reason that contains the expected phrase.
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(d.expect), std::string::npos) << why;
        // Undo, so that Free walks a sound tree.
        *t->root = saved;
        *t->root->children[0] = savedLeft;
        rightChild->parent = right;
        ASSERT_TRUE(Valid(t));
        tree234::Free(t);
    }
}

// Randomised comparison with std::map over many add/delete cycles.
class Tree234Differential : public ::testing::TestWithParam<unsigned> {};

TEST_P(Tree234Differential, SortedTreeMatchesMap)
{
    // Values run from 0 to 599. Keys are drawn from -1 to 600, so lookups also miss below and
    // above every stored value.
    const int range = 600;
    // Two distinct elements per value tell "inserted" from "already present".
    std::vector<int> first(range), second(range);
    for (int v = 0; v < range; ++v)
        first[v] = second[v] = v;
    std::map<int, int*> model;
    // Seeding from the test parameter makes any failure reproducible from its seed and the step
    // shown by the trace.
    std::mt19937 rng(GetParam());
    auto rnd = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    tree234* t = tree234::Create(CompareInts);
    // The position of a map entry, which must equal the index FindRelative reports. It is linear
    // in the position, over at most 600 entries.
    auto indexOf = [&model](std::map<int, int*>::iterator it) {
        return static_cast<int>(std::distance(model.begin(), it));
    };

    int addBias = 70;  // percent of changes that add; swings to empty the tree again
    for (int step = 0; step < 12000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // At step 0 the bias becomes 25, then it alternates between 75 and 25 every 1500 steps.
        // The tree therefore keeps growing and shrinking, which exercises both splits and merges.
        if (step % 1500 == 0)
            addBias = addBias > 50 ? 25 : 75;
        int size = static_cast<int>(model.size());
        // Operation mix: 45 percent changes, 15 percent At, and 40 percent FindRelative.
        int op = rnd(0, 99);
        if (op < 45) {
            bool add = rnd(0, 99) < addBias;
            if (add) {
                int v = rnd(0, range - 1);
                // The element is first[v] or second[v] at random. When v is already present, Add
                // must return the pointer stored earlier, which may differ from e.
                int* e = rnd(0, 1) ? &first[v] : &second[v];
                auto it = model.find(v);
                int* expected = it == model.end() ? e : it->second;
                if (it == model.end())
                    model[v] = e;
                ASSERT_EQ(tree234::Add(t, e), expected);
            } else if (rnd(0, 1)) {
                int key = rnd(-1, range);
                auto it = model.find(key);
                int* expected = it == model.end() ? nullptr : it->second;
                if (it != model.end())
                    model.erase(it);
                ASSERT_EQ(tree234::Delete(t, &key), expected);
            } else {
                // Indexes run from -2 to size+1, so both out-of-range sides are tried, and each
                // must return null without changing the tree.
                int i = rnd(-2, size + 1);
                int* expected = nullptr;
                if (i >= 0 && i < size) {
                    auto it = std::next(model.begin(), i);
                    expected = it->second;
                    model.erase(it);
                }
                ASSERT_EQ(tree234::DeleteAt(t, i), expected);
            }
        } else if (op < 60) {
            int i = rnd(-2, size + 1);
            int* expected = i >= 0 && i < size ? std::next(model.begin(), i)->second : nullptr;
            ASSERT_EQ(tree234::At(t, i), expected);
        } else {
            Rel234 rel = static_cast<Rel234>(rnd(0, 4));
            // Null keys are valid only with LT and GT, as the death test shows. One in ten of
            // those lookups uses one.
            bool nullKey = (rel == REL234_LT || rel == REL234_GT) && rnd(0, 9) == 0;
            int key = rnd(-1, range);
            long longKey = key;
            // A quarter of keyed lookups pass a long key with CompareLongToInt, which the lookup
            // must use in place of the tree's own comparison.
            bool ownCompare = rnd(0, 3) == 0;

            // Expected answer from the map.
            auto it = model.end();
            if (nullKey) {
                if (!model.empty())
                    it = rel == REL234_LT ? std::prev(model.end()) : model.begin();
            } else {
                // lower_bound gives the first entry not less than key. LE takes that entry only on
                // an exact match and otherwise its predecessor; LT always takes the predecessor.
                // With {10, 20} and key 15, lo is 20, so LE and LT both give 10 and GE gives 20.
                auto lo = model.lower_bound(key);
                bool eq = lo != model.end() && lo->first == key;
                switch (rel) {
                case REL234_EQ: it = eq ? lo : model.end(); break;
                case REL234_GE: it = lo; break;
                case REL234_GT: it = model.upper_bound(key); break;
                case REL234_LE: it = eq ? lo : lo == model.begin() ? model.end() : std::prev(lo); break;
                case REL234_LT: it = lo == model.begin() ? model.end() : std::prev(lo); break;
                }
            }
            int* expected = it == model.end() ? nullptr : it->second;
            // -7 must survive whenever nothing is found.
            int index = -7;
            void* got = nullKey       ? tree234::FindRelative(t, nullptr, nullptr, rel, &index)
                        : ownCompare ? tree234::FindRelative(t, &longKey, CompareLongToInt, rel, &index)
                                     : tree234::FindRelative(t, &key, nullptr, rel, &index);
            ASSERT_EQ(got, expected) << "key " << key << " relation " << rel << (nullKey ? " (null key)" : "");
            ASSERT_EQ(index, expected ? indexOf(it) : -7);
        }

        ASSERT_EQ(tree234::Count(t), static_cast<int>(model.size()));
        ASSERT_TRUE(Valid(t));
        // The full comparison runs only every 64 steps, since Contents costs one At per element.
        if (step % 64 == 0) {
            std::vector<int> want;
            for (auto& kv : model)
                want.push_back(kv.first);
            ASSERT_EQ(Contents(t), want);
        }
    }
    tree234::Free(t);  // elements still in it stay with us; ASan sees any lost node
}

TEST_P(Tree234Differential, UnsortedTreeMatchesVector)
{
    // A pool of distinct ints gives each added element its own address. The stored values then
    // record which element went to which position.
    std::vector<int> pool(8000);
    for (size_t i = 0; i < pool.size(); ++i)
        pool[i] = static_cast<int>(i);
    size_t nextElem = 0;
    std::vector<int*> model;
    // This derives the seed differently, so this run's sequence differs from the sorted test's for
    // the same parameter.
    std::mt19937 rng(GetParam() * 7919u + 1);
    auto rnd = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    tree234* t = tree234::Create(nullptr);
    int addBias = 70;
    for (int step = 0; step < 8000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // The same swing of the add bias as in the sorted test, every 1000 steps.
        if (step % 1000 == 0)
            addBias = addBias > 50 ? 25 : 75;
        int size = static_cast<int>(model.size());
        // Operation mix: 50 percent changes, 35 percent At, and 15 percent null-key lookups.
        int op = rnd(0, 99);
        if (op < 50) {
            if (rnd(0, 99) < addBias) {
                // AddAt accepts 0 to size inclusive, where size appends. The values -2, -1, size+1
                // and size+2 must be refused.
                int i = rnd(-2, size + 2);
                int* e = &pool[nextElem++ % pool.size()];
                int* expected = nullptr;
                if (i >= 0 && i <= size) {
                    model.insert(model.begin() + i, e);
                    expected = e;
                }
                ASSERT_EQ(tree234::AddAt(t, e, i), expected);
            } else {
                int i = rnd(-2, size + 1);
                int* expected = nullptr;
                if (i >= 0 && i < size) {
                    expected = model[i];
                    model.erase(model.begin() + i);
                }
                ASSERT_EQ(tree234::DeleteAt(t, i), expected);
            }
        } else if (op < 85) {
            int i = rnd(-2, size + 1);
            ASSERT_EQ(tree234::At(t, i), i >= 0 && i < size ? model[i] : nullptr);
        } else {
            // With no comparison only null-key lookups apply: LT yields the last element and GT
            // the first.
            Rel234 rel = rnd(0, 1) ? REL234_LT : REL234_GT;
            int index = -7;
            void* got = tree234::FindRelative(t, nullptr, nullptr, rel, &index);
            if (model.empty()) {
                ASSERT_EQ(got, nullptr);
                ASSERT_EQ(index, -7);
            } else {
                ASSERT_EQ(got, rel == REL234_LT ? model.back() : model.front());
                ASSERT_EQ(index, rel == REL234_LT ? size - 1 : 0);
            }
        }

        ASSERT_EQ(tree234::Count(t), static_cast<int>(model.size()));
        ASSERT_TRUE(Valid(t));
        if (step % 64 == 0) {
            std::vector<int> want;
            for (int* e : model)
                want.push_back(*e);
            ASSERT_EQ(Contents(t), want);
        }
    }
    tree234::Free(t);
}

// Each of the three seeds runs both differential tests.
INSTANTIATE_TEST_SUITE_P(Seeds, Tree234Differential, ::testing::Values(1u, 2u, 3u));

}  // namespace
