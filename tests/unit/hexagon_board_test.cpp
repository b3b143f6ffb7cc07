/*
 * Tests the two hexagon board styles: HexagonBoard, with offset rows, and HexagonalBoard, with a
 * sheared six-sided field. Each style is checked against fixed figures and against properties that
 * must hold over many sizes. Every test builds a field through HexFixture::Lay, which sets
 * currentSize and rebuilds the cells through SetTileSize or BuildCells. It then reads the cell
 * array, the grid through GridAt, the neighbour lists, the perimeter and the pixel geometry. The
 * typed HexGeometry suite runs the same checks on both styles with every tile size. It compares
 * the board's answers with values the test derives itself: pixel adjacency, breadth-first
 * distances and a map of which cell owns each pixel. Several tests set global options such as
 * optWraparound, optGame and maxBoardWidth before laying out.
 */
#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/hexagon_board.h"
#include "hexagon_tiles.xpm"
#include "test_support.h"

namespace {

using Pos = std::pair<int, int>;
using Positions = std::vector<Pos>;

// Copies the coordinates of a cell's null-terminated neighbour list in order, so tests can compare
// exact sequences; as CheckLists requires, the list starts with the cell itself.
Positions ListOf(const Cell* cell)
{
    Positions out;
    for (int i = 0; cell->neighbours[i]; i++)
        out.emplace_back(cell->neighbours[i]->x, cell->neighbours[i]->y);
    return out;
}

// Counts entries up to the null terminator, the cell itself included, so a full list gives 7.
int ListLength(const Cell* cell)
{
    int n = 0;
    while (cell->neighbours[n])
        n++;
    return n;
}

// The cell under a pixel of the cell area, or null.
const Cell* CellAt(const Board& board, int x, int y)
{
    Cell* cell = nullptr;
    // The out pointer is read only when HitTest reports a hit.
    return board.HitTest(x, y, &cell) ? cell : nullptr;
}

// Adds to BoardFixture a typed view of the board, for style members such as slant and rowPitch,
// and Lay, which every test here uses to build a field of a given size and tile size.
template <class Style>
class HexFixture : public BoardFixture<Style> {
protected:
    Style& Hex() { return static_cast<Style&>(*this->board); }

    // Lays out a size with the given tiles; the size must fit.
    void Lay(int w, int h, int tile = 0)
    {
        Board& b = *this->board;
        // Only width and height shape the field; the mine count is set to 1.
        b.currentSize = {w, h, 1};
        // SetTileSize is called only when the index changes, because TileSizesAndRowSpacing shows
        // it returns false for the current index; otherwise BuildCells rebuilds the field at the
        // new size.
        if (b.tileSizeIndex != tile)
            b.SetTileSize(tile);
        else
            b.BuildCells();
        // These fail when the tile change was refused or the board no longer holds the requested
        // size.
        ASSERT_EQ(b.tileSizeIndex, tile);
        ASSERT_EQ(b.currentSize, (LevelSize{w, h, 1}));
    }
};

using HexagonTest = HexFixture<HexagonBoard>;
using HexagonalTest = HexFixture<HexagonalBoard>;

// ---------------------------------------------------------------------------
// The figures of the two styles

TEST(HexagonStyles, ConstructorValues)
{
    HexagonBoard hexagons;
    HexagonalBoard hexagonal;
    // cells holds CellCount for the three standard sizes. For Hexagons it is plain width*height
    // (9*9 = 81). For Hexagonal the rows grow by one from the width up to the middle and shrink
    // back: 5x6 gives 5+6+7+8+9+10+9+8+7+6+5 = 80.
    struct Case {
        Board* board;
        const char *name, *shortName;
        LevelSize beginner, intermediate, expert;
        int cells[3];
        int minWidth, minHeight;
    } cases[] = {
        {&hexagons, "Hexagons", "hxr", {9, 9, 10}, {16, 16, 40}, {30, 16, 99}, {81, 256, 480}, 5, 5},
        {&hexagonal, "Hexagonal", "hex", {5, 6, 10}, {9, 10, 40}, {13, 13, 99}, {80, 252, 469}, 3, 3},
    };
    for (const Case& c : cases) {
        Board& b = *c.board;
        EXPECT_EQ(b.name, c.name);
        EXPECT_EQ(b.shortName, c.shortName);
        EXPECT_EQ(b.beginnerSize, c.beginner);
        EXPECT_EQ(b.intermediateSize, c.intermediate);
        EXPECT_EQ(b.expertSize, c.expert);
        EXPECT_EQ(b.CellCount(c.beginner), c.cells[0]);
        EXPECT_EQ(b.CellCount(c.intermediate), c.cells[1]);
        EXPECT_EQ(b.CellCount(c.expert), c.cells[2]);
        EXPECT_EQ(b.minWidth, c.minWidth);
        EXPECT_EQ(b.minHeight, c.minHeight);
        // No tile size is chosen at construction, so the index is -1 and the first Lay must go
        // through SetTileSize.
        EXPECT_EQ(b.tileSizeIndex, -1);
        EXPECT_EQ(b.FullNeighbourhood(), 7);
    }
}

TEST(HexagonStyles, BlankStartKeepsSevenCellsFree)
{
    ResetSettings();
    optLogical = true;
    HexagonalBoard hexagonal;
    HexagonBoard hexagons;
    // A blank start keeps the clicked cell and its six neighbours free: 80 cells less 7 on the
    // Hexagonal beginner field, and 81 less 7 on Hexagons.
    EXPECT_EQ(hexagonal.MineLimit({5, 6, 10}, GameNormal, StartBlank), 80 - 7);
    EXPECT_EQ(hexagons.MineLimit({9, 9, 10}, GameNormal, StartBlank), 81 - 7);
    // On the 3x3 Hexagonal field the perimeter start allows 7 mines. That is the same as its
    // interior: 19 cells less the 12 on the rim (see SmallestField).
    EXPECT_EQ(hexagonal.MineLimit({3, 3, 1}, GameNormal, StartPerimeter), 7);
}

TEST_F(HexagonTest, TileSizesAndRowSpacing)
{
    // In every row rowPitch = tileHeight - slant (18 - 4 = 14) and slant = tileWidth / 4, the same
    // for both styles.
    struct Case {
        int index, tw, th, slant, rowPitch;
    } cases[] = {{0, 16, 18, 4, 14}, {1, 20, 22, 5, 17}, {2, 24, 26, 6, 20}};
    HexagonalBoard hexagonal;
    for (const Case& c : cases) {
        board->SetTileSize(c.index);
        hexagonal.SetTileSize(c.index);
        EXPECT_EQ(board->tileWidth, c.tw);
        EXPECT_EQ(board->tileHeight, c.th);
        EXPECT_EQ(Hex().slant, c.slant);
        EXPECT_EQ(Hex().rowPitch, c.rowPitch);
        EXPECT_EQ(hexagonal.tileWidth, c.tw);
        EXPECT_EQ(hexagonal.tileHeight, c.th);
        EXPECT_EQ(hexagonal.slant, c.slant);
        EXPECT_EQ(hexagonal.rowPitch, c.rowPitch);
    }
    // After the loop both boards are at index 2. So these show SetTileSize returning false for the
    // current index and for indexes outside 0..2.
    EXPECT_FALSE(board->SetTileSize(2));
    EXPECT_FALSE(board->SetTileSize(3));
    EXPECT_FALSE(hexagonal.SetTileSize(-1));
    EXPECT_FALSE(hexagonal.SetTileSize(2));
}

TEST_F(HexagonTest, NineByNine)
{
    optWraparound = true;
    Lay(9, 9);
    int w = 0, h = 0;
    // Rows are offset by half a tile (8 px) and stacked at rowPitch 14. Width is 9*16 + 8 = 152
    // and height is 8*14 + 18 = 130.
    board->PixelSize(&w, &h);
    EXPECT_EQ(w, 152);
    EXPECT_EQ(h, 130);
    // Nine rows is an odd height, so wrap is not used even with optWraparound set; the 16-row
    // fields below can wrap.
    EXPECT_FALSE(board->CanWrap());
    EXPECT_FALSE(board->IsWrapping());
    EXPECT_EQ(ListLength(board->GridAt(0, 0)), 3);  // wrap is off: a corner stays a corner

    struct Distance {
        int x, y, steps;
    } distances[] = {{0, 0, 12}, {8, 0, 8}, {8, 7, 1}, {8, 8, 0}, {0, 8, 8}, {4, 4, 6}};
    for (const Distance& d : distances)
        EXPECT_EQ(board->DistanceToFarCorner(board->GridAt(d.x, d.y)), d.steps) << d.x << "," << d.y;

    for (auto [sw, sh] : {Pos{16, 16}, Pos{30, 16}}) {
        Lay(sw, sh);
        EXPECT_TRUE(board->CanWrap()) << sw << "x" << sh;
        EXPECT_TRUE(board->IsWrapping()) << sw << "x" << sh;
    }
    // GameCross turns wrapping off even on the 30x16 field, which allows it.
    optGame = GameCross;
    EXPECT_FALSE(board->IsWrapping());
}

TEST_F(HexagonTest, NeighbourListsWithoutWrap)
{
    Lay(9, 9);
    // Even rows reach the rows above and below at columns x-1 and x, odd rows at x and x+1, as
    // (4,4) and (0,1) show; corner (0,0) has only two neighbours.
    EXPECT_EQ(ListOf(board->GridAt(0, 0)), (Positions{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(ListOf(board->GridAt(0, 1)), (Positions{{0, 1}, {1, 2}, {1, 1}, {0, 2}, {1, 0}, {0, 0}}));
    EXPECT_EQ(ListOf(board->GridAt(4, 4)), (Positions{{4, 4}, {4, 5}, {5, 4}, {3, 5}, {4, 3}, {3, 4}, {3, 3}}));
    EXPECT_EQ(ListOf(board->GridAt(8, 8)), (Positions{{8, 8}, {8, 7}, {7, 8}, {7, 7}}));
}

TEST_F(HexagonTest, NeighbourListsWithWrap)
{
    optWraparound = true;
    Lay(6, 6);
    ASSERT_TRUE(board->IsWrapping());
    // On the 6x6 field with wrap, (0,0) links across to the far column and row, e.g. (5,0) and
    // (0,5), and to the opposite corner (5,5).
    EXPECT_EQ(ListOf(board->GridAt(0, 0)), (Positions{{0, 0}, {0, 1}, {1, 0}, {5, 1}, {0, 5}, {5, 0}, {5, 5}}));
    EXPECT_EQ(ListOf(board->GridAt(5, 5)), (Positions{{5, 5}, {0, 0}, {0, 5}, {5, 0}, {0, 4}, {4, 5}, {5, 4}}));
}

TEST_F(HexagonTest, Limits)
{
    // With an 800x600 area and Small tiles the limits follow the pixel size above. 49*16 + 8 = 792
    // fits but 50 columns need 808. 42 rows need 41*14 + 18 = 592, but 43 need 606.
    maxBoardWidth = 800;
    maxBoardHeight = 600;
    Lay(9, 9);
    EXPECT_EQ(board->maxWidth, 49);
    EXPECT_EQ(board->maxHeight, 42);
}

TEST_F(HexagonTest, CornerClicks)
{
    Lay(9, 9);
    // Tile of column 3 in row 2 (even) at (48, 28); in row 3 (odd) at (56, 42).
    struct Case {
        // column and row are what PixelToCell writes back, even for pixels off every tile, where
        // they may fall outside the grid (-1 or 9).
        int x, y;
        bool hit;
        int column, row;
    } cases[] = {
        {48, 28, true, 2, 1},       // even row, top-left corner: up and left
        {63, 28, true, 3, 1},       // even row, top-right corner: up and right
        {55, 28, true, 3, 2},       // the pointed top itself
        {48, 32, true, 3, 2},       // left edge, first full row
        {56, 42, true, 3, 2},       // odd row, top-left corner: up, same column
        {71, 42, true, 4, 2},       // odd row, top-right corner: up and right
        {64, 50, true, 3, 3},       // middle of the tile
        {0, 0, false, -1, -1},      // above the first row's pointed tops
        {15, 3, false, 0, -1},
        {3, 20, false, -1, 1},      // left of the first tile of an odd row
        {151, 5, false, 9, 0},      // right of the last tile of an even row
        {151, 129, false, 9, 8},
        {64, 129, false, 3, 9},     // below the last row
    };
    for (const Case& c : cases) {
        // PixelToCell overwrites its arguments with column and row, so copies are passed and the
        // original pixel goes to HitTest.
        int x = c.x, y = c.y;
        board->PixelToCell(x, y);
        const Cell* cell = CellAt(*board, c.x, c.y);
        EXPECT_EQ(cell != nullptr, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(Pos(x, y), Pos(c.column, c.row)) << c.x << "," << c.y;
    }
}

TEST_F(HexagonalTest, SmallestField)
{
    Lay(3, 3);
    // Rows of 3, 4, 5, 4 and 3 cells make 19. The grid is 5x5 because columns = width + height - 1
    // and rows = 2 * height - 1, as in 5x6 giving 10x11.
    EXPECT_EQ(board->cellCount, 19);
    EXPECT_EQ(board->columns, 5);
    EXPECT_EQ(board->rows, 5);
    std::vector<int> rowLengths(5);
    for (int i = 0; i < board->cellCount; i++)
        rowLengths[board->cells[i].y]++;
    EXPECT_EQ(rowLengths, (std::vector<int>{3, 4, 5, 4, 3}));
    // perimeterCount + 1 also takes the -1 that ends the perimeter list.
    std::vector<int> rim(board->perimeter.begin(), board->perimeter.begin() + board->perimeterCount + 1);
    EXPECT_EQ(rim, (std::vector<int>{0, 1, 2, 3, 6, 7, 11, 12, 15, 16, 17, 18, -1}));
    EXPECT_EQ(board->InteriorCount({3, 3, 0}), 7);
    // Grid coordinates are sheared, so the six steps are (+-1,0), (0,+-1), (1,1) and (-1,-1). Thus
    // (2,2) lists (3,3) and (1,1), but not (3,1) or (1,3).
    EXPECT_EQ(ListOf(board->GridAt(0, 0)), (Positions{{0, 0}, {1, 1}, {1, 0}, {0, 1}}));
    EXPECT_EQ(ListOf(board->GridAt(2, 2)), (Positions{{2, 2}, {3, 3}, {3, 2}, {2, 3}, {2, 1}, {1, 2}, {1, 1}}));
    // Rows below the middle start at later columns (row 4 begins at column 2) and rows above end
    // early, so (0,4) and (4,0) lie outside the hexagon.
    EXPECT_EQ(board->GridAt(0, 4), nullptr);
    EXPECT_EQ(board->GridAt(4, 0), nullptr);
    EXPECT_EQ(board->cells[18].x, 4);
    EXPECT_EQ(board->cells[18].y, 4);
}

TEST_F(HexagonalTest, BeginnerField)
{
    Lay(5, 6);
    EXPECT_EQ(board->columns, 10);
    EXPECT_EQ(board->rows, 11);
    EXPECT_EQ(board->cellCount, 80);
    const Cell* top = &board->cells[0];
    const Cell* middle = board->GridAt(0, 5);
    const Cell* bottom = board->GridAt(5, 10);
    ASSERT_NE(middle, nullptr);
    ASSERT_NE(bottom, nullptr);
    // The three origins fit pixelX = 16*x + 8*(5 - y) and pixelY = 14*y. For example (5,10) gives
    // 80 - 40 = 40 and 140.
    EXPECT_EQ(Pos(top->pixelX, top->pixelY), Pos(40, 0));
    EXPECT_EQ(Pos(middle->pixelX, middle->pixelY), Pos(0, 70));
    EXPECT_EQ(Pos(bottom->pixelX, bottom->pixelY), Pos(40, 140));
    EXPECT_EQ(board->GridAt(4, 10), nullptr);
    EXPECT_EQ(&board->cells[79], board->GridAt(9, 10));
    int w = 0, h = 0;
    // Width is the 10-cell middle row, 10*16 = 160; height is 10*14 + 18 = 158.
    board->PixelSize(&w, &h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 158);
    // The far corner is the last cell (9,10); from (9,5) it is five steps of (0,1).
    EXPECT_EQ(board->DistanceToFarCorner(top), 10);
    EXPECT_EQ(board->DistanceToFarCorner(board->GridAt(9, 5)), 5);
}

TEST_F(HexagonalTest, CornerClicks)
{
    Lay(5, 6);
    // Column 2 of the middle row (5) is at (32, 70); the row above is
    // indented by half a tile more.
    struct Case {
        int x, y;
        bool hit;
        int column, row;
    } cases[] = {
        {32, 70, true, 1, 4},    // top-left corner: up and left
        {47, 70, true, 2, 4},    // top-right corner: up, same column
        {39, 70, true, 2, 5},    // the pointed top
        {40, 72, true, 2, 5},
        {0, 0, false, -2, 0},    // far left of the indented top row
        {25, 5, false, -1, 0},   // the tile left of the first cell
        {25, 0, false, -2, -1},  // and its top-left corner
        {40, 0, false, -1, -1},  // a top corner of the first row
        {47, 0, true, 0, 0},     // its pointed top
        {8, 144, false, 3, 10},  // bottom row, left of its first cell
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        board->PixelToCell(x, y);
        const Cell* cell = CellAt(*board, c.x, c.y);
        EXPECT_EQ(cell != nullptr, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(y, c.row) << c.x << "," << c.y;
        // Far left of the field the cases only require a column below -1 (marked -2), not an exact
        // value.
        if (c.column >= -1)
            EXPECT_EQ(x, c.column) << c.x << "," << c.y;
        else
            EXPECT_LT(x, -1) << c.x << "," << c.y;
    }
}

TEST_F(HexagonalTest, LimitsFollowTheHeight)
{
    maxBoardWidth = 800;
    maxBoardHeight = 600;
    HexagonalBoard& b = Hex();
    // Height 21 gives 41 rows, 40*14 + 18 = 578 px, while 22 would need 606. The width must keep
    // (width + height - 1) * 16 within 800, so width <= 51 - height: 30 at height 21 and 38 at
    // height 13.
    b.SetTiles(hexagon_small_xpm);
    // Right after cutting the tiles the width limit is that of the tallest field.
    EXPECT_EQ(b.maxHeight, 21);
    EXPECT_EQ(b.maxWidth, 30);
    // MaxWidthForHeight returns the limit and also stores it in maxWidth, as the next line checks.
    EXPECT_EQ(b.MaxWidthForHeight(13), 38);
    EXPECT_EQ(b.maxWidth, 38);

    struct Case {
        LevelSize in, out;
        bool fits;
        int widthLimit;
    } cases[] = {
        {{30, 21, 1}, {30, 21, 1}, true, 30},  {{31, 21, 1}, {30, 21, 1}, false, 30},
        {{2, 2, 1}, {3, 3, 1}, false, 48},     {{40, 30, 1}, {30, 21, 1}, false, 30},
        {{38, 13, 1}, {38, 13, 1}, true, 38},  {{39, 13, 1}, {38, 13, 1}, false, 38},
    };
    for (const Case& c : cases) {
        LevelSize s = c.in;
        // FitsLimits clamps s into range and returns true only when nothing changed. It leaves
        // maxWidth at the limit for the final height, e.g. 2x2 rises to 3x3 with limit 51 - 3 =
        // 48.
        EXPECT_EQ(b.FitsLimits(s), c.fits) << c.in.width << "x" << c.in.height;
        EXPECT_EQ(s, c.out) << c.in.width << "x" << c.in.height;
        EXPECT_EQ(b.maxWidth, c.widthLimit) << c.in.width << "x" << c.in.height;
    }
}

TEST_F(HexagonalTest, RandomSizesOnNarrowAreasStayInRange)
{
    // Board areas of Small tiles: (columns, rows of pixels).
    struct Area {
        int width, height, maxHeight;
    } areas[] = {
        {160, 2000, 8},  // ten columns: taller fields than 8 leave no room for a top row of 3
        {800, 600, 21},  // the height of the area decides
        {48, 600, 3},    // three columns: not even the smallest field fits; stay at it
    };
    for (const Area& a : areas) {
        maxBoardWidth = a.width;
        maxBoardHeight = a.height;
        HexagonalBoard b;
        b.SetTileSize(0);
        // On a too-narrow area maxHeight falls below minHeight, so the expectation is clamped to
        // minHeight, as the RandomSize bounds below are.
        EXPECT_EQ(b.maxHeight < b.minHeight ? b.minHeight : b.maxHeight, a.maxHeight) << a.width;
        for (int round = 0; round < 200; round++) {
            b.RandomSize();
            const LevelSize s = b.randomSize;
            ASSERT_GE(s.height, b.minHeight) << a.width;
            ASSERT_LE(s.height, std::max(b.maxHeight, b.minHeight)) << a.width;
            ASSERT_GE(s.width, b.minWidth) << a.width;
            // Fit is required only when the smallest field fits the width: (3 + 3 - 1) * 16 = 80
            // px holds for 160 and 800 but not for 48.
            if (a.width >= (b.minWidth + b.minHeight - 1) * 16) {
                LevelSize copy = s;
                ASSERT_TRUE(b.FitsLimits(copy)) << s.width << "x" << s.height;
                int pw = 0, ph = 0;
                // PixelSize is measured for currentSize, so the random size is placed there first.
                b.currentSize = s;
                b.PixelSize(&pw, &ph);
                ASSERT_LE(pw, a.width);
                ASSERT_LE(ph, a.height);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Properties of both styles over a range of sizes and all tile sizes

template <class Style>
class HexGeometry : public HexFixture<Style> {
protected:
    // True for HexagonBoard, whose offset rows can wrap; false for HexagonalBoard.
    static constexpr bool offsetRows = std::is_same_v<Style, HexagonBoard>;

    // The Hexagons sizes mix odd and even heights so the wrap test sees both; none is below the
    // 5x5 or 3x3 minimum.
    static std::vector<Pos> Sizes()
    {
        if (offsetRows)
            return {{5, 5}, {5, 6}, {6, 5}, {7, 8}, {8, 7}, {9, 9}, {16, 16}, {30, 16}};
        return {{3, 3}, {3, 4}, {4, 3}, {5, 6}, {7, 5}, {9, 10}, {13, 13}};
    }

    // Runs a check on every size with every tile size.
    template <class Check>
    void ForEachLayout(Check check)
    {
        // Indexes 0..2 are the tile sizes SetTileSize accepts.
        for (int tile = 0; tile < 3; tile++) {
            for (auto [w, h] : Sizes()) {
                this->Lay(w, h, tile);
                SCOPED_TRACE(testing::Message() << w << "x" << h << " tiles " << tile);
                check(w, h);
                // A fatal assert in check only leaves the lambda, so the loops stop here instead
                // of going on.
                if (testing::Test::HasFatalFailure())
                    return;
            }
        }
    }

    // Position of c in board->cells; c must point into that array.
    int Index(const Cell* c) const { return static_cast<int>(c - this->board->cells.data()); }

    // Neighbour lists begin with the cell, hold no cell twice, are symmetric,
    // and their directions bits name exactly the steps taken.
    void CheckLists()
    {
        const Board& b = *this->board;
        for (int i = 0; i < b.cellCount; i++) {
            const Cell* c = &b.cells[i];
            ASSERT_EQ(c->neighbours[0], c);
            const int n = ListLength(c);
            ASSERT_LE(n, 7);
            std::set<const Cell*> seen;
            uint32_t bits = 0;
            for (int k = 0; k < n; k++) {
                const Cell* o = c->neighbours[k];
                ASSERT_TRUE(seen.insert(o).second) << "cell " << i << " lists a cell twice";
                // Every listed cell must be -1, 0 or 1 away as DiffX and DiffY report it, wrap
                // links included.
                const int dx = b.DiffX(o->x, c->x);
                const int dy = b.DiffY(o->y, c->y);
                ASSERT_TRUE(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) << "cell " << i;
                // Each step sets bit (dy+1)*3 + (dx+1), so the cell itself sets bit 4 and a step
                // of (+1,0) sets bit 5. directions must equal the union.
                bits |= 1u << ((dy + 1) * 3 + dx + 1);
                const Cell* const* back = o->neighbours;
                // Symmetry: the neighbour's list must contain c.
                ASSERT_NE(std::find(back, back + ListLength(o), c), back + ListLength(o))
                    << "cell " << i << " is not in the list of its neighbour " << Index(o);
            }
            ASSERT_EQ(c->directions, bits) << "cell " << i;
        }
    }
};

using HexStyles = ::testing::Types<HexagonBoard, HexagonalBoard>;
TYPED_TEST_SUITE(HexGeometry, HexStyles);

TYPED_TEST(HexGeometry, CellsGridAndRim)
{
    this->ForEachLayout([this](int w, int h) {
        const Board& b = *this->board;
        // Lay used a mine count of 1 and this passes 0, so CellCount must not depend on mines.
        ASSERT_EQ(b.cellCount, b.CellCount({w, h, 0}));
        int slots = 0;
        // Exactly cellCount grid slots hold a cell; the rest, such as the corners of the Hexagonal
        // grid, are null.
        for (int y = 0; y < b.rows; y++)
            for (int x = 0; x < b.columns; x++)
                slots += b.GridAt(x, y) != nullptr;
        ASSERT_EQ(slots, b.cellCount);
        for (int i = 0; i < b.cellCount; i++) {
            const Cell& c = b.cells[i];
            ASSERT_EQ(b.GridAt(c.x, c.y), &c);
            // Cells are stored row by row, left to right, ending at the grid's bottom-right slot.
            if (i > 0) {
                const Cell& p = b.cells[i - 1];
                ASSERT_TRUE(p.y < c.y || (p.y == c.y && p.x < c.x)) << "cells not row by row at " << i;
            }
        }
        const Cell& last = b.cells[b.cellCount - 1];
        EXPECT_EQ(Pos(last.x, last.y), Pos(b.columns - 1, b.rows - 1));

        // Without wrap-around the rim is exactly the cells short of neighbours.
        std::vector<int> shortCells;
        for (int i = 0; i < b.cellCount; i++)
            if (ListLength(&b.cells[i]) < 7)
                shortCells.push_back(i);
        // The rim holds cell indexes in ascending order and is ended by -1.
        std::vector<int> rim(b.perimeter.begin(), b.perimeter.begin() + b.perimeterCount);
        EXPECT_EQ(rim, shortCells);
        EXPECT_EQ(b.perimeter[b.perimeterCount], -1);
        EXPECT_EQ(b.InteriorCount({w, h, 0}), b.cellCount - b.perimeterCount);
    });
}

TYPED_TEST(HexGeometry, NeighboursAreTheTouchingTiles)
{
    this->ForEachLayout([this](int, int) {
        this->CheckLists();
        const Board& b = *this->board;
        const int tw = b.tileWidth;
        const int pitch = this->Hex().rowPitch;
        // Maps each cell's pixel origin to that cell.
        std::map<Pos, const Cell*> at;
        for (int i = 0; i < b.cellCount; i++)
            at[{b.cells[i].pixelX, b.cells[i].pixelY}] = &b.cells[i];
        // Tiles touch at +-tileWidth on the same row, and at +-tileWidth/2 with +-rowPitch on the
        // rows above and below. The cells found at these offsets, plus the cell itself, must be
        // exactly its list.
        const Pos steps[] = {{tw, 0}, {-tw, 0}, {tw / 2, pitch}, {-tw / 2, pitch}, {tw / 2, -pitch}, {-tw / 2, -pitch}};
        for (int i = 0; i < b.cellCount; i++) {
            const Cell* c = &b.cells[i];
            std::set<const Cell*> touching{c};
            for (const Pos& s : steps) {
                auto it = at.find({c->pixelX + s.first, c->pixelY + s.second});
                if (it != at.end())
                    touching.insert(it->second);
            }
            const std::set<const Cell*> listed(c->neighbours, c->neighbours + ListLength(c));
            ASSERT_EQ(listed, touching) << "cell " << i;
        }
    });
}

TYPED_TEST(HexGeometry, WrapAroundOnEvenHeights)
{
    // Hexagonal never wraps: even the even-height 5x6 field refuses, and (0,0) keeps four entries.
    if (!this->offsetRows) {
        optWraparound = true;
        this->Lay(5, 6);
        EXPECT_FALSE(this->board->CanWrap());
        EXPECT_FALSE(this->board->IsWrapping());
        EXPECT_EQ(ListLength(this->board->GridAt(0, 0)), 4);
        return;
    }
    this->ForEachLayout([this](int, int h) {
        Board& b = *this->board;
        optWraparound = true;
        // RelinkPerimeter must apply the changed wrap setting without laying out again.
        b.RelinkPerimeter();
        ASSERT_EQ(b.IsWrapping(), h % 2 == 0);
        this->CheckLists();
        for (int i = 0; i < b.cellCount; i++) {
            const int n = ListLength(&b.cells[i]);
            // With wrap every cell of an even-height field has all 7 entries; odd heights stay
            // unwrapped.
            ASSERT_TRUE(h % 2 == 0 ? n == 7 : n <= 7) << "cell " << i;
        }
        optWraparound = false;
        b.RelinkPerimeter();
        ASSERT_EQ(ListLength(b.GridAt(0, 0)), 3);
    });
}

TYPED_TEST(HexGeometry, DistanceToFarCornerIsTheShortestPath)
{
    this->ForEachLayout([this](int, int) {
        const Board& b = *this->board;
        const int last = b.cellCount - 1;
        // Breadth-first search from the last cell gives the reference distances. -1 marks
        // unvisited cells, and k starts at 1 to skip the cell itself.
        std::vector<int> steps(b.cellCount, -1);
        std::queue<int> todo;
        steps[last] = 0;
        todo.push(last);
        while (!todo.empty()) {
            const Cell* c = &b.cells[todo.front()];
            todo.pop();
            for (int k = 1; c->neighbours[k]; k++) {
                const int o = this->Index(c->neighbours[k]);
                if (steps[o] < 0) {
                    steps[o] = steps[this->Index(c)] + 1;
                    todo.push(o);
                }
            }
        }
        for (int i = 0; i < b.cellCount; i++)
            ASSERT_EQ(b.DistanceToFarCorner(&b.cells[i]), steps[i]) << "cell " << i;
    });
}

TYPED_TEST(HexGeometry, EveryPixelHitsTheTileThatCoversIt)
{
    this->ForEachLayout([this](int, int) {
        const Board& b = *this->board;
        const int tw = b.tileWidth;
        const int th = b.tileHeight;
        int w = 0, h = 0;
        b.PixelSize(&w, &h);
        // owner maps each pixel of the field to the cell whose tile shape, per HexTileCovers,
        // covers it, or -1.
        std::vector<int> owner(static_cast<size_t>(w) * h, -1);
        for (int i = 0; i < b.cellCount; i++) {
            const Cell& c = b.cells[i];
            for (int ty = 0; ty < th; ty++) {
                for (int tx = 0; tx < tw; tx++) {
                    if (!HexTileCovers(tw, th, tx, ty))
                        continue;
                    const int px = c.pixelX + tx;
                    const int py = c.pixelY + ty;
                    ASSERT_TRUE(px >= 0 && px < w && py >= 0 && py < h) << "cell " << i << " outside the pixel size";
                    int& o = owner[static_cast<size_t>(py) * w + px];
                    // No pixel may be covered by two tiles.
                    ASSERT_EQ(o, -1) << "cells " << o << " and " << i << " overlap at " << px << "," << py;
                    o = i;
                }
            }
        }
        for (int y = 0; y < h; y++) {
            int runs = 0;
            for (int x = 0; x < w; x++) {
                const int o = owner[static_cast<size_t>(y) * w + x];
                const Cell* hit = CellAt(b, x, y);
                // HitTest must return exactly that owner, and a miss where no tile covers the
                // pixel.
                ASSERT_EQ(hit ? this->Index(hit) : -1, o) << "pixel " << x << "," << y;
                // Counts where runs of covered pixels start in this pixel row.
                runs += o >= 0 && (x == 0 || owner[static_cast<size_t>(y) * w + x - 1] < 0);
            }
            // Only the pointed tops of the first row and bottoms of the last
            // stand apart; everywhere else the tiles meet without a gap.
            const int slant = this->Hex().slant;
            // With Small tiles this skips the first 4 and last 4 pixel rows.
            if (y >= slant && y < h - slant) {
                ASSERT_EQ(runs, 1) << "row " << y << " of pixels has a gap between tiles";
            }
        }
    });
}

TYPED_TEST(HexGeometry, RandomLevelsFitTheLimits)
{
    // Starts from each style's beginner field.
    this->Lay(this->offsetRows ? 9 : 5, this->offsetRows ? 9 : 6);
    Board& b = *this->board;
    for (int n = 2; n <= 10; n++) {
        for (int round = 0; round < 10; round++) {
            // SelectLevel(n, false) must give levelId n and a field whose cell count divides by n,
            // with cells / n mines, within FitsLimits and the pixel area.
            b.SelectLevel(n, false);
            const LevelSize s = b.currentSize;
            ASSERT_EQ(b.levelId, n);
            ASSERT_EQ(b.cellCount % n, 0);
            ASSERT_EQ(s.mines, b.cellCount / n);
            LevelSize copy = s;
            ASSERT_TRUE(b.FitsLimits(copy)) << s.width << "x" << s.height;
            int w = 0, h = 0;
            b.PixelSize(&w, &h);
            ASSERT_LE(w, maxBoardWidth);
            ASSERT_LE(h, maxBoardHeight);
        }
    }
}

}  // namespace
