// Boards laid out for an area with too little room, or none: the smallest
// board at the smallest tiles, and the level and tiles the player chose
// back once the area allows them.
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

}  // namespace
