/*
 * Keeps the solver's mine sets and its queue of changed cells. Each set is stored once in a
 * tree234 ordered by row, column and mask, so Overlapping can search only the rows and columns
 * that could reach an area. A separate doubly linked list through older and newer gives the to-do
 * order, and PopTodo takes the oldest set. OverlapMask compares two 3x3 areas by shifting one mask
 * into the other's frame, using the board's wrapped differences. CellQueue is a singly linked
 * queue threaded through the cells themselves.
 */
#include "engine/solver_sets.h"

#include "engine/board.h"
#include "engine/tree234.h"

// Adds neighbouring bit pairs, then nibbles, then bytes, so only the low 16 bits are counted; the
// nine-bit area masks fit within that.
int BitCount(uint32_t m)
{
    const uint32_t a = (m & 0x5555) + ((m >> 1) & 0x5555);
    const uint32_t b = (a & 0x3333) + ((a & 0xcccc) >> 2);
    const uint32_t c = (b & 0x0f0f) + ((b & 0xf0f0) >> 4);
    return static_cast<int>((c & 0xff) + (c >> 8));
}

// Orders by y, then x, then mask. This keeps every set of one row together and sorted by column,
// which the row scans in Overlapping rely on.
int CompareSets(const void* av, const void* bv)
{
    const MineSet* a = static_cast<const MineSet*>(av);
    const MineSet* b = static_cast<const MineSet*>(bv);
    if (a->y != b->y)
        return a->y < b->y ? -1 : 1;
    if (a->x != b->x)
        return a->x < b->x ? -1 : 1;
    if (a->mask != b->mask)
        return a->mask < b->mask ? -1 : 1;
    return 0;
}

// Areas more than two steps apart share no cell. Otherwise mask2 is shifted by dx columns and dy
// rows into set 1's frame, and bits that would cross the area's edge are cleared first. Example:
// with dx = 1, column 0 of set 2 becomes column 1 of set 1, and set 2's column 2 is dropped.
uint32_t OverlapMask(int x1, int y1, uint32_t mask1, int x2, int y2, uint32_t mask2, bool outside)
{
    int dx = currentBoard->DiffX(x2, x1);
    int dy = currentBoard->DiffY(y2, y1);
    if (dx > 2 || dx < -2 || dy > 2 || dy < -2)
        return outside ? mask1 : 0;
    uint32_t m = mask2;
    for (; dx > 0; dx--)
        m = (m & ~MaskCol2) << 1;
    for (; dx < 0; dx++)
        m = (m & ~MaskCol0) >> 1;
    for (; dy > 0; dy--)
        m = (m & ~MaskRow2) << 3;
    for (; dy < 0; dy++)
        m >>= 3;
    return outside ? mask1 & (m ^ MaskAll) : mask1 & m;
}

// results has room for 31 pointers plus the null that ends the list.
SolverSets::SolverSets()
    : tree(tree234::Create(CompareSets)),
      results(static_cast<MineSet**>(MemAlloc(32 * sizeof(MineSet*)))),
      capacity(31)
{
    results[0] = nullptr;
}

SolverSets::~SolverSets()
{
    Clear();
    tree234::Free(tree);
    MemFree(results);
}

void SolverSets::Clear()
{
    while (MineSet* set = static_cast<MineSet*>(tree234::DeleteAt(tree, 0)))
        MemFree(set);
}

int SolverSets::Count() const
{
    return tree234::Count(tree);
}

MineSet* SolverSets::At(int index) const
{
    return static_cast<MineSet*>(tree234::At(tree, index));
}

// Normalises the set so that its mask uses column 0 and row 0, moving x and y on to match; equal
// claims then compare equal in the tree. A duplicate is freed and the stored set is kept. Only a
// new set goes on the to-do list.
void SolverSets::Add(int x, int y, uint32_t mask, int mines)
{
    while ((mask & MaskCol0) == 0) {
        x = currentBoard->StepX(x, 1);
        mask >>= 1;
    }
    while ((mask & MaskRow0) == 0) {
        y = currentBoard->StepY(y, 1);
        mask >>= 3;
    }
    MineSet* set = static_cast<MineSet*>(MemAlloc(sizeof(MineSet)));
    *set = MineSet{x, y, mask, mines, 0, nullptr, nullptr};
    if (tree234::Add(tree, set) != set) {
        MemFree(set);
        return;
    }
    PushTodo(set);
}

// The set is unlinked from the to-do list only if it is on it, then deleted from the tree and
// freed; the pointer is dead afterwards.
void SolverSets::Remove(MineSet* set)
{
    if (set->older)
        set->older->newer = set->newer;
    else if (set == todoTail)
        todoTail = set->newer;
    if (set->newer)
        set->newer->older = set->older;
    else if (set == todoHead)
        todoHead = set->older;
    tree234::Delete(tree, set);
    MemFree(set);
}

// New sets go in at the head. A set already on the list keeps its place.
void SolverSets::PushTodo(MineSet* set)
{
    if (set->onTodo)
        return;
    set->older = todoHead;
    if (todoHead)
        todoHead->newer = set;
    else
        todoTail = set;
    todoHead = set;
    set->newer = nullptr;
    set->onTodo = 1;
}

MineSet* SolverSets::PopTodo()
{
    MineSet* set = todoTail;
    if (!set)
        return nullptr;
    todoTail = set->newer;
    if (todoTail)
        todoTail->older = nullptr;
    else
        todoHead = nullptr;
    set->older = set->newer = nullptr;
    set->onTodo = 0;
    return set;
}

// Scans rows from two above y down to the last row the mask reaches. Each row starts at column x -
// 2, because a set whose corner lies further left cannot reach the area. Each candidate is then
// tested with OverlapMask.
MineSet** SolverSets::Overlapping(int x, int y, uint32_t mask)
{
    const Board* board = currentBoard;
    int count = 0;
    auto test = [&](MineSet* s) {
        if (!OverlapMask(x, y, mask, s->x, s->y, s->mask, false))
            return;
        if (count == capacity) {
            capacity += 32;
            results = static_cast<MineSet**>(MemRealloc(results, (capacity + 1) * sizeof(MineSet*)));
        }
        results[count++] = s;
    };
    int xmin = x - 2;
    // Example: a mask that touches column 2 gives xmax = x + 2, and one that touches only column 0
    // gives x.
    int xmax = x + ((mask & MaskCols12) ? 1 : 0) + ((mask & MaskCol2) ? 1 : 0);
    const int ymax = y + ((mask & MaskRows12) ? 1 : 0) + ((mask & MaskRow2) ? 1 : 0);
    MineSet key{0, 0, 0, 0, 0, nullptr, nullptr};
    int index = 0;
    auto search = [&](int row) {
        key.x = xmin;
        key.y = row;
        return static_cast<MineSet*>(tree234::FindRelative(tree, &key, nullptr, REL234_GE, &index));
    };

    const bool sideways = x - 2 < 0 || xmax >= board->columns;
    // On a wrapping board near an edge, the rows are stepped with wrap-around. When the columns
    // may wrap as well, every column of each row is scanned.
    if (board->IsWrapping() && (sideways || y - 2 < 0 || ymax >= board->rows)) {
        if (sideways) {
            xmin = 0;
            xmax = board->columns - 1;
        }
        const int endRow = board->StepY(ymax, 1);
        int r = board->StepY(y - 2, 0);
        do {
            MineSet* s = search(r);
            while (s && s->y == r && s->x <= xmax) {
                test(s);
                s = static_cast<MineSet*>(tree234::At(tree, ++index));
            }
            r = board->StepY(r, 1);
        } while (r != endRow);
    } else {
        // Otherwise there is one pass through the tree. It searches afresh when a row begins left
        // of xmin, and skips to the next row once a set lies past xmax.
        int r = y - 2;
        MineSet* s = search(r);
        while (s && s->y <= ymax) {
            if (s->y > r) {
                r = s->y;
                if (s->x < xmin) {
                    s = search(r);
                    continue;
                }
            }
            if (s->x > xmax) {
                if (s->y == ymax)
                    break;
                r = s->y + 1;
                s = search(r);
                continue;
            }
            test(s);
            s = static_cast<MineSet*>(tree234::At(tree, ++index));
        }
    }
    results[count] = nullptr;
    return results;
}

// A cell with mineCount 0 goes to the front, so it is handled before the others; any other cell
// joins the back.
void CellQueue::Push(Cell* cell)
{
    if (cell->queued)
        return;
    cell->queued = true;
    if (!head) {
        head = tail = cell;
        cell->next = nullptr;
    } else if (cell->mineCount == 0) {
        cell->next = head;
        head = cell;
    } else {
        tail->next = cell;
        tail = cell;
        cell->next = nullptr;
    }
}

Cell* CellQueue::Pop()
{
    Cell* cell = head;
    if (cell) {
        head = cell->next;
        cell->queued = false;
    }
    return cell;
}

void CellQueue::Clear()
{
    while (Pop()) {
    }
}
