#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

#include <wx/config.h>

#include "engine/board.h"
#include "engine/paths.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "records/records_store.h"

namespace {

// Reads an integer key into a field; a missing or unreadable key leaves it.
// A value past 32 bits stops at the nearer end; the board's limits then
// bring it into range.
void ReadInto(wxConfigBase& config, const char* key, int32_t& field)
{
    long value = 0;
    if (config.Read(key, &value))
        field = static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// Whether a file name matches a pattern in which each '?' stands for any one character.
bool Matches(const std::string& name, const std::string& pattern)
{
    if (name.size() != pattern.size())
        return false;
    for (size_t i = 0; i < name.size(); i++)
        if (pattern[i] != '?' && pattern[i] != name[i])
            return false;
    return true;
}

// The files (not directories) of a directory whose names match a pattern.
std::vector<std::string> MatchingFiles(const std::string& dir, const std::string& pattern)
{
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return out;
    while (const dirent* entry = readdir(d)) {
        const std::string name = entry->d_name;
        if (!Matches(name, pattern))
            continue;
        struct stat st;
        if (stat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            out.push_back(name);
    }
    closedir(d);
    return out;
}

// Brings the stored Custom and Random sizes within the limits of Small tiles
// on the largest screen there is. The sizes are the player's: this screen
// fits only the size in play, and a smaller one never cuts them for good.
void KeepStoredSizesInRange(Board& board)
{
    constexpr int largestScreenWidth = 7680;
    constexpr int largestScreenHeight = 4320;
    const int areaWidth = maxBoardWidth;
    const int areaHeight = maxBoardHeight;
    maxBoardWidth = largestScreenWidth;
    maxBoardHeight = largestScreenHeight;
    board.SetTiles(board.TileStrip(0));
    for (LevelSize* stored : {&board.customSize, &board.randomSize}) {
        board.FitsLimits(*stored);
        board.ClampMines(*stored);
    }
    maxBoardWidth = areaWidth;
    maxBoardHeight = areaHeight;
}

}  // namespace

void Board::LoadSettings(wxConfigBase& config, bool cleanUp)
{
    config.SetPath(name);
    const long level = config.ReadLong("Level", LevelBeginner);
    levelId = level >= LevelRandomFirst && level <= LevelCustom ? static_cast<int32_t>(level) : LevelBeginner;
    long size = config.ReadLong("Size", 1);
    ReadInto(config, "Custom.Width", customSize.width);
    ReadInto(config, "Custom.Height", customSize.height);
    ReadInto(config, "Custom.Mines", customSize.mines);
    ReadInto(config, "Random.Width", randomSize.width);
    ReadInto(config, "Random.Height", randomSize.height);
    ReadInto(config, "Random.Mines", randomSize.mines);
    config.SetPath("..");
    KeepStoredSizesInRange(*this);
    currentBoard = this;
    LoadBoardRecords(*this, cleanUp);
    SelectLevel(levelId, true);
    // A stored tile size the board does not have starts at Medium.
    if (size < 0 || size > 2)
        size = 1;
    SetTileSize(static_cast<int>(size));
    // A width limit that follows the height is again that of the size in play.
    LevelSize inPlay = currentSize;
    FitsLimits(inPlay);
}

void Board::SaveSettings(wxConfigBase& config, bool withRecords)
{
    config.SetPath(name);
    // The player's choice, not what a smaller screen made of it for now.
    config.Write("Level", static_cast<long>(chosenLevel >= 0 ? chosenLevel : levelId));
    config.Write("Size", static_cast<long>(chosenTileSize >= 0 ? chosenTileSize : tileSizeIndex));
    config.Write("Custom.Width", static_cast<long>(customSize.width));
    config.Write("Custom.Height", static_cast<long>(customSize.height));
    config.Write("Custom.Mines", static_cast<long>(customSize.mines));
    config.Write("Random.Width", static_cast<long>(randomSize.width));
    config.Write("Random.Height", static_cast<long>(randomSize.height));
    config.Write("Random.Mines", static_cast<long>(randomSize.mines));
    config.SetPath("..");
    if (withRecords)
        SaveBoardRecords(*this);
}

std::string Board::ScreenshotName() const
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s-%02dx%02dx%03d-??.bmp", shortName.c_str(), currentSize.width,
                  currentSize.height, currentSize.mines);
    std::string fileName = buffer;
    const std::string dir = UserDataDir();

    int highest = 0;
    const std::vector<std::string> files = MatchingFiles(dir, fileName);
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        // The two characters in place of "??", six from the end: "NN.bmp".
        const std::string digits = it->substr(it->size() - 6, 2);
        if (digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9')
            continue;
        const int number = (digits[0] - '0') * 10 + (digits[1] - '0');
        if (number > highest)
            highest = number;
    }

    // A name that is there in any form (a FIFO, a directory, a link to
    // nothing) is passed over: the picture always goes to a name of its own.
    const size_t marks = fileName.find("??");
    const auto nameOf = [&](int n) {
        std::snprintf(buffer, sizeof buffer, "%02d", n);
        return std::string(fileName).replace(marks, 2, buffer);
    };
    const auto there = [&](int n) {
        struct stat st;
        return lstat((dir + "/" + nameOf(n)).c_str(), &st) == 0;
    };
    int number = files.empty() ? 1 : highest + 1;
    while (number <= 99 && there(number))
        number++;
    if (number > 99) {
        number = 0;
        for (int n = 1; n <= 99 && number == 0; n++)
            if (!there(n))
                number = n;
    }
    if (number == 0) {
        fileName = nameOf(0);
        ShowMessage("Warning", std::string("Too many bitmaps: ") + (there(0) ? "overwriting" : "using") +
                                   "\n" + fileName);
    } else {
        fileName = nameOf(number);
    }
    return dir + "/" + fileName;
}
