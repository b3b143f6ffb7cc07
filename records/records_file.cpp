#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/board.h"
#include "engine/paths.h"
#include "engine/services.h"
#include "records/records_store.h"

// The records file: little-endian fields one after another, no header. The
// three standard levels of six blocks each, then one section per saved layout
// (its size and six blocks), newest first.

namespace {

const char* const RecordsCaption = "Records";

// Largest side of a saved layout that a file may hold.
constexpr int MaxLayoutSide = 1000;

class Writer {
public:
    std::vector<uint8_t> bytes;

    void Int32(int32_t v) { Unsigned(static_cast<uint32_t>(v), 4); }
    void Uint32(uint32_t v) { Unsigned(v, 4); }
    void Int64(int64_t v) { Unsigned(static_cast<uint64_t>(v), 8); }
    void Double(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Unsigned(bits, 8);
    }

private:
    void Unsigned(uint64_t v, int count)
    {
        for (int i = 0; i < count; i++)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

class Reader {
public:
    explicit Reader(std::FILE* file) : file_(file) {}

    // Whether the stream is at its end; a failing stream counts as ended.
    bool AtEnd()
    {
        const int c = std::fgetc(file_);
        if (c == EOF)
            return true;
        std::ungetc(c, file_);
        return false;
    }
    bool Int32(int32_t& v)
    {
        uint64_t u;
        if (!Unsigned(u, 4))
            return false;
        v = static_cast<int32_t>(static_cast<uint32_t>(u));
        return true;
    }
    bool Uint32(uint32_t& v)
    {
        uint64_t u;
        if (!Unsigned(u, 4))
            return false;
        v = static_cast<uint32_t>(u);
        return true;
    }
    bool Int64(int64_t& v)
    {
        uint64_t u;
        if (!Unsigned(u, 8))
            return false;
        v = static_cast<int64_t>(u);
        return true;
    }
    // A finite sum that no play makes negative.
    bool Sum(double& v)
    {
        uint64_t u;
        if (!Unsigned(u, 8))
            return false;
        std::memcpy(&v, &u, sizeof v);
        return std::isfinite(v) && v >= 0;
    }

private:
    bool Unsigned(uint64_t& v, int count)
    {
        uint8_t b[8];
        if (std::fread(b, 1, count, file_) != static_cast<size_t>(count))
            return false;
        v = 0;
        for (int i = count - 1; i >= 0; i--)
            v = v << 8 | b[i];
        return true;
    }

    std::FILE* file_;
};

void WriteRecord(Writer& w, const GameRecord& r)
{
    w.Int32(r.timeMs);
    w.Int32(r.start);
    w.Int32(r.finish);
    w.Uint32(r.flags);
    w.Int32(r.threeBV);
    w.Int32(0);  // reserved
    w.Int64(r.date);
}

// An entry as play writes it: the time table never holds a game of 1000 s
// or more, the 3BV/s table may.
bool ReadRecord(Reader& r, GameRecord& e, int32_t maxTime)
{
    int32_t reserved;
    return r.Int32(e.timeMs) && e.timeMs >= 1 && e.timeMs <= maxTime && r.Int32(e.start) && e.start >= 0 &&
           e.start <= 3 && r.Int32(e.finish) && e.finish >= 0 && e.finish <= 3 && r.Uint32(e.flags) &&
           (e.flags & ~RecordKnownFlags) == 0 && (e.flags & RecordCounterMask) != 3 && r.Int32(e.threeBV) &&
           e.threeBV >= 0 && r.Int32(reserved) && r.Int64(e.date);
}

void WriteStats(Writer& w, const GameStats& s)
{
    w.Int32(s.played);
    if (s.played == 0)
        return;
    w.Int32(s.totalThreeBV);
    w.Double(s.ratingSum);
    w.Int32(s.streak);
    w.Int32(s.longestLosing);
    w.Int32(s.won);
    if (s.won == 0)
        return;
    w.Int32(s.oneClickWonders);
    w.Double(s.timeSum);
    w.Double(s.speedSum);
    w.Double(s.rateSum);
    w.Double(s.threeBVSum);
    w.Double(s.wonRatingSum);
    w.Int32(s.longestWinning);
    w.Int64(s.firstWinDate);
    const int n = s.won < RecordTableSize ? s.won : RecordTableSize;
    for (int i = 0; i < n; i++)
        WriteRecord(w, s.bestTimes[i]);
    for (int i = 0; i < n; i++)
        WriteRecord(w, s.bestRates[i]);
}

// Reads one block into s in place; false at a short read or a value that
// play cannot make.
bool ReadStats(Reader& r, GameStats& s)
{
    if (!r.Int32(s.played) || s.played < 0)
        return false;
    if (s.played == 0)
        return true;
    if (!r.Int32(s.totalThreeBV) || s.totalThreeBV < 0 || !r.Sum(s.ratingSum) || !r.Int32(s.streak) ||
        !r.Int32(s.longestLosing) || s.longestLosing > 0 || s.longestLosing < -s.played || !r.Int32(s.won) ||
        s.won < 0 || s.won > s.played || s.streak < -s.played || s.streak > s.won)
        return false;
    if (s.won == 0)
        return true;
    if (!r.Int32(s.oneClickWonders) || s.oneClickWonders < 0 || !r.Sum(s.timeSum) || !r.Sum(s.speedSum) ||
        !r.Sum(s.rateSum) || !r.Sum(s.threeBVSum) || !r.Sum(s.wonRatingSum) || !r.Int32(s.longestWinning) ||
        s.longestWinning < 0 || s.longestWinning > s.won || !r.Int64(s.firstWinDate))
        return false;
    const int n = s.won < RecordTableSize ? s.won : RecordTableSize;
    for (int i = 0; i < n; i++)
        if (!ReadRecord(r, s.bestTimes[i], EmptyRecordTime))
            return false;
    for (int i = 0; i < n; i++)
        if (!ReadRecord(r, s.bestRates[i], INT32_MAX))
            return false;
    return true;
}

void WriteLevelStats(Writer& w, const GameStats* blocks)
{
    for (int k = 0; k < CombinationCount; k++)
        WriteStats(w, blocks[k]);
}

bool ReadLevelStats(Reader& r, GameStats* blocks)
{
    for (int k = 0; k < CombinationCount; k++)
        if (!ReadStats(r, blocks[k]))
            return false;
    return true;
}

// Whether a stored layout size can be played on the board at all, whatever
// the screen: sides from the style's least up to MaxLayoutSide, and mines
// within the most generous limit of any rules.
bool PlayableSize(const Board* board, const LevelSize& size)
{
    const int minWidth = board && board->minWidth > 0 ? board->minWidth : 1;
    const int minHeight = board && board->minHeight > 0 ? board->minHeight : 1;
    if (size.width < minWidth || size.width > MaxLayoutSide || size.height < minHeight ||
        size.height > MaxLayoutSide || size.mines < 1)
        return false;
    if (!board)
        return true;
    const int cells = board->CellCount(size);
    int limit = cells / 2;
    if (cells - board->FullNeighbourhood() > limit)
        limit = cells - board->FullNeighbourhood();
    if (board->InteriorCount(size) > limit)
        limit = board->InteriorCount(size);
    return size.mines <= limit;
}

// The board whose store this is, while it loads (the current one), or none.
Board* LoadingBoard(const RecordsStore* store)
{
    return currentBoard && &currentBoard->records == store ? currentBoard : nullptr;
}

// A free name beside path for a damaged file: path.damaged, path.damaged-2, ...
std::string DamagedName(const std::string& path)
{
    struct stat st;
    std::string name = path + ".damaged";
    for (int i = 2; lstat(name.c_str(), &st) == 0 && i < 1000; i++)
        name = path + ".damaged-" + std::to_string(i);
    return name;
}

std::string Plural(int n, const char* thing)
{
    return StrFormat("%d %s%s", n, thing, n == 1 ? "" : "s");
}

// "a", "a and b", "a, b and c".
std::string ListText(const std::vector<std::string>& items)
{
    std::string text;
    for (size_t i = 0; i < items.size(); i++)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

// What a damaged file gave, for the message: the blocks of the three levels
// before the damage in file order, or all three levels and some layouts.
std::string KeptBeforeBlock(int block)
{
    if (block == 0)
        return "Nothing could be read from it.";
    const int wholeLevels = block / CombinationCount, more = block % CombinationCount;
    std::vector<std::string> levelNames, blockNames;
    for (int level = 0; level < wholeLevels; level++)
        levelNames.push_back(LevelName(LevelBeginner + level, {}));
    for (int k = 0; k < more; k++)
        blockNames.push_back(combinationNames[k]);
    std::string kept = "Kept: ";
    if (wholeLevels > 0)
        kept += ListText(levelNames) + " records" + (more > 0 ? "; " : "");
    if (more > 0)
        kept += LevelName(LevelBeginner + wholeLevels, {}) + " records for " + ListText(blockNames);
    return kept + ".\nDropped: everything from the damage on, saved layouts included.";
}

std::string KeptLayouts(int layouts, int repeated, bool damaged)
{
    std::string text = "Kept: the Beginner, Intermediate and Expert records and " + Plural(layouts, "saved layout") +
                       ".\nDropped: ";
    if (repeated > 0)
        text += Plural(repeated, "layout section") + " repeating a level or another layout";
    if (repeated > 0 && damaged)
        text += ", and ";
    if (damaged)
        text += "everything from the damage on";
    return text + ".";
}

}  // namespace

std::vector<uint8_t> RecordsStore::Serialize() const
{
    Writer w;
    for (const auto& level : levels)
        WriteLevelStats(w, level);
    for (const CustomLevelRecords* node = customHead.get(); node; node = node->next.get()) {
        w.Int32(node->size.width);
        w.Int32(node->size.height);
        w.Int32(node->size.mines);
        WriteLevelStats(w, node->stats);
    }
    return std::move(w.bytes);
}

bool RecordsStore::Save(const std::string& path) const
{
    if (keepOldFile)
        return false;
    const std::vector<uint8_t> bytes = Serialize();
    if (ReplaceFile(path, bytes.data(), bytes.size()))
        return true;
    // A failed save leaves the old file (through its links) as it was.
    const std::string reason = ErrorText(errno);
    struct stat st;
    const bool hadFile = stat(path.c_str(), &st) == 0;
    ShowMessage(RecordsCaption, StrFormat("The records could not be saved to %s: %s.%s", path.c_str(), reason.c_str(),
                                          hadFile ? "\nThe old records file was kept." : ""));
    return false;
}

LoadResult RecordsStore::Read(std::FILE* file, std::string* kept)
{
    std::string ignored;
    if (!kept)
        kept = &ignored;
    Reader r(file);
    // Each block of the three levels is kept once it is read whole.
    for (int block = 0; block < 3 * CombinationCount; block++) {
        GameStats& stats = levels[block / CombinationCount][block % CombinationCount];
        GameStats read = stats;
        if (!ReadStats(r, read)) {
            *kept = KeptBeforeBlock(block);
            return LoadResult::Damaged;
        }
        stats = read;
    }
    // Saved layouts join the list of the board being loaded, which owns this store.
    Board* board = LoadingBoard(this);
    int layouts = 0, repeated = 0;
    while (!r.AtEnd()) {
        // Sections past what a board keeps are dropped as damage: the
        // file is set aside whole.
        if (layouts + repeated >= MaxLayouts) {
            *kept = KeptLayouts(layouts, repeated, true);
            return LoadResult::Damaged;
        }
        LevelSize size;
        GameStats scratch[CombinationCount];
        if (!r.Int32(size.width) || !r.Int32(size.height) || !r.Int32(size.mines) || !PlayableSize(board, size) ||
            !ReadLevelStats(r, scratch)) {
            *kept = KeptLayouts(layouts, repeated, true);
            return LoadResult::Damaged;
        }
        // A standard size or a second section of one layout: its blocks are
        // dropped, never filed under another layout.
        if (!board || AddLayout(board->layoutNames, size) == -1) {
            repeated++;
            continue;
        }
        std::copy(scratch, scratch + CombinationCount, customHead->stats);
        layouts++;
    }
    if (repeated == 0)
        return LoadResult::Read;
    *kept = KeptLayouts(layouts, repeated, false);
    return LoadResult::Damaged;
}

LoadResult RecordsStore::Load(const std::string& path, bool cleanUp)
{
    std::string file = path;
    std::FILE* stream = nullptr;
    int error = ELOOP;
    if (FollowLinks(file)) {
        if (cleanUp)
            RemoveStaleTemporaryFiles(file);
        // Never a FIFO, device or directory: those are left alone.
        const int fd = OpenFileForReading(file);
        error = errno;
        if (fd < 0 && (error == ENOENT || error == ENOTDIR))
            return LoadResult::NoFile;
        struct stat st;
        if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size == 0) {
            ::close(fd);
            return LoadResult::NoFile;
        }
        if (fd >= 0 && !(stream = fdopen(fd, "rb"))) {
            error = errno;
            ::close(fd);
        }
    }
    if (!stream) {
        // A file that is there but cannot be read is never written over.
        keepOldFile = true;
        const Board* board = LoadingBoard(this);
        ShowMessage(RecordsCaption, StrFormat("The records file %s could not be read: %s.\nIt was left as it is, "
                                              "and the %srecords of this session will not be saved.",
                                              path.c_str(), ErrorText(error).c_str(),
                                              board ? (board->name + " ").c_str() : ""));
        return LoadResult::Unreadable;
    }
    std::string kept;
    const LoadResult result = Read(stream, &kept);
    std::fclose(stream);
    if (result != LoadResult::Damaged)
        return result;
    const std::string aside = DamagedName(file);
    if (std::rename(file.c_str(), aside.c_str()) == 0)
        ShowMessage(RecordsCaption, StrFormat("The records file %s is damaged.\n%s\nThe file was renamed %s.",
                                              path.c_str(), kept.c_str(), aside.c_str()));
    else
        ShowMessage(RecordsCaption, StrFormat("The records file %s is damaged.\n%s\nThe file could not be renamed: %s.",
                                              path.c_str(), kept.c_str(), std::strerror(errno)));
    return result;
}

void LoadBoardRecords(Board& board, bool cleanUp)
{
    board.records.Load(board.recordsPath, cleanUp);
}

void SaveBoardRecords(Board& board)
{
    board.records.Save(board.recordsPath);
}
