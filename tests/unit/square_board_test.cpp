/*
 * Checks the square-grid board's sizing and layout rules: mine limits for each rule mix, mine
 * clamping, level selection through the Custom dialog hook and Random ids, tile-size fallback,
 * reuse of cell storage, neighbour lists with and without wrap, wrap arithmetic and pixel mapping.
 * Each TEST_F gets a fresh board from BoardFixture, whose SetUp calls ResetSettings and sets the
 * screen limits, so option globals changed in one test do not reach the next. Tests that read
 * cells call Layout first, which selects a Custom size and gives it a tile size before neighbours,
 * perimeter or pixels are inspected.
 */
#include <cmath>

#include "engine/square_board.h"
#include "test_support.h"

namespace {

using SquareTest = BoardFixture<SquareBoard>;

// Walks the neighbour array until its null entry. The cell itself sits at index 0, so the lists
// compared below include the cell and depend on the stored order.
std::vector<std::pair<int, int>> ListOf(const Cell* cell)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; cell->neighbours[i]; i++)
        out.emplace_back(cell->neighbours[i]->x, cell->neighbours[i]->y);
    return out;
}

// Only a Normal logical game with a Blank start (72) or a Perimeter start (49) raises the limit
// above 40 on this size; every other mix in the table gives 40.
TEST_F(SquareTest, MineLimitByRules)
{
    struct Case {
        int style, game, start;
        bool logical;
        int limit;
    } cases[] = {
        {StyleSquares, GameNormal, StartBlank, true, 72},  {StyleSquares, GameNormal, StartPerimeter, true, 49},
          {StyleSquares, GameNormal, StartDisplace, false, 40}, {StyleSquares, GameNormal, StartPerimeter, false, 40},
        {StyleSquares, GameCross, StartBlank, true, 40},  {StyleSquares, GameCross, StartPerimeter, true, 40},
          {StyleSquares, GameCross, StartNone, false, 40}, {StyleSquares, GameNormal, StartNone, true, 40},
        // The board's own neighbourhood decides, whatever optStyle names.
        {StyleHexagons, GameNormal, StartBlank, true, 72},  {StyleHexagonal, GameNormal, StartBlank, true, 72},
    };
    // 49 matches the 7x7 interior of a 9x9 board, the same (w-2)(h-2) rule InteriorCount shows
    // below for 30x16 (28 x 14 = 392).
    const LevelSize nine{9, 9, 10};
    for (const Case& c : cases) {
        optStyle = c.style;
        optLogical = c.logical;
        EXPECT_EQ(board->MineLimit(nine, c.game, c.start), c.limit)
            << "style " << c.style << " game " << c.game << " start " << c.start << " logical " << c.logical;
    }
}

// ClampMines moves the count into range in place and returns true only when nothing had to change:
// 0 and -3 rise to 1, 41 falls to 40, and 1 and 40 pass untouched.
TEST_F(SquareTest, ClampMines)
{
    optStart = StartDisplace;
    struct Case {
        int mines, after;
        bool ok;
    } cases[] = {{0, 1, false}, {-3, 1, false}, {40, 40, true}, {41, 40, false}, {1, 1, true}};
    for (const Case& c : cases) {
        LevelSize size{9, 9, c.mines};
        EXPECT_EQ(board->ClampMines(size), c.ok) << c.mines;
        EXPECT_EQ(size.mines, c.after) << c.mines;
    }
}

// The ratio is computed in floating point: 480 cells over 99 mines, and zero mines gives infinity.
TEST_F(SquareTest, CellsPerMine)
{
    EXPECT_DOUBLE_EQ(CellsPerMine({30, 16, 99}), 480.0 / 99);
    EXPECT_TRUE(std::isinf(CellsPerMine({9, 9, 0})));
}

// Ids 11 to 13 select the three stored sizes; 0, 1 and 15 fall back to 11. The cell count
// following each new size shows that every selection rebuilds the grid.
TEST_F(SquareTest, SelectLevelIds)
{
    Layout(9, 9, 10);
    struct Case {
        int id, level;
        LevelSize size;
    } cases[] = {
        {0, 11, {9, 9, 10}}, {1, 11, {9, 9, 10}}, {15, 11, {9, 9, 10}},
        {12, 12, {16, 16, 40}}, {13, 13, {30, 16, 99}}, {11, 11, {9, 9, 10}},
    };
    for (const Case& c : cases) {
        board->SelectLevel(c.id, false);
        EXPECT_EQ(board->levelId, c.level) << c.id;
        EXPECT_EQ(board->currentSize, c.size) << c.id;
        EXPECT_EQ(board->cellCount, c.size.width * c.size.height) << c.id;
    }
}

// The dialog hook is left as the fixture has it, and selecting Custom keeps Expert. Resetting x to
// 0 shows the cells were still rebuilt.
TEST_F(SquareTest, CancelledCustomDialogKeepsLevelAndRebuilds)
{
    Layout(9, 9, 10);
    board->SelectLevel(LevelExpert, false);
    board->cells[0].x = 99;  // a rebuild writes it back
    board->SelectLevel(LevelCustom, false);
    EXPECT_EQ(board->levelId, LevelExpert);
    EXPECT_EQ(board->currentSize, board->expertSize);
    EXPECT_EQ(board->cells[0].x, 0);
}

// The hook is swapped for one that writes customSize and accepts. It is put back straight after
// the call, so later tests do not see the replacement.
TEST_F(SquareTest, AcceptedCustomDialogTakesCustomSize)
{
    Layout(9, 9, 10);
    auto saved = runCustomSizeDialog;
    runCustomSizeDialog = [](Board& b) {
        b.customSize = {20, 10, 30};
        return true;
    };
    board->SelectLevel(LevelCustom, false);
    runCustomSizeDialog = saved;
    EXPECT_EQ(board->levelId, LevelCustom);
    EXPECT_EQ(board->currentSize, (LevelSize{20, 10, 30}));
    EXPECT_EQ(board->cellCount, 200);
}

// Ids 2 to 10 pick a random size with one mine per n cells. Twenty rounds per id exercise the
// randomness. For example, n = 4 on 8 x 10 needs 80 divisible by 4 and gives 20 mines.
TEST_F(SquareTest, RandomLevelsDivideEvenly)
{
    Layout(9, 9, 10);
    for (int n = 2; n <= 10; n++) {
        for (int round = 0; round < 20; round++) {
            board->SelectLevel(n, false);
            const LevelSize& s = board->currentSize;
            EXPECT_EQ(board->levelId, n);
            EXPECT_EQ(s.width * s.height % n, 0);
            EXPECT_EQ(s.mines, s.width * s.height / n);
            EXPECT_GE(s.width, board->minWidth);
            EXPECT_LE(s.width, board->maxWidth);
            EXPECT_GE(s.height, board->minHeight);
            EXPECT_LE(s.height, board->maxHeight);
        }
    }
}

// When the limits collapse onto the minimum, RandomSize has a single choice and must return the
// minimum size.
TEST_F(SquareTest, RandomSizeWithEmptyRangeStaysAtMinimum)
{
    maxBoardWidth = 40;  // two columns of Small tiles: fewer than the minimum
    maxBoardHeight = 40;
    Layout(9, 9, 10);
    // The limits never go below the smallest board, which does not fit.
    ASSERT_EQ(board->maxWidth, board->minWidth);
    ASSERT_FALSE(board->smallestFits);
    board->RandomSize();
    EXPECT_EQ(board->randomSize.width, board->minWidth);
    EXPECT_EQ(board->randomSize.height, board->minHeight);
}

TEST_F(SquareTest, TileSizeFallsBackToSmallerTiles)
{
    // 36 columns: more than 800 / 24 = 33 Large ones, fewer than 800 / 20 = 40 Medium ones.
    maxBoardWidth = 800;
    maxBoardHeight = 600;
    board->expertSize = {36, 16, 99};
    board->SelectLevel(LevelExpert, true);
    // Index 2 is accepted but settles on index 1, the 20-pixel tiles, because 36 columns need
    // them. The Expert level and its size stay as they were.
    EXPECT_TRUE(board->SetTileSize(2));
    EXPECT_EQ(board->tileSizeIndex, 1);
    EXPECT_EQ(board->tileWidth, 20);
    EXPECT_EQ(board->currentSize, (LevelSize{36, 16, 99}));
    EXPECT_EQ(board->levelId, LevelExpert);
    EXPECT_EQ(board->cellCount, 36 * 16);
}

// No tile size fits 60 columns in 800 pixels. Small tiles are kept and the width drops to 800 / 16
// = 50, where 16 is the Small tile width that PixelSize shows. The level turns Custom, but
// customSize itself is not overwritten.
TEST_F(SquareTest, SizeThatFitsNoTilesIsClampedToSmallTiles)
{
    maxBoardWidth = 800;
    maxBoardHeight = 600;
    board->expertSize = {60, 16, 99};
    board->customSize = {7, 7, 5};
    board->SelectLevel(LevelExpert, true);
    board->SetTileSize(2);
    EXPECT_EQ(board->tileSizeIndex, 0);
    EXPECT_EQ(board->currentSize, (LevelSize{50, 16, 99}));
    EXPECT_EQ(board->levelId, LevelCustom);
    EXPECT_EQ(board->customSize, (LevelSize{7, 7, 5}));
}

// A stored level, Random ones too, is clamped when its tiles are set.
TEST_F(SquareTest, TooManyMinesMakeTheLevelCustom)
{
    // Each pass builds a new board and makes it current, so the Beginner pass leaves nothing
    // behind for the Random pass. 60 mines on 9x9 are cut to 40 when tiles are set.
    for (const int level : {LevelBeginner, LevelRandomFirst}) {
        board = std::make_unique<SquareBoard>();
        currentBoard = board.get();
        board->beginnerSize = {9, 9, 60};
        board->randomSize = {9, 9, 60};
        board->SelectLevel(level, true);
        board->SetTileSize(0);
        EXPECT_EQ(board->currentSize.mines, 40) << level;
        EXPECT_EQ(board->levelId, LevelCustom) << level;
    }
}

// Layout already used index 1, so asking for 1 again is refused, as are the out-of-range 3 and -1.
// Index 2 gives 24-pixel tiles: maxWidth becomes 1200 / 24 = 50, and cell 10 on a 9-wide board is
// (1, 1), at pixelX 24.
TEST_F(SquareTest, SetTileSizeRefusals)
{
    Layout(9, 9, 10, 1);
    EXPECT_FALSE(board->SetTileSize(1));
    EXPECT_FALSE(board->SetTileSize(3));
    EXPECT_FALSE(board->SetTileSize(-1));
    EXPECT_EQ(board->tileSizeIndex, 1);
    EXPECT_TRUE(board->SetTileSize(2));
    EXPECT_EQ(board->tileWidth, 24);
    EXPECT_EQ(board->maxWidth, 1200 / 24);
    EXPECT_EQ(board->cells[10].pixelX, 24);
}

// The 480-cell storage from Layout is kept when the grid shrinks to 81 cells and when it grows
// back to 480. After the rebuild, index y * 30 + x and GridAt agree for every cell.
TEST_F(SquareTest, GridStorageGrowsOnlyAndIsReused)
{
    Layout(30, 16, 99);
    const Cell* big = board->cells.data();
    board->currentSize = {9, 9, 10};
    board->BuildCells();
    EXPECT_EQ(board->cells.data(), big);
    EXPECT_EQ(board->cellCount, 81);
    board->currentSize = {30, 16, 99};
    board->BuildCells();
    EXPECT_EQ(board->cells.data(), big);
    for (int i = 0; i < board->cellCount; i++) {
        const Cell& c = board->cells[i];
        ASSERT_EQ(board->GridAt(c.x, c.y), &c);
        ASSERT_EQ(i, c.y * 30 + c.x);
    }
}

// These pointers refer to cells of the old layout, so a level change must clear them and empty the
// queue.
TEST_F(SquareTest, RebuildForgetsCellPointers)
{
    Layout(9, 9, 10);
    board->firstCell = &board->cells[5];
    board->pressedCell = &board->cells[6];
    board->queue.Push(&board->cells[7]);
    board->SelectLevel(LevelExpert, false);
    EXPECT_EQ(board->firstCell, nullptr);
    EXPECT_EQ(board->pressedCell, nullptr);
    EXPECT_TRUE(board->queue.Empty());
}

// The interior order is self, (+1,+1), (+1,0), (0,+1), (+1,-1), (-1,+1), (0,-1), (-1,0), (-1,-1),
// and the corner keeps the first four. directions holds one bit per present neighbour: all nine
// give 511. The corner's bits 4, 5, 7 and 8 fit bit (dy+1)*3 + (dx+1).
TEST_F(SquareTest, NeighbourListsWithoutWrap)
{
    Layout(5, 5, 3);
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ListOf(board->GridAt(0, 0)), (V{{0, 0}, {1, 1}, {1, 0}, {0, 1}}));
    EXPECT_EQ(ListOf(board->GridAt(2, 2)), (V{{2, 2}, {3, 3}, {3, 2}, {2, 3}, {3, 1}, {1, 3}, {2, 1}, {1, 2}, {1, 1}}));
    EXPECT_EQ(board->GridAt(2, 2)->directions, 511u);
    EXPECT_EQ(ListOf(board->GridAt(2, 0)).size(), 6u);
    EXPECT_EQ(board->GridAt(0, 0)->directions, (1u << 4) | (1u << 8) | (1u << 5) | (1u << 7));
}

// With wrap on, the corner reaches across both edges, for example to (4, 4), and lists nine cells.
TEST_F(SquareTest, NeighbourListsWithWrap)
{
    optWraparound = true;
    Layout(5, 5, 3);
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ListOf(board->GridAt(0, 0)), (V{{0, 0}, {1, 1}, {1, 0}, {0, 1}, {1, 4}, {4, 1}, {0, 4}, {4, 0}, {4, 4}}));
    // Turning wrap off and relinking the rim gives the plain lists back.
    optWraparound = false;
    board->RelinkPerimeter();
    EXPECT_EQ(ListOf(board->GridAt(0, 0)).size(), 4u);
    EXPECT_EQ(ListOf(board->GridAt(4, 2)).size(), 6u);
}

// The options are read at call time. Wrap needs optWraparound, a start other than Perimeter, and a
// game other than Cross.
TEST_F(SquareTest, WrapOnlyInNormalGamesWithoutPerimeter)
{
    optWraparound = true;
    EXPECT_TRUE(board->IsWrapping());
    optStart = StartPerimeter;
    EXPECT_FALSE(board->IsWrapping());
    optStart = StartDisplace;
    optGame = GameCross;
    EXPECT_FALSE(board->IsWrapping());
}

// Every neighbour must list the cell back, and the list length must equal the number of direction
// bits. With wrap, every cell on these sizes has all nine. BuildCells is called directly here, so
// a tile size is set first when none is set yet.
TEST_F(SquareTest, NeighbourListsAreSymmetric)
{
    for (bool wrap : {false, true}) {
        optWraparound = wrap;
        for (auto [w, h] : {std::pair{5, 5}, std::pair{6, 7}, std::pair{30, 16}}) {
            board->currentSize = {w, h, 1};
            if (board->tileSizeIndex < 0) {
                board->SetTileSize(0);
            }
            board->BuildCells();
            for (int i = 0; i < board->cellCount; i++) {
                const Cell* c = &board->cells[i];
                ASSERT_EQ(c->neighbours[0], c);
                int count = 0;
                for (int k = 0; c->neighbours[k]; k++, count++) {
                    const Cell* n = c->neighbours[k];
                    bool back = false;
                    for (int j = 0; n->neighbours[j]; j++)
                        back |= n->neighbours[j] == c;
                    ASSERT_TRUE(back) << w << "x" << h << " wrap " << wrap;
                }
                EXPECT_EQ(count, __builtin_popcount(c->directions));
                if (wrap) {
                    EXPECT_EQ(count, 9);
                }
            }
        }
    }
}

// With wrap, WrapStep folds the sum into 0..size-1 (4 + 1 on 5 gives 0). Without wrap, the raw sum
// comes back even when it is off the board (5 or -1).
TEST(WrapArithmetic, StepsAndDifferences)
{
    struct Step {
        int a, b;
        bool wrap;
        int size, result;
    } steps[] = {{4, 1, true, 5, 0}, {0, -1, true, 5, 4}, {4, 1, false, 5, 5}, {0, -1, false, 5, -1}, {2, 1, true, 5, 3}};
    for (const Step& s : steps)
        EXPECT_EQ(WrapStep(s.a, s.b, s.wrap, s.size), s.result) << s.a << "+" << s.b;
    // With wrap, WrapDiff returns the shorter signed distance: 0 - 4 on size 5 gives 1, not -4. On
    // size 6, a gap of exactly 3 keeps the raw sign (0 - 3 gives -3, 3 - 0 gives 3), and 5 - 0
    // becomes -1.
    Step diffs[] = {{0, 4, true, 5, 1},  {4, 0, true, 5, -1}, {1, 3, true, 5, -2}, {0, 3, true, 6, -3},
                    {3, 0, true, 6, 3},  {0, 4, false, 5, -4}, {5, 0, true, 6, -1}, {0, 5, true, 6, 1}};
    for (const Step& d : diffs)
        EXPECT_EQ(WrapDiff(d.a, d.b, d.wrap, d.size), d.result) << d.a << "-" << d.b << " size " << d.size;
}

// The perimeter array lists the 16 rim indices of a 5x5 grid in index order, followed by a -1
// terminator. PixelSize uses 16-pixel Small tiles: 30 x 16 = 480 and 16 x 16 = 256. PixelToCell
// converts in place: 47 / 16 = 2 and 16 / 16 = 1.
TEST_F(SquareTest, PerimeterInteriorAndPixels)
{
    Layout(5, 5, 3);
    std::vector<int> rim(board->perimeter.begin(), board->perimeter.begin() + board->perimeterCount + 1);
    EXPECT_EQ(rim, (std::vector<int>{0, 1, 2, 3, 4, 5, 9, 10, 14, 15, 19, 20, 21, 22, 23, 24, -1}));
    EXPECT_EQ(board->InteriorCount({5, 5, 0}), 9);
    EXPECT_EQ(board->InteriorCount({30, 16, 0}), 392);
    board->currentSize = {30, 16, 99};
    int w = 0, h = 0;
    board->PixelSize(&w, &h);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 256);
    int x = 47, y = 16;
    board->PixelToCell(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
}

// An out-of-range size is corrected in place and reported as false: width 3 rises to the minimum
// 5, and height 40 falls to maxHeight 30.
TEST_F(SquareTest, FitsLimits)
{
    Layout(9, 9, 10);
    board->maxHeight = 30;
    LevelSize s{3, 40, 1};
    EXPECT_FALSE(board->FitsLimits(s));
    EXPECT_EQ(s.width, 5);
    EXPECT_EQ(s.height, 30);
    LevelSize ok{9, 9, 1};
    EXPECT_TRUE(board->FitsLimits(ok));
}

// GetState is derived from started and endState alone: not started, then running, then over once a
// loss is recorded.
TEST_F(SquareTest, GetStateFollowsStartAndEnd)
{
    EXPECT_EQ(board->GetState(), GameNotStarted);
    board->started = true;
    EXPECT_EQ(board->GetState(), GameRunning);
    board->endState = EndLost;
    EXPECT_EQ(board->GetState(), GameOver);
}

}  // namespace
