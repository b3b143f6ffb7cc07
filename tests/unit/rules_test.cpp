#include <algorithm>
#include <set>

#include "engine/square_board.h"
#include "test_support.h"

namespace {

using RulesTest = BoardFixture<SquareBoard>;

int OpenCount(const Board& b)
{
    int n = 0;
    for (int i = 0; i < b.cellCount; i++)
        n += b.cells[i].state == CellOpen;
    return n;
}

int MineTotal(const Board& b)
{
    int n = 0;
    for (int i = 0; i < b.cellCount; i++)
        n += b.cells[i].mine;
    return n;
}

void ExpectCountsAgree(const Board& b)
{
    for (int i = 0; i < b.cellCount; i++) {
        const Cell& c = b.cells[i];
        int mines = 0, marks = 0;
        for (Cell* const* p = c.neighbours; *p; p++) {
            mines += (*p)->mine;
            marks += (*p)->state == CellMarked;
        }
        EXPECT_EQ(c.mineCount, mines) << "cell " << c.x << "," << c.y;
        EXPECT_EQ(c.markCount, marks) << "cell " << c.x << "," << c.y;
    }
}

// Which cells may get a mine at the first click: the union of many seeded
// placements equals the cells the start rule leaves free.
TEST_F(RulesTest, FirstClickCandidatesByStartAndGame)
{
    enum Keep { KeepNone, KeepFirst, KeepFirstAndLast, KeepRim };
    struct Case {
        int game, start;
        bool logical, wrap;
        int clickX, clickY;
        Keep keep;
    } cases[] = {
        {GameNormal, StartNone, true, false, 4, 4, KeepNone},
        {GameNormal, StartDisplace, true, false, 4, 4, KeepNone},
        {GameNormal, StartBlank, true, false, 4, 4, KeepFirst},
        {GameNormal, StartBlank, false, false, 0, 0, KeepFirst},
        {GameNormal, StartBlank, true, true, 0, 0, KeepFirst},  // the list reaches across the edges
        {GameNormal, StartPerimeter, true, false, 4, 4, KeepRim},
        {GameNormal, StartPerimeter, false, false, 4, 4, KeepRim},
        {GameCross, StartNone, false, false, 0, 0, KeepFirstAndLast},
        {GameCross, StartPerimeter, true, false, 0, 0, KeepFirstAndLast},  // the Cross game never keeps the rim
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " start " << c.start << " logical "
                                        << c.logical << " wrap " << c.wrap);
        optGame = c.game;
        optStart = c.start;
        optLogical = c.logical;
        optWraparound = c.wrap;
        Layout(9, 9, 20);
        auto kept = [&](int x, int y) {
            auto near = [&](int cx, int cy) {
                int dx = std::abs(x - cx), dy = std::abs(y - cy);
                if (c.wrap) {
                    dx = std::min(dx, 9 - dx);
                    dy = std::min(dy, 9 - dy);
                }
                return dx <= 1 && dy <= 1;
            };
            switch (c.keep) {
            case KeepFirst: return near(c.clickX, c.clickY);
            case KeepFirstAndLast: return near(c.clickX, c.clickY) || near(8, 8);
            case KeepRim: return x == 0 || y == 0 || x == 8 || y == 8;
            default: return false;
            }
        };
        std::set<int> ever;
        for (int round = 0; round < 40; round++) {
            board->NewGame(LevelNewGame);
            board->firstCell = At(c.clickX, c.clickY);
            ASSERT_TRUE(board->PlaceMines());
            EXPECT_EQ(MineTotal(*board), 20);
            for (int i = 0; i < board->cellCount; i++)
                if (board->cells[i].mine)
                    ever.insert(i);
        }
        for (int i = 0; i < board->cellCount; i++) {
            const Cell& cell = board->cells[i];
            EXPECT_EQ(ever.count(i) == 1, !kept(cell.x, cell.y)) << "cell " << cell.x << "," << cell.y;
        }
        ExpectCountsAgree(*board);
    }
}

TEST_F(RulesTest, CrossGameStartsInTheTopLeftCorner)
{
    optGame = GameCross;
    Layout(9, 9, 10);
    board->NewGame(LevelNewGame);
    EXPECT_EQ(board->LeftClick(At(5, 6)), 1);
    EXPECT_EQ(board->firstCell, At(0, 0));
    EXPECT_EQ(At(0, 0)->state, CellOpen);
    EXPECT_EQ(At(5, 6)->state, CellClosed);
    EXPECT_EQ(panel.startTimings, 1);
    EXPECT_EQ(board->GetState(), GameRunning);
}

TEST_F(RulesTest, PlacementShufflesTheMinesToTheEnd)
{
    Layout(9, 9, 10);
    board->NewGame(LevelNewGame);
    std::vector<int> candidates;
    for (int i = 0; i < 50; i++)
        candidates.push_back(i * 7 % 81);
    ASSERT_EQ(board->GenerateLayout(candidates.data(), 50), 1);
    std::set<int> mined, tail(candidates.end() - 10, candidates.end());
    for (int i = 0; i < board->cellCount; i++)
        if (board->cells[i].mine)
            mined.insert(i);
    EXPECT_EQ(mined, tail);
    ExpectCountsAgree(*board);
}

// Too few free cells for the mines: nothing is placed, no random choice
// among nothing, and the click does not count.
TEST_F(RulesTest, PlacementRefusesWhenTheMinesDoNotFit)
{
    optStart = StartBlank;  // Blank with Logical: up to 72 of 81 cells
    Layout(9, 9, 72);
    ASSERT_EQ(board->currentSize.mines, 72);
    board->NewGame(LevelNewGame);
    std::vector<int> candidates{1, 2, 3};
    EXPECT_EQ(board->GenerateLayout(candidates.data(), 3), 0);
    EXPECT_EQ(MineTotal(*board), 0);

    optStart = StartPerimeter;  // Perimeter without Logical leaves only the 49 inner cells
    optLogical = false;
    board->NewGame(LevelNewGame);
    EXPECT_EQ(board->LeftClick(At(4, 4)), 0);
    EXPECT_EQ(board->leftClicks, 0);
    EXPECT_FALSE(board->started);
    EXPECT_EQ(panel.startTimings, 0);
    EXPECT_EQ(OpenCount(*board), 0);
    // Nothing was placed, so there is nothing to replay either.
    board->NewGame(LevelSameGame);
    EXPECT_FALSE(board->sameGame);
}

// One mine in two cells is more than the inner cells under the Perimeter
// start: the level is clamped when it is put in play, and its games start.
TEST_F(RulesTest, RandomLevelIsClampedToTheRules)
{
    optStart = StartPerimeter;
    optLogical = false;
    Layout(9, 9, 10);
    for (int round = 0; round < 20; round++) {
        board->NewGame(LevelRandomFirst);
        const LevelSize& size = board->currentSize;
        ASSERT_LE(size.mines, board->MineLimit(size, optGame, optStart));
        ASSERT_LE(size.mines, board->InteriorCount(size));
        EXPECT_EQ(board->levelId, LevelRandomFirst);
        EXPECT_EQ(board->LeftClick(&board->cells[board->cellCount / 2]), 1);
        EXPECT_EQ(MineTotal(*board), size.mines);
    }
}

TEST_F(RulesTest, Displacement)
{
    // The click on the mine at (2, 2) comes first, or after (0, 0) opened
    // as a 2 (which leaves (2, 2) without an open neighbour).
    const std::vector<std::string> layout = {
        ".*...",
        "*....",
        "..*..",
        ".....",
        ".....",
    };
    struct Case {
        int game, start;
        bool logical;
        bool firstOnMine;  // the first click is the one on the mine
        bool displaced;
    } cases[] = {
        {GameNormal, StartDisplace, true, true, true},     // Displace start, first click
        {GameNormal, StartDisplace, true, false, true},    // every click, while no neighbour is open
        {GameNormal, StartBlank, false, true, true},    // Blank without Logical acts as Displace
        {GameNormal, StartBlank, true, true, false},    // Blank with Logical never displaces
        {GameNormal, StartNone, true, true, false},
        {GameCross, StartDisplace, true, false, false},   // not in the Cross game
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " start " << c.start << " logical "
                                        << c.logical << " first " << c.firstOnMine);
        optGame = c.game;
        optStart = c.start;
        optLogical = c.logical;
        // The replay's first cell is the mine when the first click is on it.
        Plant(layout, c.firstOnMine ? 2 : 0, c.firstOnMine ? 2 : 0);
        if (!c.firstOnMine) {
            ASSERT_EQ(board->LeftClick(At(0, 0)), 1);
        }
        const int result = board->LeftClick(At(2, 2));
        EXPECT_EQ(result, c.displaced ? 1 : 0);
        EXPECT_EQ(board->endState, c.displaced ? EndRunning : EndLost);
        EXPECT_EQ(At(2, 2)->state, CellOpen);
        EXPECT_EQ(At(2, 2)->mine, c.displaced ? 0 : 1);
        EXPECT_EQ(MineTotal(*board), 3);
        ExpectCountsAgree(*board);
        // (1, 1) was next to the open (0, 0): never a target.
        if (!c.firstOnMine) {
            EXPECT_EQ(At(1, 1)->mine, 0);
        }
    }
}

TEST_F(RulesTest, NoDisplacementNextToAnOpenCell)
{
    optStart = StartDisplace;
    Plant({
        ".....",
        ".....",
        "..*..",
        ".....",
        "*...*",
    });
    ASSERT_EQ(board->LeftClick(At(1, 1)), 1);
    EXPECT_EQ(board->LeftClick(At(2, 2)), 0);
    EXPECT_EQ(board->endState, EndLost);
    EXPECT_EQ(At(2, 2)->mine, 1);
}

TEST_F(RulesTest, DisplacementWithoutATargetKeepsTheMine)
{
    Plant({
        ".....",
        ".....",
        "..*..",
        ".....",
        "*...*",
    });
    board->started = true;
    for (int i = 0; i < board->cellCount; i++)
        if (!board->cells[i].mine)
            board->cells[i].state = CellOpen;
    EXPECT_TRUE(board->DisplaceMine(At(2, 2)));
    EXPECT_EQ(At(2, 2)->mine, 1);
    EXPECT_EQ(MineTotal(*board), 3);
    EXPECT_FALSE(board->DisplaceMine(At(1, 1)));
}

TEST_F(RulesTest, RightClickRefusals)
{
    // (0, 0) opens as 1 and is satisfied once (1, 1) is marked.
    const std::vector<std::string> layout = {
        "......",
        ".*....",
        "......",
        "......",
        ".....*",
    };
    enum Setup { None, MarkFirstMine, MarkSafeFar, HintSafe, HintMine, EndGame };
    struct Case {
        Setup setup;
        int clues;
        int x, y;
        int result;
        int state;  // afterwards
        int counted;
    } cases[] = {
        {None, HelpNone, 4, 2, 0, CellMarked, 1},         // a safe cell is marked
        {None, HelpNone, 5, 4, 1, CellMarked, 1},         // a mine is marked
        {MarkFirstMine, HelpNone, 1, 0, 0, CellClosed, 1},  // next to the satisfied (0, 0)
        {MarkFirstMine, HelpNone, 1, 1, -1, CellClosed, 1}, // unmarking a mine
        {MarkSafeFar, HelpNone, 5, 4, 0, CellClosed, 1},  // no mines left to mark
        {None, HelpWhere, 4, 2, 0, CellClosed, 1},         // Where: only hinted cells
        {HintSafe, HelpWhere, 4, 2, 0, CellMarked, 1},
        {HintSafe, HelpWhat, 4, 2, 0, CellClosed, 1},     // What: only cells shown as mines
        {HintMine, HelpWhat, 5, 4, 1, CellMarked, 1},
        {EndGame, HelpNone, 5, 4, 0, CellClosed, 0},      // after the end nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setup " << c.setup << " clues " << c.clues << " cell " << c.x
                                        << "," << c.y);
        optClues = HelpNone;
        Plant(layout);
        EXPECT_EQ(board->RightClick(At(4, 2)), 0);  // before the first left click
        EXPECT_EQ(board->rightClicks, 0);
        EXPECT_EQ(At(4, 2)->state, CellClosed);
        ASSERT_EQ(board->LeftClick(At(0, 0)), 1);
        switch (c.setup) {
        case MarkFirstMine: board->RightClick(At(1, 1)); break;
        case MarkSafeFar:
            board->RightClick(At(3, 3));
            board->RightClick(At(2, 3));
            break;
        case HintSafe:
        case HintMine:
            At(c.x, c.y)->hint = c.setup == HintSafe ? ::HintSafe : ::HintMine;
            board->hintCount++;
            board->hintMines += c.setup == HintMine;
            break;
        case EndGame: board->LeftClick(At(1, 1)); break;
        default: break;
        }
        optClues = c.clues;
        const int before = board->rightClicks;
        EXPECT_EQ(board->RightClick(At(c.x, c.y)), c.result);
        EXPECT_EQ(At(c.x, c.y)->state, c.state);
        EXPECT_EQ(board->rightClicks - before, c.counted);
        ExpectCountsAgree(*board);
    }
}

TEST_F(RulesTest, MarkingKeepsHintsAndCounters)
{
    Plant({
        "......",
        ".*....",
        "......",
        "......",
        ".....*",
    });
    ASSERT_EQ(board->LeftClick(At(0, 0)), 1);
    board->queue.Clear();
    optSound = true;
    optMarkSound = true;
    Cell* mine = At(5, 4);
    Cell* safe = At(4, 2);
    Cell* other = At(3, 3);
    mine->hint = HintMine;
    safe->hint = HintSafe;
    other->hint = HintMine;  // a hint that a reset must drop
    board->hintCount = 3;
    board->hintMines = 2;
    board->solverMines = 2;

    // A hinted mine marked: the mark is confirmed and queued for the solver.
    EXPECT_EQ(board->RightClick(mine), 1);
    EXPECT_EQ(mine->hint, HintNone);
    EXPECT_EQ(board->hintCount, 2);
    EXPECT_EQ(board->hintMines, 1);
    EXPECT_EQ(board->solverMines, 1);
    EXPECT_EQ(board->minesLeft, 1);
    EXPECT_EQ(board->minesUnmarked, 1);
    EXPECT_EQ(board->queue.Pop(), mine);
    EXPECT_EQ(PlayedSounds(), std::vector<GameSound>{GameSound::Mark});

    // A safe cell marked and unmarked: result 0, counters back.
    EXPECT_EQ(board->RightClick(safe), 0);
    EXPECT_EQ(safe->hint, HintMarkedSafe);
    EXPECT_EQ(board->minesLeft, 0);
    EXPECT_EQ(board->RightClick(safe), 0);
    EXPECT_EQ(safe->hint, HintSafe);
    EXPECT_EQ(board->minesLeft, 1);
    EXPECT_EQ(board->hintCount, 2);

    // Unmarking the confirmed mine drops every hint and queues the position.
    board->RightClick(other);  // an unjudged mark elsewhere stays a mark
    ASSERT_EQ(other->state, CellMarked);
    EXPECT_EQ(other->hint, HintNone);  // it was a hinted mine: now confirmed
    board->queue.Clear();
    board->sets.Add(0, 0, 0x1b, 1);
    while (board->sets.PopTodo()) {
    }
    const int solverMines = board->solverMines;
    EXPECT_EQ(board->RightClick(mine), -1);
    EXPECT_EQ(board->solverMines, solverMines + 1);
    EXPECT_EQ(board->hintCount, 0);
    EXPECT_EQ(board->hintMines, 0);
    EXPECT_EQ(board->sets.Count(), 0);
    EXPECT_EQ(safe->hint, HintNone);
    EXPECT_EQ(mine->hint, HintNone);
    std::set<Cell*> queued;
    while (Cell* c = board->queue.Pop())
        queued.insert(c);
    std::set<Cell*> expected{other};
    for (int i = 0; i < board->cellCount; i++)
        if (board->cells[i].state == CellOpen)
            expected.insert(&board->cells[i]);
    EXPECT_EQ(queued, expected);
}

TEST_F(RulesTest, MarkingRedrawsCountsThatDependOnMarks)
{
    Plant({
        "......",
        ".*....",
        "......",
        "......",
        ".....*",
    });
    ASSERT_EQ(board->LeftClick(At(0, 0)), 1);
    for (int counter : {0, 1, 2}) {
        optCounter = counter;
        panel.tiles.clear();
        board->RightClick(At(1, 1));
        // The marked cell, and with a counter mode the open (0, 0) too.
        EXPECT_EQ(LastImage(panel, *board, At(1, 1)), CellMarked);
        EXPECT_EQ(LastImage(panel, *board, At(0, 0)), counter == 0 ? -1 : 0) << counter;
        board->RightClick(At(1, 1));
    }
}

TEST_F(RulesTest, ChordMatchAndMismatch)
{
    Plant({
        "......",
        ".*....",
        "......",
        "......",
        ".....*",
    });
    ASSERT_EQ(board->LeftClick(At(0, 0)), 1);
    // (0, 0) shows 1 and no mark: its closed neighbours look like mines
    // until the button is released.
    panel.tiles.clear();
    EXPECT_EQ(board->LeftClick(At(0, 0)), 0);
    EXPECT_EQ(board->leftClicks, 2);
    EXPECT_EQ(board->pressedCell, At(0, 0));
    EXPECT_EQ(OpenCount(*board), 1);
    for (Cell* c : {At(1, 0), At(0, 1), At(1, 1)})
        EXPECT_EQ(LastImage(panel, *board, c), 10);
    board->ReleasePress();
    EXPECT_EQ(board->pressedCell, nullptr);
    for (Cell* c : {At(1, 0), At(0, 1), At(1, 1)})
        EXPECT_EQ(LastImage(panel, *board, c), CellClosed);

    // With the mine marked the chord opens the rest.
    board->RightClick(At(1, 1));
    EXPECT_EQ(board->LeftClick(At(0, 0)), 1);
    EXPECT_EQ(At(1, 0)->state, CellOpen);
    EXPECT_EQ(At(0, 1)->state, CellOpen);
    EXPECT_EQ(board->pressedCell, nullptr);

    // A right click on a number whose closed neighbours cannot all be mines
    // shows them as empty open tiles until release.
    panel.tiles.clear();
    EXPECT_EQ(board->RightClick(At(1, 0)), 0);
    EXPECT_EQ(board->pressedCell, nullptr);  // (1, 0) is satisfied already
    EXPECT_EQ(board->RightClick(At(0, 1)), 0);
    board->LeftClick(At(4, 3));  // shows 1, with four closed neighbours
    panel.tiles.clear();
    EXPECT_EQ(board->RightClick(At(4, 3)), 0);
    EXPECT_EQ(board->pressedCell, At(4, 3));
    EXPECT_EQ(LastImage(panel, *board, At(5, 4)), 0);
    board->ReleasePress();
    EXPECT_EQ(LastImage(panel, *board, At(5, 4)), CellClosed);
}

TEST_F(RulesTest, CrossGameChordsOnlyWithAnAutomaticOption)
{
    struct Case {
        bool autoClear, autoOpen;
        bool chords;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clear " << c.autoClear << " open " << c.autoOpen);
        optGame = GameCross;
        optAutoClear = c.autoClear;
        optAutoOpen = c.autoOpen;
        Plant({
            "......",
            ".*....",
            "......",
            "......",
            ".....*",
        });
        ASSERT_EQ(board->LeftClick(At(3, 3)), 1);  // opens the first cell (0, 0)
        // Without its mine marked, a chord shows the pressed look.
        EXPECT_EQ(board->LeftClick(At(0, 0)), 0);
        EXPECT_EQ(board->leftClicks, 2);
        EXPECT_EQ(board->pressedCell, c.chords ? At(0, 0) : nullptr);
        board->ReleasePress();
        board->RightClick(At(1, 1));  // with AutoOpen this chords already
        if (!c.autoOpen) {
            EXPECT_EQ(board->LeftClick(At(0, 0)), c.chords ? 1 : 0);
        }
        EXPECT_EQ(At(1, 0)->state, c.chords ? CellOpen : CellClosed);
    }
}

// When a clicked cell opens its neighbours.
TEST_F(RulesTest, ClickedCellFloods)
{
    // Column 5 is a wall of mines with a gap at (5, 4).
    const std::vector<std::string> layout = {
        ".*...*...",
        "**...*...",
        ".....*...",
        ".....*...",
        ".........",
    };
    struct Case {
        int game;
        bool autoClear, autoOpen;
        bool emptyFloods, satisfiedFloods;
    } cases[] = {
        {GameNormal, false, false, true, false},
        {GameNormal, true, false, true, true},
        {GameNormal, false, true, true, true},
        {GameCross, false, false, false, false},
        {GameCross, true, false, true, true},
        {GameCross, false, true, true, true},
    };
    auto start = [&](const Case& c, bool mark) {
        optGame = c.game;
        optAutoClear = c.autoClear;
        optAutoOpen = c.autoOpen;
        Plant(layout);
        board->LeftClick(At(0, 0));
        if (mark)
            board->RightClick(At(5, 3));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " clear " << c.autoClear << " open "
                                        << c.autoOpen);
        // An empty cell; the empty cells it opens go on alike.
        start(c, false);
        board->LeftClick(At(3, 2));
        EXPECT_EQ(At(4, 3)->state == CellOpen, c.emptyFloods);
        EXPECT_EQ(At(0, 4)->state == CellOpen, c.emptyFloods);
        // A cell whose mines are all marked.
        start(c, true);
        board->LeftClick(At(6, 4));
        EXPECT_EQ(At(7, 4)->state == CellOpen, c.satisfiedFloods);
    }
}

// A flood goes on through a cell whose mines are all marked only with
// AutoOpen.
TEST_F(RulesTest, FloodThroughSatisfiedCells)
{
    // The flood from the top reaches (7, 3) and (7, 4), whose one mine
    // (6, 3) is marked; only through them is (6, 4) reached.
    const std::vector<std::string> layout = {
        ".........",
        ".........",
        ".........",
        "*******..",
        ".........",
    };
    struct Case {
        bool autoClear, autoOpen, passes;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clear " << c.autoClear << " open " << c.autoOpen);
        optAutoClear = c.autoClear;
        optAutoOpen = c.autoOpen;
        Plant(layout);
        board->LeftClick(At(0, 4));
        board->RightClick(At(6, 3));
        board->LeftClick(At(4, 0));
        EXPECT_EQ(At(7, 4)->state, CellOpen);
        EXPECT_EQ(At(6, 4)->state == CellOpen, c.passes);
    }
}

TEST_F(RulesTest, PerimeterStartOpensTheRim)
{
    optStart = StartPerimeter;
    Plant({
        ".......",
        ".*.*.*.",
        ".......",
        ".*.*...",
        ".......",
    });
    EXPECT_EQ(board->LeftClick(At(2, 2)), 1);  // an inner cell: the rim opens instead
    EXPECT_EQ(At(2, 2)->state, CellClosed);
    for (int i = 0; board->perimeter[i] >= 0; i++)
        EXPECT_EQ(board->cells[board->perimeter[i]].state, CellOpen);
    // The empty rim cells in the bottom-right corner flooded inwards.
    EXPECT_EQ(At(5, 3)->state, CellOpen);
    EXPECT_EQ(At(4, 2)->state, CellOpen);
    EXPECT_EQ(At(2, 1)->state, CellClosed);
}

TEST_F(RulesTest, SameGameUnderBlankStartsAtTheFirstCell)
{
    optStart = StartBlank;
    Plant({
        "......",
        ".*....",
        "....*.",
        "......",
        "......",
    }, 5, 4);
    EXPECT_EQ(board->LeftClick(At(0, 0)), 1);
    EXPECT_EQ(At(0, 0)->state, CellClosed);
    EXPECT_EQ(At(5, 4)->state, CellOpen);
}

TEST_F(RulesTest, AutoMarkAndAutoOpen)
{
    const std::vector<std::string> layout = {
        ".*.....",
        "**.....",
        ".......",
        ".......",
        ".......",
    };
    // Automatic marking: (0, 0) shows 3 with exactly three closed
    // neighbours, which are marked as mines found (and so confirmed).
    optAutoMark = true;
    Plant(layout);
    board->LeftClick(At(0, 0));
    for (Cell* c : {At(1, 0), At(0, 1), At(1, 1)}) {
        EXPECT_EQ(c->state, CellMarked);
        EXPECT_EQ(c->hint, HintNone);
    }
    EXPECT_EQ(board->hintCount, 0);
    EXPECT_EQ(board->hintMines, 0);
    EXPECT_EQ(board->solverMines, 0);
    EXPECT_EQ(board->minesLeft, 0);

    // Automatic opening: marking the last mine of (2, 1) opens the rest of
    // its neighbours.
    optAutoMark = false;
    optAutoOpen = true;
    Plant(layout);
    board->LeftClick(At(2, 1));
    EXPECT_EQ(board->RightClick(At(1, 0)), 1);
    EXPECT_EQ(At(2, 0)->state, CellClosed);
    EXPECT_EQ(board->RightClick(At(1, 1)), 1);
    EXPECT_EQ(At(2, 0)->state, CellOpen);
    EXPECT_EQ(At(1, 2)->state, CellOpen);
    EXPECT_EQ(At(0, 0)->state, CellClosed);
    ExpectCountsAgree(*board);
}

}  // namespace
