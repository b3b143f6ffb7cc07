/*
 * Checks SplitBitmapStrip, which cuts a strip bitmap into a given number of equal tiles along its
 * longer side and reports the tile width and height through pointers that may be null. It also
 * checks CutXpmStrip, which with bitmapsEnabled off yields the same sizes without real bitmaps.
 * Each test builds a strip from an inline XPM array, splits it, and converts tiles to wxImage to
 * check sizes, colours and mask bits at chosen pixels.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include "engine/strips.h"
#include "square_tiles.xpm"

namespace {

// A 7 x 3 strip: columns in turn red, green, blue, ...; the last pixel of
// each row transparent.
const char* const wide_xpm[] = {
    "7 3 4 1", "r c #FF0000", "g c #00FF00", "b c #0000FF", ". c None",
    "rgbrgb.", "rgbrgb.", "rgbrgb.",
};

// Seven columns into three tiles gives 7 / 3 = 2-pixel tiles, so tile 1 covers strip columns 2 and
// 3, blue then red, and column 6, the transparent one, is dropped.
TEST(SplitBitmapStrip, CutsAlongTheLongerSideAndDropsTheRemainder)
{
    wxBitmap strip(wide_xpm);
    wxBitmap tiles[3];
    int w = 0, h = 0;
    SplitBitmapStrip(tiles, 3, strip, &w, &h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(tiles[i].IsOk());
        EXPECT_EQ(tiles[i].GetWidth(), 2);
        EXPECT_EQ(tiles[i].GetHeight(), 3);
    }
    const wxImage second = tiles[1].ConvertToImage();
    EXPECT_EQ(second.GetRed(0, 0), 0);
    EXPECT_EQ(second.GetGreen(0, 0), 0);
    EXPECT_EQ(second.GetBlue(0, 0), 255);  // x = 2 of the strip
    EXPECT_EQ(second.GetRed(1, 0), 255);
}

TEST(SplitBitmapStrip, TallAndSquareStripsAreCutAlongTheHeight)
{
    // Six rows into three tiles gives 2-row tiles, so tile 1 holds rows 2 and 3, the green ones.
    const char* const tall_xpm[] = {"2 6 2 1", "r c #FF0000", "g c #00FF00", "rr", "rr", "gg", "gg", "rr", "rr"};
    wxBitmap tall(tall_xpm);
    wxBitmap tiles[4];
    int w = 0, h = 0;
    SplitBitmapStrip(tiles, 3, tall, &w, &h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(tiles[1].ConvertToImage().GetGreen(0, 0), 255);
    // A square strip is cut along its height too, so two tiles from 2 rows are 2 x 1; the height
    // pointer may be null.
    const char* const square_xpm[] = {"2 2 1 1", "r c #FF0000", "rr", "rr"};
    SplitBitmapStrip(tiles, 2, wxBitmap(square_xpm), &w, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(tiles[1].GetHeight(), 1);
}

TEST(SplitBitmapStrip, KeepsTheMask)
{
    // Two 16 x 2 tiles; the second starts with a transparent pixel.
    const char* const masked_xpm[] = {"32 2 2 1", "r c #FF0000", ". c None",
                                      "rrrrrrrrrrrrrrrr.rrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"};
    // With two 16-wide tiles, strip column 16 is column 0 of the second tile, so only that tile
    // has a transparent pixel at (0, 0).
    wxBitmap tiles[2];
    SplitBitmapStrip(tiles, 2, wxBitmap(masked_xpm), nullptr, nullptr);
    ASSERT_NE(tiles[1].GetMask(), nullptr);
    const wxImage img = tiles[1].ConvertToImage();
    ASSERT_TRUE(img.HasMask());
    EXPECT_TRUE(img.IsTransparent(0, 0));
    EXPECT_FALSE(img.IsTransparent(1, 0));
    EXPECT_FALSE(tiles[0].ConvertToImage().IsTransparent(0, 0));
}

TEST(SplitBitmapStrip, MaskedTilesWhoseRowsAreNotAMultipleOfFour)
{
    // 14 tiles of 17 x 17; in tile k the pixel (k, k) is transparent.
    std::vector<std::string> lines = {"238 17 2 1", "r c #FF0000", ". c None"};
    // Row y marks column y * 17 + y, which is pixel (y, y) of tile y; rows 14 to 16 have no mark,
    // since there are only 14 tiles.
    for (int y = 0; y < 17; y++) {
        std::string row(238, 'r');
        if (y < 14)
            row[y * 17 + y] = '.';
        lines.push_back(row);
    }
    std::vector<const char*> xpm;
    for (const std::string& line : lines)
        xpm.push_back(line.c_str());
    wxBitmap tiles[14];
    int w = 0, h = 0;
    SplitBitmapStrip(tiles, 14, wxBitmap(xpm.data()), &w, &h);
    EXPECT_EQ(w, 17);
    EXPECT_EQ(h, 17);
    // The marked pixel must be transparent, and the one below it and the far corner must not, so a
    // mask shifted by row or by tile fails.
    for (int k = 0; k < 14; k++) {
        ASSERT_TRUE(tiles[k].IsOk());
        ASSERT_NE(tiles[k].GetMask(), nullptr) << k;
        const wxImage img = tiles[k].ConvertToImage();
        EXPECT_EQ(img.GetWidth(), 17);
        EXPECT_TRUE(img.IsTransparent(k, k)) << k;
        EXPECT_FALSE(img.IsTransparent(k, k + 1)) << k;
        EXPECT_EQ(img.GetRed(16, 16), 255) << k;
    }
}

TEST(SquareTiles, HeadlessSizesMatchTheBitmaps)
{
    for (const char* const* xpm : {square_small_xpm, square_medium_xpm, square_large_xpm}) {
        wxBitmap real[6], headless[6];
        int rw = 0, rh = 0, hw = 0, hh = 0;
        SplitBitmapStrip(real, 6, wxBitmap(xpm), &rw, &rh);
        // With bitmapsEnabled off, CutXpmStrip works from the XPM text alone; it is switched back
        // on so that later tests get real bitmaps.
        bitmapsEnabled = false;
        CutXpmStrip(headless, 6, xpm, &hw, &hh);
        bitmapsEnabled = true;
        EXPECT_EQ(rw, hw);
        EXPECT_EQ(rh, hh);
        EXPECT_EQ(rw, rh);
    }
}

TEST(SquareTiles, RaisedAndFlatPixelRule)
{
    wxBitmap tiles[6];
    int n = 0;
    // Medium square tiles are 20 pixels; the checks read packed 0xRRGGBB values at corners, edges
    // and middles of tiles 0, 2 and 5.
    SplitBitmapStrip(tiles, 6, wxBitmap(square_medium_xpm), &n, nullptr);
    ASSERT_EQ(n, 20);
    const wxImage closed = tiles[0].ConvertToImage();
    auto rgb = [](const wxImage& img, int x, int y) {
        return (img.GetRed(x, y) << 16) | (img.GetGreen(x, y) << 8) | img.GetBlue(x, y);
    };
    EXPECT_EQ(rgb(closed, 0, 0), 0xFFFFFF);
    EXPECT_EQ(rgb(closed, n - 1, 0), 0xC0C0C0);
    EXPECT_EQ(rgb(closed, n - 1, 5), 0x808080);
    EXPECT_EQ(rgb(closed, 0, n - 1), 0xC0C0C0);
    EXPECT_EQ(rgb(closed, 5, 5), 0xC0C0C0);
    const wxImage red = tiles[2].ConvertToImage();
    EXPECT_EQ(rgb(red, 5, 0), 0x808080);
    EXPECT_EQ(rgb(red, 0, 5), 0x808080);
    EXPECT_EQ(rgb(red, n - 1, n - 1), 0xFF0000);
    EXPECT_EQ(rgb(tiles[5].ConvertToImage(), 5, 5), 0xC0C000);
}

}  // namespace
