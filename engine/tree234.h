// Counted 2-3-4 tree: a balanced tree of element pointers whose nodes also
// count the elements below each child, so elements can be reached by key and
// by index in O(log n). The tree never owns, copies or frees its elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Allocation functions of the engine's own records (tree nodes, solver sets).
void* MemAlloc(size_t size);
void MemFree(void* block);                   // null is ignored
void* MemRealloc(void* block, size_t size);  // null gets a fresh block

// Relations for tree234::FindRelative.
enum Rel234 {
    REL234_EQ = 0,  // the element equal to the key
    REL234_LT = 1,  // the greatest element less than the key
    REL234_LE = 2,  // equal, or else the greatest element less than the key
    REL234_GT = 3,  // the least element greater than the key
    REL234_GE = 4   // equal, or else the least element greater than the key
};

struct tree234 {
    // Negative when key sorts before elem, 0 when equal, positive after.
    using CompareFn = int (*)(const void* key, const void* elem);

    struct Node {
        Node* parent;            // null for the root
        Node* children[4];       // all null in a leaf
        int32_t childCounts[4];  // elements in each subtree; 0 for a null child
        void* elems[3];          // 1 to 3 elements in order, then nulls
    };

    Node* root;         // null while empty
    CompareFn compare;  // null makes an unsorted tree, filled by AddAt only

    static tree234* Create(CompareFn cmp);
    // Frees the nodes and the tree record; the elements are left to the caller.
    static void Free(tree234* t);

    static int Count(const tree234* t);
    static int CountNode(const Node* n);

    // Sorted trees: inserts elem and returns it, or returns the element already
    // present that compares equal. Null on an unsorted tree or a null elem.
    static void* Add(tree234* t, void* elem);
    // Unsorted trees: inserts elem so that it gets the given index (0 to Count).
    // Null on a sorted tree, a null elem or an index out of range.
    static void* AddAt(tree234* t, void* elem, int index);

    static void* At(const tree234* t, int index);

    // Finds the element standing in `relation` to key. A null cmp means the
    // tree's own compare. A null key is allowed with REL234_LT (last element)
    // and REL234_GT (first element) only. *index, when given, receives the
    // element's index whenever an element is returned.
    static void* FindRelative(const tree234* t, const void* key, CompareFn cmp,
                              Rel234 relation, int* index);

    static void* DeleteAt(tree234* t, int index);
    static void* Delete(tree234* t, const void* key);

    // Full structural check for tests and debugging (no operation calls it):
    // element slots, child slots, counts, leaf depths, order, parent links.
    // On failure returns false and, when why is given, says what is wrong.
    static bool CheckInvariants(const tree234* t, std::string* why);
};
