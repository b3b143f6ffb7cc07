// The built-in picture strips: their headers, colours and tiles.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cell_icons.xpm"
#include "faces.xpm"
#include "option_icons.xpm"
#include "program_icon.xpm"
#include "toolbar.xpm"

namespace {

// One embedded XPM picture and what it must look like: its exact header, how many equal-width
// tiles it is cut into across, and whether one of its colours must be None.
struct Strip {
    const char* name;
    const char* const* xpm;
    size_t lines;
    const char* header;
    int tiles;
    bool transparent;
};

// Expands to the first three fields: the array's name as text, the array, and its element count.
// The count is only right when it is given the array itself, not a pointer.
#define STRIP(xpm) #xpm, xpm, sizeof(xpm) / sizeof(xpm[0])

const Strip strips[] = {
    {STRIP(toolbar_xpm), "238 17 13 1", 14, true},
    {STRIP(faces_xpm), "144 24 6 1", 6, false},
    {STRIP(cell_icons_xpm), "272 16 11 1", 17, true},
    {STRIP(option_icons_xpm), "280 14 12 1", 20, false},
    {STRIP(program_icon_xpm), "32 32 16 1", 1, false},
};

// The pixel rows of one tile.
std::vector<std::string> Tile(const Strip& s, int width, int height, int colours, int index)
{
    // Tiles lie side by side, so each is width / tiles pixels wide; for the toolbar, 238 / 14
    // gives 17.
    const int tileWidth = width / s.tiles;
    std::vector<std::string> rows;
    for (int y = 0; y < height; y++)
        rows.push_back(std::string(s.xpm[1 + colours + y] + index * tileWidth, tileWidth));
    return rows;
}

TEST(Pictures, HeadersColoursAndRowsAreWellFormed)
{
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.name);
        EXPECT_STREQ(s.xpm[0], s.header);
        int width = 0, height = 0, colours = 0, chars = 0;
        // chars must be 1, because every check below treats one character as one pixel and takes
        // line[0] as the colour key.
        ASSERT_EQ(std::sscanf(s.xpm[0], "%d %d %d %d", &width, &height, &colours, &chars), 4);
        ASSERT_EQ(chars, 1);
        ASSERT_EQ(s.lines, static_cast<size_t>(1 + colours + height));
        std::set<char> keys;
        bool none = false;
        for (int i = 1; i <= colours; i++) {
            const char* line = s.xpm[i];
            // A colour line is the key, " c " and a value, so five characters is the shortest it
            // can be.
            ASSERT_GE(std::strlen(line), 5u);
            EXPECT_TRUE(keys.insert(line[0]).second) << "colour key used twice: " << line;
            EXPECT_EQ(std::string(line + 1, 3), " c ");
            // Only a value of exactly None counts as transparent, and it must appear just in the
            // strips marked transparent.
            none = none || std::strcmp(line + 4, "None") == 0;
        }
        EXPECT_EQ(none, s.transparent);
        std::set<char> used;
        for (int y = 0; y < height; y++) {
            const std::string row = s.xpm[1 + colours + y];
            ASSERT_EQ(row.size(), static_cast<size_t>(width)) << "row " << y;
            used.insert(row.begin(), row.end());
        }
        for (char c : used)
            EXPECT_TRUE(keys.count(c)) << "pixel without a colour: " << c;
        // An uneven split would leave pixels that Tile puts in no tile.
        EXPECT_EQ(width % s.tiles, 0);
    }
}

TEST(Pictures, EveryTileIsDrawnAndDiffersFromTheOthers)
{
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.name);
        int width = 0, height = 0, colours = 0;
        std::sscanf(s.xpm[0], "%d %d %d", &width, &height, &colours);
        std::set<std::vector<std::string>> seen;
        for (int i = 0; i < s.tiles; i++) {
            const auto tile = Tile(s, width, height, colours, i);
            // Something is drawn: enough pixels differ from the ground.
            std::map<char, int> count;
            for (const std::string& row : tile)
                for (char c : row)
                    count[c]++;
            // The ground is the commonest pixel character in the tile, whichever colour that is.
            int ground = 0;
            for (const auto& entry : count)
                ground = std::max(ground, entry.second);
            // A faces tile is 144 / 6 = 24 pixels wide and 24 high, 576 pixels in all, so at least
            // 12 of them must differ from its ground.
            EXPECT_GE(width / s.tiles * height - ground, 12) << "tile " << i << " is nearly empty";
            // Tiles are compared as whole row vectors, so insert fails on an exact copy of an
            // earlier tile.
            EXPECT_TRUE(seen.insert(tile).second) << "tile " << i << " repeats another";
        }
    }
}

}  // namespace
