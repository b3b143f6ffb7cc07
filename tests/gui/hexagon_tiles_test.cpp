/*
 * Checks the bitmaps that hexagon boards build for their tiles and outline: which pixels each mask
 * keeps, the colour of chosen pixels, and whether the border drawn around a laid-out field meets
 * the rim of every tile. Tile masks are compared with HexTileCovers, and the outline mask with
 * OutlineCovers, the shape rule written out in this file. Before each test, the fixture resets the
 * settings and fixes the largest board area, so every test starts from the same limits.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "engine/hexagon_board.h"
#include "engine/settings.h"

namespace {

int Rgb(const wxImage& img, int x, int y)
{
    // Packs the pixel as 0xRRGGBB, so expected colours can be written as hex literals.
    return (img.GetRed(x, y) << 16) | (img.GetGreen(x, y) << 8) | img.GetBlue(x, y);
}

// Opaque run of a row of the outline tile (T x U, pointed rows s = (T - 2) / 4).
bool OutlineCovers(int T, int U, int x, int y)
{
    const int s = (T - 2) / 4;
    int a, b;
    // The top and bottom s rows are pointed: k counts rows from the nearer edge, and the run
    // widens by 2 on each side per row. With T=22 and U=24, s=5; row 0 spans 10..11, and row 4
    // spans 2..19.
    if (y < s || y >= U - s) {
        const int k = y < s ? y : U - 1 - y;
        a = T / 2 - 1 - 2 * k;
        b = T / 2 + 2 * k;
    } else {
        // Among the middle rows, the row just below the top point (y==s) stops at T-2, and the row
        // just above the bottom point (y==U-s-1) starts at 1; every other middle row spans 0..T-1.
        a = y == U - s - 1 ? 1 : 0;
        b = y == s ? T - 2 : T - 1;
    }
    return x >= a && x <= b;
}

class HexagonStrips : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        maxBoardWidth = 1200;
        maxBoardHeight = 800;
    }
};

TEST_F(HexagonStrips, MasksFollowTheShapeRule)
{
    HexagonBoard board;
    // Tries each of the three tile size indexes; all six tiles must have the size the board
    // reports.
    for (int index = 0; index < 3; index++) {
        ASSERT_TRUE(board.SetTileSize(index));
        const int tw = board.tileWidth;
        const int th = board.tileHeight;
        SCOPED_TRACE(testing::Message() << "tiles " << tw << "x" << th);
        for (int t = 0; t < 6; t++) {
            ASSERT_TRUE(board.tiles[t].IsOk());
            ASSERT_EQ(board.tiles[t].GetWidth(), tw);
            ASSERT_EQ(board.tiles[t].GetHeight(), th);
            const wxImage img = board.tiles[t].ConvertToImage();
            ASSERT_TRUE(img.HasMask());
            for (int y = 0; y < th; y++)
                for (int x = 0; x < tw; x++) {
                    // Every pixel's mask must agree exactly with HexTileCovers: a transparent
                    // pixel inside the shape fails, and so does an opaque pixel outside it.
                    ASSERT_EQ(img.IsTransparent(x, y), !HexTileCovers(tw, th, x, y))
                        << "tile " << t << " pixel " << x << "," << y;
                }
        }
        ASSERT_TRUE(board.outline.IsOk());
        // The outline is one pixel larger than a tile on each side.
        const int T = tw + 2, U = th + 2;
        ASSERT_EQ(board.outline.GetWidth(), T);
        ASSERT_EQ(board.outline.GetHeight(), U);
        const wxImage outline = board.outline.ConvertToImage();
        for (int y = 0; y < U; y++) {
            for (int x = 0; x < T; x++) {
                ASSERT_EQ(outline.IsTransparent(x, y), !OutlineCovers(T, U, x, y)) << "outline pixel " << x << "," << y;
                // The tile's coordinates are offset by (1,1) because the tile sits inside the
                // outline's one-pixel margin, so each tile pixel must land on an opaque outline
                // pixel.
                if (HexTileCovers(tw, th, x - 1, y - 1)) {
                    ASSERT_FALSE(outline.IsTransparent(x, y)) << "tile sticks out of its outline at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(HexagonStrips, Colours)
{
    // At the beginner size, index 1 must give 20-pixel tiles. The constants follow from this:
    // T=tw+2=22, U=th+2=24, and s=(T-2)/4=5.
    HexagonalBoard board;
    board.currentSize = board.beginnerSize;
    ASSERT_TRUE(board.SetTileSize(1));
    ASSERT_EQ(board.tileWidth, 20);
    const int tw = 20, th = 22, s = 5, T = 22, U = 24;
    const int white = 0xFFFFFF, light = 0xC0C0C0, grey = 0x808080;
    struct Case {
        int tile;  // 6: the outline
        int x, y, rgb;
    } cases[] = {
        // closed: raised
        {0, tw / 2 - 1, 0, white}, {0, 1, s - 1, white}, {0, 3, s - 1, light}, {0, 0, s, white},
        {0, tw - 1, s, light},     {0, tw - 1, s + 1, grey}, {0, 0, th - s - 2, white}, {0, 0, th - s - 1, light},
        {0, tw - 1, th - s - 1, grey}, {0, tw / 2, th - 1, grey}, {0, 3, th - s, light}, {0, 10, 10, light},
        // open: flat
        {1, tw / 2 - 1, 0, grey}, {1, 0, s, grey}, {1, tw - 1, s, grey}, {1, tw - 1, s + 1, light},
        {1, 0, th - s - 1, grey}, {1, tw - 1, th - s - 1, light}, {1, tw / 2, th - 1, light},
        // fills
        {2, 10, 10, 0xFF0000}, {2, tw / 2, th - 1, 0xFF0000}, {2, 0, 10, grey}, {3, 10, 10, 0xFFFF00},
        {3, tw - 1, 10, grey}, {4, 10, 10, white}, {5, 10, 10, 0xC0C000}, {5, 0, 10, white},
        // outline: white rim upper left, grey rim lower right
        {6, T / 2 - 1, 0, white}, {6, 0, s, white}, {6, 4, s, light}, {6, T - 2, s, white}, {6, T - 4, s, white},
        {6, T - 5, s, light}, {6, 1, s + 1, white}, {6, 2, s + 1, light}, {6, T - 1, s + 1, grey},
        {6, T - 2, s + 1, light}, {6, T - 2, s + 2, grey}, {6, 0, U - s - 2, white}, {6, 1, U - s - 2, light},
        {6, 1, U - s - 1, grey}, {6, 4, U - s - 1, light}, {6, T - 4, U - s - 1, grey}, {6, T / 2, U - 1, grey},
        {6, 10, 10, light},
    };
    // Each case expects an opaque pixel of the given colour; tile values 0 to 5 pick from
    // board.tiles, and 6 picks the outline.
    for (const Case& c : cases) {
        const wxBitmap& bmp = c.tile < 6 ? board.tiles[c.tile] : board.outline;
        const wxImage img = bmp.ConvertToImage();
        ASSERT_FALSE(img.IsTransparent(c.x, c.y)) << "tile " << c.tile << " " << c.x << "," << c.y;
        EXPECT_EQ(Rgb(img, c.x, c.y), c.rgb) << std::hex << "tile " << c.tile << " " << std::dec << c.x << "," << c.y;
    }
}

// Draws the border of a laid-out board, then its closed tiles, into a blue
// bitmap the size of the board bitmap.
TEST_F(HexagonStrips, BorderFramesTheField)
{
    // Both board kinds go through the same checks; sizes[k] belongs to boards[k].
    std::unique_ptr<Board> boards[] = {std::make_unique<HexagonBoard>(), std::make_unique<HexagonalBoard>()};
    const LevelSize sizes[] = {{6, 5, 1}, {4, 3, 1}};
    for (int k = 0; k < 2; k++) {
        Board& b = *boards[k];
        b.currentSize = sizes[k];
        ASSERT_TRUE(b.SetTileSize(0));
        int w = 0, h = 0;
        b.PixelSize(&w, &h);
        // The bitmap is two pixels larger than PixelSize reports, which leaves room for the
        // outline's one-pixel margin on each side.
        w += 2;
        h += 2;
        // Each derived class holds its own outline member, so the cast follows k.
        const wxBitmap& outline = k == 0 ? static_cast<HexagonBoard&>(b).outline : static_cast<HexagonalBoard&>(b).outline;
        const wxImage outlineImg = outline.ConvertToImage();
        const int tw = b.tileWidth, th = b.tileHeight;

        // framed marks the pixels covered by the outline of every perimeter cell, which is where
        // the border is expected; tile marks the pixels covered by each cell's tile shape, shifted
        // by the one-pixel margin.
        std::vector<char> framed(static_cast<size_t>(w) * h, 0), tile(static_cast<size_t>(w) * h, 0);
        for (int i = 0; i < b.perimeterCount; i++) {
            const Cell& c = b.cells[b.perimeter[i]];
            for (int y = 0; y < th + 2; y++)
                for (int x = 0; x < tw + 2; x++)
                    if (!outlineImg.IsTransparent(x, y))
                        framed[static_cast<size_t>(c.pixelY + y) * w + c.pixelX + x] = 1;
        }
        for (int i = 0; i < b.cellCount; i++) {
            const Cell& c = b.cells[i];
            for (int y = 0; y < th; y++)
                for (int x = 0; x < tw; x++)
                    if (HexTileCovers(tw, th, x, y))
                        tile[static_cast<size_t>(c.pixelY + 1 + y) * w + c.pixelX + 1 + x] = 1;
        }

        wxBitmap bitmap(w, h, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(0, 0, 255)));
        dc.Clear();
        // DrawBorder must paint exactly the framed pixels and leave every other pixel blue.
        b.DrawBorder(dc, w, h);
        dc.SelectObject(wxNullBitmap);
        wxImage img = bitmap.ConvertToImage();
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                ASSERT_EQ(Rgb(img, x, y) != 0x0000FF, framed[static_cast<size_t>(y) * w + x] != 0)
                    << b.name << ": border pixel " << x << "," << y;

        // The tiles are drawn over the same bitmap, on top of the border just checked.
        dc.SelectObject(bitmap);
        for (int i = 0; i < b.cellCount; i++)
            dc.DrawBitmap(b.tiles[0], b.cells[i].pixelX + 1, b.cells[i].pixelY + 1, true);
        dc.SelectObject(wxNullBitmap);
        img = bitmap.ConvertToImage();
        // No background pixel lies beside a tile pixel: the rim closes all round.
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                // Only background pixels are tested; none of their four neighbours may be a tile
                // pixel.
                if (Rgb(img, x, y) != 0x0000FF)
                    continue;
                for (const auto& d : steps) {
                    const int nx = x + d[0], ny = y + d[1];
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h) {
                        ASSERT_FALSE(tile[static_cast<size_t>(ny) * w + nx])
                            << b.name << ": background at " << x << "," << y << " touches a tile";
                    }
                }
            }
        }
    }
}

}  // namespace
