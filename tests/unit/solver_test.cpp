#include "engine/square_board.h"
#include "play_support.h"

namespace {

using SolverTest = BoardFixture<SquareBoard>;

// Closed cells of a fresh running game on a 9x9 board; what is stored and
// concluded depends only on the sets given here.
class PairTest : public SolverTest {
protected:
    void SetUp() override
    {
        SolverTest::SetUp();
        Layout(9, 9, 10);
        board->NewGame(LevelNewGame);
    }
    int Hint(int x, int y) { return At(x, y)->hint; }
};

// s = {a, b} with one mine against s2 over a, b and more; a b in row 2,
// c d below them.
TEST_F(PairTest, PairwiseConclusions)
{
    struct Case {
        uint32_t mask2;
        int mines2;
        int c, d;          // hints of c and d afterwards
        bool storesCD;     // a set {c, d} with one mine is stored
    } cases[] = {
        {0x0b, 2, HintMine, HintNone, false},  // {a, b, c}, 2: c is a mine
        {0x1b, 1, HintSafe, HintSafe, false},  // {a, b, c, d}, 1: c and d are safe
        {0x1b, 2, HintNone, HintNone, true},   // {a, b, c, d}, 2: {c, d} holds one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask2 << " mines " << c.mines2);
        board->NewGame(LevelNewGame);
        board->sets.Add(2, 2, 0x03, 1);
        board->sets.Add(2, 2, c.mask2, c.mines2);
        board->Solve(nullptr, 0);
        EXPECT_EQ(Hint(2, 2), HintNone);
        EXPECT_EQ(Hint(3, 2), HintNone);
        EXPECT_EQ(Hint(2, 3), c.c);
        EXPECT_EQ(Hint(3, 3), c.d);
        bool stored = false;
        for (int i = 0; i < board->sets.Count(); i++) {
            const MineSet* s = board->sets.At(i);
            stored |= s->x == 2 && s->y == 3 && s->mask == 0x03 && s->mines == 1;
        }
        EXPECT_EQ(stored, c.storesCD);
        EXPECT_TRUE(board->queue.Empty());
        EXPECT_EQ(board->sets.todoHead, nullptr);
    }
}

TEST_F(PairTest, AConclusionCountsOnce)
{
    board->ApplyDeduction(true, 4, 4, 0x1b, 0);
    board->ApplyDeduction(true, 4, 4, 0x03, 1);  // again, and as mines
    EXPECT_EQ(board->hintCount, 4);
    EXPECT_EQ(board->hintMines, 0);
    EXPECT_EQ(Hint(4, 4), HintSafe);
    board->queue.Clear();
}

// The mine count alone: the undecided cells are all mines, or all safe.
TEST_F(SolverTest, MineCountDecides)
{
    optFinish = FinishMarked;  // opening every safe cell does not end the game
    const std::vector<std::string> layout = {
        "......",
        "......",
        "......",
        "......",
        "...*..",
        "*.....",
    };
    Plant(layout);
    board->LeftClick(At(2, 4));  // a 1: nothing floods
    for (int i = 0; i < board->cellCount; i++)
        if (!board->cells[i].mine && board->cells[i].state == CellClosed)
            board->OpenCell(&board->cells[i]);
    // Nothing known of the numbers: only the counts tell. M = U = 2.
    board->queue.Clear();
    EXPECT_EQ(board->Solve(nullptr, 0), 2);
    EXPECT_EQ(At(3, 4)->hint, HintMine);
    EXPECT_EQ(At(0, 5)->hint, HintMine);

    // No mine left among the undecided cells: they are safe.
    Plant(layout);
    board->LeftClick(At(2, 4));
    At(3, 4)->hint = HintMine;
    At(0, 5)->hint = HintMine;
    board->hintCount = board->hintMines = 2;
    board->queue.Clear();
    const int closed = board->safeClosed;
    EXPECT_EQ(board->Solve(nullptr, 0), closed);
    for (int i = 0; i < board->cellCount; i++) {
        const Cell& c = board->cells[i];
        if (c.state == CellClosed && !c.mine) {
            EXPECT_EQ(c.hint, HintSafe);
        }
    }
}

// Two disjoint sets hold every mine left: the cells outside them are safe.
TEST_F(SolverTest, UnionSearch)
{
    struct Case {
        bool twoSets;
        int extraSets;
        int game;
        bool concludes;
    } cases[] = {
        {true, 0, GameNormal, true},
        {false, 0, GameNormal, false},  // no set at all
        {true, 9, GameNormal, false},   // more than ten sets
        {true, 0, GameCross, false},   // not in the Cross game
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sets " << c.twoSets << " extra " << c.extraSets << " game " << c.game);
        optGame = c.game;
        optFinish = FinishMarked;
        Plant({
            ".*.....",
            ".......",
            ".......",
            ".......",
            ".....*.",
        });
        board->LeftClick(At(0, 0));  // a 1: nothing floods
        // Closed: (1, 0) and (2, 0) with one mine, (5, 4) and (6, 4) with
        // one, and (3, 0), of which nothing is known.
        for (int i = 0; i < board->cellCount; i++) {
            Cell* cell = &board->cells[i];
            const bool keep = (cell->y == 0 && cell->x >= 1 && cell->x <= 3) || (cell->y == 4 && cell->x >= 5);
            if (!keep && cell->state == CellClosed)
                board->OpenCell(cell);
        }
        board->queue.Clear();
        ASSERT_EQ(board->endState, EndRunning);
        if (c.twoSets) {
            board->sets.Add(1, 0, 0x03, 1);
            board->sets.Add(5, 4, 0x03, 1);
        }
        // Sets that only make up the number.
        for (int i = 0; i < c.extraSets; i++)
            board->sets.Add(3, 0, 0x01 | (0x10u << (i % 5)) | (i >= 5 ? 0x100u : 0), 1);
        while (board->sets.PopTodo()) {
        }
        board->Solve(nullptr, 0);
        EXPECT_EQ(At(3, 0)->hint, c.concludes ? HintSafe : HintNone);
        if (c.game == GameNormal) {
            EXPECT_EQ(At(1, 0)->hint, HintNone);
            EXPECT_EQ(At(5, 4)->hint, HintNone);
        }
        board->sets.Clear();
    }
}

TEST_F(SolverTest, CrossRule)
{
    optGame = GameCross;
    Plant({
        "......",
        "......",
        "...*..",
        "*.....",
        "......",
        "......",
    });
    board->LeftClick(At(0, 0));
    // (3, 4) touches the open (2, 3); (5, 5) is still closed.
    board->OpenCell(At(2, 3));
    board->queue.Clear();
    board->Solve(nullptr, 0);
    EXPECT_EQ(At(4, 4)->hint, HintNone);
    EXPECT_EQ(At(5, 5)->hint, HintNone);
    board->OpenCell(At(3, 3));
    board->queue.Clear();
    board->Solve(nullptr, 0);
    EXPECT_EQ(At(4, 4)->hint, HintSafe);  // next to the far corner and to (3, 3)
    EXPECT_EQ(At(5, 5)->hint, HintNone);
    board->OpenCell(At(4, 4));
    board->queue.Clear();
    board->Solve(nullptr, 0);
    EXPECT_EQ(At(5, 5)->hint, HintSafe);
}

TEST_F(SolverTest, JudgedMarks)
{
    optMarks = true;
    Plant({
        ".*...",
        ".....",
        ".....",
        ".....",
        "....*",
    });
    board->LeftClick(At(0, 0));
    board->ToggleMark(At(1, 1));  // wrong
    board->ToggleMark(At(1, 0));  // right
    ASSERT_EQ(At(1, 1)->hint, HintMarked);
    board->LeftClick(At(0, 2));  // an empty cell: (1, 1) cannot be a mine
    const int before = board->hintCount;
    const int mines = board->solverMines;
    // (0, 0) shows 1: with (1, 1) safe, the mark on (1, 0) is a mine.
    const int found = board->Solve(nullptr, 0);
    EXPECT_EQ(At(1, 1)->hint, HintMarkedSafe);
    EXPECT_EQ(At(1, 0)->hint, HintNone);
    EXPECT_EQ(board->solverMines, mines - 1);
    EXPECT_EQ(found, board->hintCount - before);
    EXPECT_EQ(SolverFault(*board), "");
}

// A mark judged wrong leaves the stored sets it lies in: the union search
// counts their cells as undecided.
TEST_F(SolverTest, WrongMarkLeavesTheSets)
{
    Plant({
        ".....",
        "*..*.",
        ".....",
        ".....",
        ".....",
    });
    board->LeftClick(At(2, 4));  // rows 2 to 4 open
    board->RightClick(At(1, 0));  // a wrong mark
    board->LeftClick(At(0, 0));
    board->Solve(nullptr, 0);
    EXPECT_EQ(At(1, 0)->hint, HintMarkedSafe);
    EXPECT_EQ(At(2, 1)->hint, HintSafe);
    // (0, 1) (1, 1) (3, 1) (4, 1) hold two mines either way.
    for (int x : {0, 1, 3, 4})
        EXPECT_EQ(At(x, 1)->hint, HintNone) << x;
    EXPECT_EQ(SolverFault(*board), "");
}

// A mine displaced from a cell shown as a mine to a cell shown safe: the
// hints built on them are dropped and found again.
TEST_F(SolverTest, DisplacementDropsHints)
{
    optStart = StartDisplace;
    Plant({
        "......",
        ".*....",
        "......",
        "......",
        "....*.",
        "......",
    });
    board->LeftClick(At(0, 0));
    board->Solve(nullptr, 0);
    At(4, 4)->hint = HintMine;
    board->hintCount++;
    board->hintMines++;
    for (int i = 0; i < board->cellCount; i++) {
        Cell* c = &board->cells[i];
        if (c->state == CellClosed && !c->mine && c->hint == HintNone && board->HasNoOpenNeighbour(c)) {
            c->hint = HintSafe;
            board->hintCount++;
        }
    }
    ASSERT_EQ(BoardFault(*board), "");
    EXPECT_EQ(board->LeftClick(At(4, 4)), 1);
    EXPECT_EQ(At(4, 4)->mine, 0);
    EXPECT_EQ(BoardFault(*board), "");
    board->CountHints();
    EXPECT_EQ(SolverFault(*board), "");
    EXPECT_EQ(BoardFault(*board), "");
}

// Many seeded games with hints after every move: whatever the solver
// shows is true of the layout, and it leaves its store in order.
template <class Style>
class SoundnessTest : public BoardFixture<Style> {
protected:
    void Play(int firstSeed, int count)
    {
        Board* board = this->board.get();
        int games = 0, hinted = 0;
        for (int seed = firstSeed; seed < firstSeed + count; seed++) {
            SeedRand(seed);
            optGame = Rand() % 5 == 0;
            optStart = Rand() % 4;
            optLogical = Rand() % 2;
            optMarks = Rand() % 2;
            optAutoMark = Rand() % 3 == 0;
            optAutoOpen = Rand() % 3 == 0;
            optClues = Rand() % 4;
            optWraparound = Rand() % 2;
            optFinish = FinishOpened;
            const int w = 5 + Rand() % 20, h = 5 + Rand() % 12;
            this->Layout(w, h, w * h * (10 + Rand() % 15) / 100);
            board->RelinkPerimeter();
            const std::string fault = PlayRandomGame(*board, this->panel, 300, [&](int) {
                board->CountHints();
                hinted += board->hintCount > 0;
                return SolverFault(*board);
            });
            ASSERT_EQ(fault, "") << "seed " << seed << " size " << w << "x" << h << " game " << optGame << " start "
                                 << optStart << " logical " << optLogical << " marks " << optMarks << " wrap "
                                 << optWraparound;
            games++;
        }
        EXPECT_EQ(games, count);
        EXPECT_GT(hinted, count * 2);
    }
};

TYPED_TEST_SUITE(SoundnessTest, PropertyStyles);
TYPED_TEST(SoundnessTest, Seeds0To99) { this->Play(0, 100); }
TYPED_TEST(SoundnessTest, Seeds100To199) { this->Play(100, 100); }
TYPED_TEST(SoundnessTest, Seeds200To299) { this->Play(200, 100); }
TYPED_TEST(SoundnessTest, Seeds300To399) { this->Play(300, 100); }

}  // namespace
