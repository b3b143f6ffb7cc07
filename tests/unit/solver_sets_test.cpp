#include <algorithm>

#include "engine/square_board.h"
#include "engine/tree234.h"
#include "test_support.h"

namespace {

using SetsTest = BoardFixture<SquareBoard>;

TEST(SetHelpers, BitCountAndCompare)
{
    EXPECT_EQ(BitCount(0), 0);
    EXPECT_EQ(BitCount(0x1ff), 9);
    EXPECT_EQ(BitCount(0xffff), 16);
    EXPECT_EQ(BitCount(0x124), 3);
    MineSet a{1, 2, 7, 1, 0, nullptr, nullptr}, b = a;
    EXPECT_EQ(CompareSets(&a, &b), 0);
    b.mines = 3;  // counts take no part
    EXPECT_EQ(CompareSets(&a, &b), 0);
    b.x = 0;
    // Lowering b.x makes a greater, yet raising b.y above a's makes a smaller even though a.x
    // still exceeds b.x: y outranks x in the order.
    EXPECT_GT(CompareSets(&a, &b), 0);
    b.y = 3;
    EXPECT_LT(CompareSets(&a, &b), 0);
}

TEST_F(SetsTest, OverlapMaskCases)
{
    Layout(9, 9, 10);
    // A mask is a 3x3 block with bit row*3+col, so 0x1ff is all nine cells. One column apart, the
    // shared cells are columns 1 and 2 of the first block (0x1b6). The true flag gives the rest of
    // the first block instead (0x49, column 0).
    EXPECT_EQ(OverlapMask(0, 0, 0x1ff, 1, 0, 0x1ff, false), 0x1b6u);
    EXPECT_EQ(OverlapMask(0, 0, 0x1ff, 1, 0, 0x1ff, true), 0x49u);
    EXPECT_EQ(OverlapMask(0, 0, 0x1ff, 3, 0, 0x1ff, false), 0u);
    EXPECT_EQ(OverlapMask(0, 0, 0x1ff, 3, 0, 0x1ff, true), 0x1ffu);
    // Seen from the block at (2,2), the block at (1,1) covers its rows 0-1 and columns 0-1, which
    // is 0x1b.
    EXPECT_EQ(OverlapMask(2, 2, 0x1ff, 1, 1, 0x1ff, false), 0x1bu);
    EXPECT_EQ(OverlapMask(0, 0, 0x1ff, 7, 0, 0x1ff, false), 0u);  // no wrap: far apart
    optWraparound = true;
    board->RelinkPerimeter();
    // Seven columns apart on a width of 9 is two the other way round.
    EXPECT_EQ(OverlapMask(0, 0, 0x1ff, 7, 0, 0x1ff, false), 0x49u);
}

TEST_F(SetsTest, AddNormalisesAndIgnoresDuplicates)
{
    Layout(9, 9, 10);
    SolverSets& s = board->sets;
    // 0x1b0 fills rows 1-2, columns 1-2 from (5,7), so it is stored from (6,8) as 0x1b.
    s.Add(5, 7, 0x1b0, 2);
    ASSERT_EQ(s.Count(), 1);
    MineSet* m = s.At(0);
    EXPECT_EQ(m->x, 6);
    EXPECT_EQ(m->y, 8);
    EXPECT_EQ(m->mask, 0x1bu);
    EXPECT_EQ(m->mines, 2);
    EXPECT_EQ(s.PopTodo(), m);
    s.Add(6, 8, 0x1b, 1);  // equal cells, other count
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(m->mines, 2);
    EXPECT_EQ(s.PopTodo(), nullptr);  // not put back on the list
    s.Clear();

    optWraparound = true;
    // Columns 1-2 from x 8 wrap to columns 0-1. The origin becomes x 0 and the mask shifts down a
    // column, 0x1b6 to 0xdb.
    s.Add(8, 8, 0x1b6, 1);  // column 8 plus one step wraps to 0
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(s.At(0)->x, 0);
    EXPECT_EQ(s.At(0)->mask, 0xdbu);
    EXPECT_EQ(s.At(0)->y, 8);
    while (s.PopTodo()) {
    }
}

TEST_F(SetsTest, TodoListIsFirstInFirstOut)
{
    Layout(9, 9, 10);
    SolverSets& s = board->sets;
    EXPECT_EQ(s.PopTodo(), nullptr);
    s.Add(1, 1, 7, 1);
    s.Add(0, 0, 7, 1);
    s.Add(2, 2, 7, 1);
    MineSet* first = s.PopTodo();
    EXPECT_EQ(first->x, 1);
    s.PushTodo(first);
    s.PushTodo(first);  // already listed: nothing
    EXPECT_EQ(s.PopTodo()->x, 0);
    // Removing a listed set keeps the list linked.
    MineSet* third = s.todoTail;
    EXPECT_EQ(third->x, 2);
    s.Remove(third);
    EXPECT_EQ(s.PopTodo(), first);
    EXPECT_EQ(s.PopTodo(), nullptr);
    EXPECT_EQ(s.todoHead, nullptr);
    EXPECT_EQ(s.Count(), 2);
}

// Every stored set in tree order that shares a cell with the area.
std::vector<MineSet*> BruteOverlapping(SolverSets& s, int x, int y, uint32_t mask)
{
    std::vector<MineSet*> out;
    for (int i = 0; i < s.Count(); i++)
        if (OverlapMask(x, y, mask, s.At(i)->x, s.At(i)->y, s.At(i)->mask, false))
            out.push_back(s.At(i));
    return out;
}

TEST_F(SetsTest, OverlappingAgreesWithBruteForce)
{
    struct Case {
        int w, h;
        bool wrap;
        int sets;
    } cases[] = {{5, 5, false, 40}, {5, 5, true, 40}, {6, 6, true, 60}, {7, 5, true, 40},
                 {12, 9, false, 150}, {12, 9, true, 150}, {30, 16, true, 400}};
    for (const Case& c : cases) {
        optWraparound = c.wrap;
        board->sets.Clear();
        board->currentSize = {c.w, c.h, 1};
        // BuildCells needs a tile size, so one is set only when none was chosen before.
        if (board->tileSizeIndex < 0)
            board->SetTileSize(0);
        board->BuildCells();
        for (int i = 0; i < c.sets; i++) {
            const uint32_t mask = 1 + Rand() % 0x1ff;
            board->sets.Add(Rand() % c.w, Rand() % c.h, mask, 1);
        }
        while (board->sets.PopTodo()) {
        }
        for (int q = 0; q < 300; q++) {
            const int x = Rand() % c.w, y = Rand() % c.h;
            const uint32_t mask = 1 + Rand() % 0x1ff;
            std::vector<MineSet*> got;
            // Overlapping returns an array ended by a null entry.
            for (MineSet** r = board->sets.Overlapping(x, y, mask); *r; r++)
                got.push_back(*r);
            std::vector<MineSet*> want = BruteOverlapping(board->sets, x, y, mask);
            if (board->IsWrapping()) {
                // The cyclic walk starts at the query's first row, not at row 0.
                std::sort(got.begin(), got.end());
                std::sort(want.begin(), want.end());
            }
            ASSERT_EQ(got, want)
                << c.w << "x" << c.h << " wrap " << c.wrap << " query " << x << "," << y << " mask " << mask;
        }
    }
    board->sets.Clear();
}

TEST_F(SetsTest, OverlappingGrowsItsResultArray)
{
    Layout(20, 20, 10);
    SolverSets& s = board->sets;
    // Forty distinct sets all holding the cell (5, 5).
    int added = 0;
    for (uint32_t mask = 1; mask < 0x200 && added < 40; mask++) {
        // Every mask holds bit 4, the cell (5,5), and touches row 0 and column 0. Add then leaves
        // each at (4,4) unchanged, so all forty are distinct.
        if (!(mask & 0x10) || !(mask & MaskCol0) || !(mask & MaskRow0))
            continue;
        s.Add(4, 4, mask, 1);
        added++;
    }
    ASSERT_EQ(s.Count(), 40);
    MineSet** r = s.Overlapping(5, 5, 1);
    int n = 0;
    while (r[n])
        n++;
    EXPECT_EQ(n, 40);
    EXPECT_EQ(s.capacity, 63);
    while (s.PopTodo()) {
    }
    s.Clear();
}

TEST_F(SetsTest, CellQueueOrderAndNoDuplicates)
{
    Layout(5, 5, 3);
    CellQueue& q = board->queue;
    Cell* a = &board->cells[0];
    Cell* b = &board->cells[1];
    Cell* c = &board->cells[2];
    // Mine counts steer the queue: a cell with none goes before cells already queued, and the rest
    // keep the order they came in.
    a->mineCount = 1;
    b->mineCount = 2;
    c->mineCount = 0;
    EXPECT_EQ(q.Pop(), nullptr);
    q.Push(a);
    q.Push(b);
    q.Push(c);  // no mine around: goes in front
    q.Push(a);  // already queued: ignored, no cycle
    EXPECT_EQ(q.Pop(), c);
    EXPECT_EQ(q.Pop(), a);
    EXPECT_EQ(q.Pop(), b);
    EXPECT_EQ(q.Pop(), nullptr);
    q.Push(a);  // popped cells may come back
    EXPECT_EQ(q.Pop(), a);
}

}  // namespace
