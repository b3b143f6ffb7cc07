// Boards laid out for an area with too little room, or none: the smallest
// board at the smallest tiles, and the level and tiles the player chose
// back once the area allows them; Random levels made on any of them.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/hexagon_board.h"
#include "engine/square_board.h"
#include "test_support.h"

namespace {

template <class Style>
class SmallArea : public BoardFixture<Style> {};

using AllStyles = ::testing::Types<SquareBoard, HexagonBoard, HexagonalBoard>;
TYPED_TEST_SUITE(SmallArea, AllStyles);

TYPED_TEST(SmallArea, TheSmallestBoardStaysAndTheChoiceComesBack)
{
    Board& b = *this->board;
    b.SelectLevel(LevelExpert, true);
    b.SetTileSize(2);
    const int tiles = b.tileSizeIndex;
    const LevelSize expert = b.currentSize;
    ASSERT_EQ(b.levelId, LevelExpert);
    const int roomyWidth = maxBoardWidth;
    const int roomyHeight = maxBoardHeight;
    // Areas with no room for the smallest board across, down, or at all,
    // as a minimized window or a tiny screen measures them.
    const struct {
        int width, height;
    } areas[] = {{60, 60}, {0, 0}, {-500, -400}, {3000, 20}, {20, 3000}};
    for (const auto& area : areas) {
        SCOPED_TRACE(testing::Message() << area.width << " x " << area.height);
        maxBoardWidth = area.width;
        maxBoardHeight = area.height;
        b.RefitTiles();
        EXPECT_EQ(b.tileSizeIndex, 0);
        EXPECT_EQ(b.levelId, LevelCustom);
        EXPECT_GE(b.maxWidth, b.minWidth);
        EXPECT_GE(b.maxHeight, b.minHeight);
        EXPECT_GE(b.currentSize.width, b.minWidth);
        EXPECT_GE(b.currentSize.height, b.minHeight);
        EXPECT_GE(b.currentSize.mines, 1);
        EXPECT_EQ(b.cellCount, b.CellCount(b.currentSize));
        b.RandomSize();
        EXPECT_GE(b.randomSize.width, b.minWidth);
        EXPECT_GE(b.randomSize.height, b.minHeight);

        maxBoardWidth = roomyWidth;
        maxBoardHeight = roomyHeight;
        b.RefitTiles();
        EXPECT_EQ(b.tileSizeIndex, tiles);
        EXPECT_EQ(b.levelId, LevelExpert);
        EXPECT_EQ(b.currentSize, expert);
    }
}

// Whether some size within the board's limits has a cell count that is a
// multiple of n, asked of the style's own width limit for each height.
bool SomeSizeHasMultipleOf(const Board& b, int n)
{
    for (int h = b.minHeight; h <= b.maxHeight; h++)
        for (int w = b.minWidth; w <= b.WidthLimitFor(h); w++)
            if (b.CellCount(LevelSize{w, h, 0}) % n == 0)
                return true;
    return false;
}

// A fresh board of the style laid out for an area with these tiles, made
// current.
template <class Style>
std::unique_ptr<Board> BoardForArea(int width, int height, int tiles)
{
    maxBoardWidth = width;
    maxBoardHeight = height;
    auto b = std::make_unique<Style>();
    currentBoard = b.get();
    b->SelectLevel(LevelBeginner, true);
    b->SetTileSize(tiles);
    return b;
}

TYPED_TEST(SmallArea, RandomLevelsAreMadeAtOnceOnAnyArea)
{
    // Board areas as small screens leave them (100 x 80 holds Squares and
    // Hexagons at 5 x 5), none at all, and a roomy one; with their tiles.
    const struct {
        int width, height, tiles;
    } areas[] = {{100, 80, 0}, {200, 150, 0}, {320, 240, 1}, {0, 0, 0}, {1200, 800, 1}};
    int fallbacks = 0;
    for (const auto& area : areas) {
        const std::unique_ptr<Board> board = BoardForArea<TypeParam>(area.width, area.height, area.tiles);
        Board& b = *board;
        for (int n = LevelRandomFirst; n <= LevelRandomLast; n++) {
            SCOPED_TRACE(testing::Message() << area.width << " x " << area.height << ", one mine in " << n);
            const bool multiple = SomeSizeHasMultipleOf(b, n);
            b.MakeRandomLevel(n);
            const LevelSize s = b.randomSize;
            LevelSize fitted = s;
            EXPECT_TRUE(b.FitsLimits(fitted)) << s.width << " x " << s.height;
            const int cells = b.CellCount(s);
            if (multiple) {
                EXPECT_EQ(cells % n, 0) << cells;
                EXPECT_EQ(s.mines, cells / n);
            } else {
                fallbacks++;
                const int nearest = static_cast<int>(std::lround(static_cast<double>(cells) / n));
                EXPECT_EQ(s.mines, std::clamp(nearest, 1, b.MineLimit(s, optGame, optStart))) << cells;
            }
            // Chosen from the menu: a new Random size in play, within the rules.
            b.SelectLevel(n, false);
            EXPECT_EQ(b.levelId, n);
            EXPECT_EQ(b.cellCount, b.CellCount(b.randomSize));
            EXPECT_GE(b.currentSize.mines, 1);
            EXPECT_LE(b.currentSize.mines, b.MineLimit(b.currentSize, optGame, optStart));
        }
    }
    currentBoard = this->board.get();
    // The table reaches areas where no size has a multiple.
    EXPECT_GT(fallbacks, 0);
}

TYPED_TEST(SmallArea, RandomSizesAreDrawnAsEverWhereSomeSizeHasAMultiple)
{
    for (const int area : {100, 400, 1200}) {
        const std::unique_ptr<Board> board = BoardForArea<TypeParam>(area, area * 2 / 3, 0);
        Board& b = *board;
        for (int n = LevelRandomFirst; n <= LevelRandomLast; n++) {
            if (!SomeSizeHasMultipleOf(b, n))
                continue;
            SCOPED_TRACE(testing::Message() << area << ", one mine in " << n);
            // The draw as it always was: sizes until the count is a multiple.
            SeedRand(777u + n);
            LevelSize drawn;
            for (int draw = 0; draw < 100000; draw++) {
                b.RandomSize();
                drawn = b.randomSize;
                if (b.CellCount(drawn) % n == 0)
                    break;
            }
            SeedRand(777u + n);
            b.MakeRandomLevel(n);
            EXPECT_EQ(b.randomSize.width, drawn.width);
            EXPECT_EQ(b.randomSize.height, drawn.height);
        }
    }
    currentBoard = this->board.get();
}

// Draws the same size that fits no multiple of two, every time.
class StuckDraws : public SquareBoard {
public:
    void RandomSize() override
    {
        randomSize.width = 5;
        randomSize.height = 5;
    }
};

TEST(RandomLevel, ARandomSourceThatNeverMeetsASizeStillEnds)
{
    ResetSettings();
    maxBoardWidth = 1200;
    maxBoardHeight = 800;
    StuckDraws b;
    currentBoard = &b;
    b.SetTileSize(0);
    b.MakeRandomLevel(2);
    // The first size with an even count, by height then width.
    EXPECT_EQ(b.randomSize, (LevelSize{6, 5, 15}));
    currentBoard = nullptr;
}

}  // namespace
