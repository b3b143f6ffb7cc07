/*
 * Exercises how a board reads and writes its settings through wxFileConfig: the level and
 * tile-size keys, the stored Custom and Random sizes and their clamping, the fitting of the level
 * in play to the area in maxBoardWidth and maxBoardHeight, and the numbering of screenshot file
 * names. The fixture points XDG_DATA_HOME at a fresh temporary directory, so UserDataDir and the
 * records path land there. It catches messages through showMessageHook and keeps its config file
 * in the same directory. Most tests write keys, load them into a new board, then check the board's
 * fields and what SaveSettings writes back.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "engine/hexagon_board.h"
#include "engine/paths.h"
#include "engine/square_board.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

class BoardSettingsTest : public BoardFixture<SquareBoard> {
protected:
    void SetUp() override
    {
        BoardFixture<SquareBoard>::SetUp();
        // mkdtemp rewrites the six X's in place, so the pattern must be a writable array, not a
        // string literal.
        char pattern[] = "/tmp/zandrel-settings-XXXXXX";
        dir = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        // The records path below and the screenshot names both go into this directory, so it must
        // exist first.
        MakeDirectories(UserDataDir());
        // The board was made before the data directory moved here.
        board->recordsPath = UserDataDir() + "/kelb" + board->shortName + ".tym";
        savedHook = showMessageHook;
        // showMessageHook is a plain function pointer, so the lambda cannot capture the fixture;
        // it appends "caption|text" to the static messages instead.
        showMessageHook = [](const std::string& caption, const std::string& text) {
            messages.push_back(caption + "|" + text);
        };
        messages.clear();
        // Empty application and vendor names with a local file in the temporary directory keep
        // this config's reads and writes within that directory.
        config = std::make_unique<wxFileConfig>("", "", dir + "/test.conf", "", wxCONFIG_USE_LOCAL_FILE);
    }
    void TearDown() override
    {
        showMessageHook = savedHook;
        // The config is destroyed before the directory is removed, since a wxFileConfig writes its
        // file back when destroyed.
        config.reset();
        fs::remove_all(dir);
        BoardFixture<SquareBoard>::TearDown();
    }
    void Touch(const std::string& name) { std::ofstream(UserDataDir() + "/" + name) << "x"; }
    // Only the file name of the next screenshot path is compared; the directory part is the
    // temporary one.
    std::string Shot() { return fs::path(board->ScreenshotName()).filename().string(); }

    std::string dir;
    std::unique_ptr<wxFileConfig> config;
    void (*savedHook)(const std::string&, const std::string&) = nullptr;
    static std::vector<std::string> messages;
};

std::vector<std::string> BoardSettingsTest::messages;

TEST_F(BoardSettingsTest, FirstRunIsBeginnerAtMedium)
{
    // With an empty config every key takes its default: Beginner, tile size 1 and 81 cells, and
    // the loaded board becomes currentBoard.
    board->LoadSettings(*config);
    EXPECT_EQ(board->levelId, LevelBeginner);
    EXPECT_EQ(board->tileSizeIndex, 1);
    EXPECT_EQ(board->currentSize, board->beginnerSize);
    EXPECT_EQ(board->cellCount, 81);
    EXPECT_EQ(currentBoard, board.get());
}

TEST_F(BoardSettingsTest, StoredValuesRoundTrip)
{
    board->customSize = {20, 12, 44};
    board->randomSize = {10, 8, 16};
    // Level 5 is the Random level, so the stored Random size is the one in play after loading.
    board->SelectLevel(5, true);
    board->SetTileSize(2);
    board->SaveSettings(*config);
    EXPECT_EQ(config->ReadLong("Squares/Random.Mines", 0), 16);

    SquareBoard fresh;
    fresh.LoadSettings(*config);
    EXPECT_EQ(fresh.levelId, 5);
    // The stored Random size is used as it is: no new size is drawn.
    EXPECT_EQ(fresh.currentSize, (LevelSize{10, 8, 16}));
    EXPECT_EQ(fresh.customSize, (LevelSize{20, 12, 44}));
    EXPECT_EQ(fresh.tileSizeIndex, 2);
    // LoadSettings made fresh the current board, so currentBoard is pointed back at the fixture's
    // board before fresh is destroyed; the other tests that load a local board end the same way.
    currentBoard = board.get();
}

TEST_F(BoardSettingsTest, OutOfRangeLevelAndSize)
{
    struct Case {
        long level, size;
        int wantLevel, wantSize;
    } cases[] = {{0, 1, 11, 1}, {15, 0, 11, 0}, {13, 7, 13, 1}, {12, -1, 12, 1}, {13, 2, 13, 2}};
    for (const Case& c : cases) {
        config->Write("Squares/Level", c.level);
        config->Write("Squares/Size", c.size);
        SquareBoard fresh;
        fresh.LoadSettings(*config);
        EXPECT_EQ(fresh.levelId, c.wantLevel) << c.level;
        EXPECT_EQ(fresh.tileSizeIndex, c.wantSize) << c.size;
        EXPECT_GT(fresh.cellCount, 0);
    }
    currentBoard = board.get();
}

TEST_F(BoardSettingsTest, SizesOutOfRangeAreReadAndWrittenInRange)
{
    // The stored sizes are kept within the limits of Small tiles on the
    // largest screen, 5..480 by 5..270, whatever the area and tiles in use.
    // Rows of one board's keys, as a hand-edited file may hold them.
    struct Case {
        const char* what;
        long level;
        const char* keys[6];  // Custom.Width, .Height, .Mines, Random.Width, .Height, .Mines
        LevelSize custom, random;
        int wantLevel, wantSize;
        LevelSize inPlay;
    } cases[] = {
        {"far out of range",
         LevelBeginner,
         {"100000", "-3", "2147483647", "99999999999", "12", "-1"},
         {480, 5, 1200},
         {480, 12, 1},
         LevelBeginner,
         1,
         {9, 9, 10}},
        {"at the ends of 64 bits, and a Level past 32",
         4294967309L,
         {"-9223372036854775808", "9223372036854775807", "0", "4", "4294967306", "-2147483648"},
         {5, 270, 1},
         {5, 270, 1},
         LevelBeginner,
         1,
         {9, 9, 10}},
        // Custom in play falls back to Small tiles (75 x 50) and is cut
        // down there; the stored size stays.
        {"Custom in play",
         LevelCustom,
         {"1000", "41", "5000", "30", "16", "99"},
         {480, 41, 5000},
         {30, 16, 99},
         LevelCustom,
         0,
         {75, 41, 1537}},
    };
    const char* keys[6] = {"Custom.Width", "Custom.Height", "Custom.Mines",
                           "Random.Width", "Random.Height", "Random.Mines"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The keys are built as text, as a hand-edited file holds them, so values past 32 bits
        // reach LoadSettings unchanged. Level 4294967309 is 2^32 + 13: it must not wrap to 13 but
        // fall back to Beginner. In the first case Custom width 100000 becomes 480, height -3
        // becomes 5, and Random mines -1 becomes 1. No Size key is written, so the tile size is
        // the default 1.
        std::string text = "[Squares]\nLevel=" + std::to_string(c.level) + "\n";
        for (int k = 0; k < 6; k++)
            text += std::string(keys[k]) + "=" + c.keys[k] + "\n";
        // wxFileConfig parses the stream as if it were read from a file.
        wxStringInputStream in(wxString::FromUTF8(text));
        wxFileConfig stored(in);
        SquareBoard fresh;
        fresh.LoadSettings(stored);
        EXPECT_EQ(fresh.levelId, c.wantLevel);
        EXPECT_EQ(fresh.tileSizeIndex, c.wantSize);
        EXPECT_EQ(fresh.customSize, c.custom);
        EXPECT_EQ(fresh.randomSize, c.random);
        EXPECT_EQ(fresh.currentSize, c.inPlay);
        // What is written is what was read into the board.
        wxFileConfig written("", "", "", "", wxCONFIG_USE_LOCAL_FILE);
        fresh.SaveSettings(written, false);
        // Keys 0 to 2 are checked against the expected Custom size and 3 to 5 against Random; the
        // member pointer picks width, height or mines by k % 3, matching the key order. The
        // default -12345 makes a missing key fail.
        const LevelSize* sizes[6] = {&c.custom, &c.custom, &c.custom, &c.random, &c.random, &c.random};
        for (int k = 0; k < 6; k++) {
            const int32_t LevelSize::*field = k % 3 == 0 ? &LevelSize::width : k % 3 == 1 ? &LevelSize::height
                                                                                            : &LevelSize::mines;
            EXPECT_EQ(written.ReadLong(wxString("Squares/") + keys[k], -12345), sizes[k]->*field) << keys[k];
        }
    }
    currentBoard = board.get();
}

TEST_F(BoardSettingsTest, ASmallScreenTakesNeitherTheStoredSizesNorTheLevel)
{
    // A session started and closed on a board area too small for what was
    // stored: the size in play is fitted, and what is saved is as stored.
    struct Case {
        const char* what;
        int style;
        long level, size;
        int areaWidth, areaHeight;
        LevelSize custom, random;
        bool cut;  // the level in play is cut down to a custom size
    } cases[] = {
        {"Squares, Expert on 1024 x 768", StyleSquares, LevelExpert, 1, 1000, 604, {70, 45, 600}, {66, 44, 726}, false},
        {"Squares, Custom on 400 x 300", StyleSquares, LevelCustom, 1, 376, 136, {40, 30, 200}, {10, 8, 16}, true},
        {"Hexagonal, Intermediate with Large cells on 800 x 600", StyleHexagonal, LevelIntermediate, 2, 776, 436,
         {30, 20, 100}, {12, 9, 63}, false},
        {"Squares, Expert with Large cells on 100 x 80", StyleSquares, LevelExpert, 2, 100, 80, {70, 45, 600},
         {66, 44, 726}, true},
        {"Hexagons, Random on 400 x 300", StyleHexagons, 5, 0, 376, 136, {20, 12, 44}, {60, 40, 480}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Board> fresh;
        // The style picks the board class, and with it the key group and the board's own Expert
        // and Intermediate sizes.
        if (c.style == StyleSquares)
            fresh = std::make_unique<SquareBoard>();
        else if (c.style == StyleHexagons)
            fresh = std::make_unique<HexagonBoard>();
        else
            fresh = std::make_unique<HexagonalBoard>();
        const wxString group = fresh->name + "/";
        wxFileConfig stored("", "", "", "", wxCONFIG_USE_LOCAL_FILE);
        stored.Write(group + "Level", c.level);
        stored.Write(group + "Size", c.size);
        const std::pair<const char*, int> keys[] = {
            {"Custom.Width", c.custom.width}, {"Custom.Height", c.custom.height}, {"Custom.Mines", c.custom.mines},
            {"Random.Width", c.random.width}, {"Random.Height", c.random.height}, {"Random.Mines", c.random.mines}};
        for (const auto& [key, value] : keys)
            stored.Write(group + key, static_cast<long>(value));
        // The area is set before loading, so LoadSettings fits the level in play to it.
        maxBoardWidth = c.areaWidth;
        maxBoardHeight = c.areaHeight;
        fresh->LoadSettings(stored);

        // The size the stored level stands for: Custom and Random take the stored sizes, Expert
        // and Intermediate the board's own; level 5, Random, takes the last branch.
        const LevelSize chosen = c.level == LevelCustom       ? c.custom
                                 : c.level == LevelExpert       ? fresh->expertSize
                                 : c.level == LevelIntermediate ? fresh->intermediateSize
                                                                : c.random;
        LevelSize inPlay = fresh->currentSize;
        EXPECT_TRUE(fresh->FitsLimits(inPlay));
        // A level that does not fit is cut down and reported as LevelCustom, while one that fits
        // is played as chosen; either way the stored Custom and Random sizes stay as read.
        EXPECT_EQ(fresh->currentSize == chosen, !c.cut);
        EXPECT_EQ(fresh->levelId, c.cut ? static_cast<long>(LevelCustom) : c.level);
        EXPECT_EQ(fresh->customSize, c.custom);
        EXPECT_EQ(fresh->randomSize, c.random);

        wxFileConfig written("", "", "", "", wxCONFIG_USE_LOCAL_FILE);
        fresh->SaveSettings(written, false);
        // What is saved is the stored Level and Size, not the cut-down level in play.
        EXPECT_EQ(written.ReadLong(group + "Level", -1), c.level);
        EXPECT_EQ(written.ReadLong(group + "Size", -1), c.size);
        for (const auto& [key, value] : keys)
            EXPECT_EQ(written.ReadLong(group + key, -1), value) << key;
    }
    currentBoard = board.get();
}

TEST_F(BoardSettingsTest, ACustomSizeCutByASmallScreenAtStartUpComesBackWhole)
{
    const LevelSize chosen{40, 30, 200};
    config->Write("Squares/Level", static_cast<long>(LevelCustom));
    config->Write("Squares/Size", 0L);
    config->Write("Squares/Custom.Width", static_cast<long>(chosen.width));
    config->Write("Squares/Custom.Height", static_cast<long>(chosen.height));
    config->Write("Squares/Custom.Mines", static_cast<long>(chosen.mines));
    // A 300 x 200 area is too small for 40 x 30, so the width in play is cut.
    maxBoardWidth = 300;
    maxBoardHeight = 200;
    board->LoadSettings(*config);
    ASSERT_LT(board->currentSize.width, chosen.width);
    // The screen grows back within the session.
    maxBoardWidth = 1200;
    maxBoardHeight = 800;
    // With the larger area, RefitTiles brings back the whole stored Custom size rather than the
    // cut one, and the level stays Custom.
    board->RefitTiles();
    EXPECT_EQ(board->levelId, LevelCustom);
    EXPECT_EQ(board->currentSize, chosen);
    EXPECT_EQ(board->customSize, chosen);
    wxFileConfig written("", "", "", "", wxCONFIG_USE_LOCAL_FILE);
    board->SaveSettings(written, false);
    EXPECT_EQ(written.ReadLong("Squares/Custom.Width", -1), chosen.width);
    EXPECT_EQ(written.ReadLong("Squares/Custom.Height", -1), chosen.height);
    EXPECT_EQ(written.ReadLong("Squares/Custom.Mines", -1), chosen.mines);
}

TEST_F(BoardSettingsTest, LargeTilesFallBackOnASmallScreen)
{
    // Only the width is limited here; Level 13 is read as LevelExpert, and the stored Size 2 gives
    // way to 1.
    maxBoardWidth = 700;
    config->Write("Squares/Level", 13L);
    config->Write("Squares/Size", 2L);
    board->LoadSettings(*config);
    EXPECT_EQ(board->levelId, LevelExpert);
    EXPECT_EQ(board->tileSizeIndex, 1);  // 30 x 24 = 720 > 700, 30 x 20 = 600 fits
}

TEST_F(BoardSettingsTest, ScreenshotNumbers)
{
    board->LoadSettings(*config);
    // Names hold width, height and mines in two, two and three digits, then a two-digit number;
    // with no screenshots yet the number is 01.
    EXPECT_EQ(Shot(), "sqr-09x09x010-01.bmp");
    Touch("sqr-09x09x010-01.bmp");
    Touch("sqr-09x09x010-02.bmp");
    Touch("sqr-09x09x010-07.bmp");
    Touch("sqr-09x09x010-xy.bmp");  // not a number: ignored
    Touch("sqr-16x16x040-30.bmp");  // another size: numbered apart
    fs::create_directory(UserDataDir() + "/sqr-09x09x010-50.bmp");  // not a file
    // The next number is one past the highest taken, 07; the non-number, the other size and the
    // directory numbered 50 are all skipped.
    EXPECT_EQ(Shot(), "sqr-09x09x010-08.bmp");
    Touch("sqr-09x09x010-99.bmp");
    EXPECT_EQ(Shot(), "sqr-09x09x010-03.bmp");  // past 99: the smallest free number
    // No warning is shown while a free number is found.
    EXPECT_TRUE(messages.empty());
}

TEST_F(BoardSettingsTest, ScreenshotNumbersAllTaken)
{
    board->LoadSettings(*config);
    char name[64];
    for (int n = 1; n <= 99; n++) {
        std::snprintf(name, sizeof name, "sqr-09x09x010-%02d.bmp", n);
        Touch(name);
    }
    // With 01 to 99 all taken, 00 is used and a warning names it; once 00 exists too, it is
    // overwritten with a second warning.
    EXPECT_EQ(Shot(), "sqr-09x09x010-00.bmp");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Warning|Too many bitmaps: using\nsqr-09x09x010-00.bmp");
    Touch("sqr-09x09x010-00.bmp");
    EXPECT_EQ(Shot(), "sqr-09x09x010-00.bmp");
    EXPECT_EQ(messages.back(), "Warning|Too many bitmaps: overwriting\nsqr-09x09x010-00.bmp");
}

}  // namespace
