#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/cell.h"
#include "records/texts.h"

class Board;

// A game time that marks an empty record entry (1000 s).
constexpr int32_t EmptyRecordTime = 1000000;
// Entries in each of the two top-ten tables.
constexpr int RecordTableSize = 10;
// Option combinations with statistics of their own.
constexpr int CombinationCount = 6;

// Names of the option combinations, by index.
extern const char* const combinationNames[CombinationCount];

// One entry of a top-ten table.
struct GameRecord {
    int32_t timeMs = EmptyRecordTime;  // EmptyRecordTime and no 3BV: no game
    int32_t start = 0;                 // optStart when written
    int32_t finish = 0;                // optFinish when written
    uint32_t flags = 0;                // RecordFlag bits
    int32_t threeBV = 0;
    DateValue date = 0;

    void Reset() { *this = GameRecord(); }
    // A win of exactly 1000 s may stand in the 3BV/s table: only an entry
    // without 3BV is empty.
    bool IsEmpty() const { return timeMs == EmptyRecordTime && threeBV == 0; }
    bool operator==(const GameRecord& o) const
    {
        return timeMs == o.timeMs && start == o.start && finish == o.finish && flags == o.flags &&
               threeBV == o.threeBV && date == o.date;
    }
    bool operator!=(const GameRecord& o) const { return !(*this == o); }
};

// Bits of GameRecord::flags.
enum RecordFlag : uint32_t {
    RecordCounterMask = 3u,  // optCounter
    RecordMarks = 1u << 2,
    RecordTracking = 1u << 3,
    RecordAutoClear = 1u << 4,
    RecordWrapping = 1u << 5,
    RecordKnownFlags = 0x3Fu,
};

// Statistics and records of one level under one option combination.
struct GameStats {
    int32_t played = 0;           // wins and losses; one-click wonders not counted
    int32_t won = 0;
    int32_t oneClickWonders = 0;
    int32_t totalThreeBV = 0;     // whole layouts, lost games included
    double ratingSum = 0;
    double timeSum = 0;           // the five sums over the wins
    double speedSum = 0;
    double rateSum = 0;
    double threeBVSum = 0;
    double wonRatingSum = 0;
    int32_t streak = 0;           // n wins in a row, -n losses in a row
    int32_t longestWinning = 0;
    int32_t longestLosing = 0;    // as a negative count
    DateValue firstWinDate = NoDate;
    GameRecord bestTimes[RecordTableSize];  // ascending by time
    GameRecord bestRates[RecordTableSize];  // descending by 3BV/s

    // Empties the block; the first-win date stays until the next first win.
    void Reset();
    bool operator==(const GameStats& o) const;
    bool operator!=(const GameStats& o) const { return !(*this == o); }
};

// The records of one saved custom layout.
struct CustomLevelRecords {
    LevelSize size;
    GameStats stats[CombinationCount];
    std::unique_ptr<CustomLevelRecords> next;
};

// What became of a records file when it was read.
enum class LoadResult {
    Read,      // read whole
    NoFile,      // missing, empty or not a plain file: nothing read
    Unreadable,  // there but not readable: left alone, never saved over
    Damaged,     // read up to the damage; the rest was dropped
};

// The records and statistics of one board style.
struct RecordsStore {
    GameStats levels[3][CombinationCount];  // Beginner, Intermediate, Expert
    std::unique_ptr<CustomLevelRecords> customHead;  // newest first
    CustomLevelRecords* lastFound = nullptr;  // last custom lookup or addition
    bool keepOldFile = false;  // the file could not be read: Save leaves it

    RecordsStore() = default;
    ~RecordsStore();
    RecordsStore(const RecordsStore&) = delete;
    RecordsStore& operator=(const RecordsStore&) = delete;

    // The block of a level and option combination; null for a custom size
    // that is no saved layout and for both automatic options together.
    GameStats* FindGameStats(int levelId, const LevelSize& size, bool perimeter, bool autoMark, bool autoOpen);
    // A new node at the head of the list, which becomes lastFound.
    void AddCustomLevel(const LevelSize& size);
    // Unlinks and frees the node of a size; false when there is none.
    bool DeleteCustomLevel(const LevelSize& size);

    // The file image of the store.
    std::vector<uint8_t> Serialize() const;
    // Writes the store through a temporary file renamed over path (over the
    // file a symbolic link names, in that file's directory), keeping the old
    // file's mode. On any failure the old file stays as it was, the user is
    // told (ShowMessage) and the result is false; after an unreadable file
    // nothing is written.
    bool Save(const std::string& path) const;
    // Fills a new store from a file; saved layouts go to currentBoard's list.
    // Temporary files of a save cut short are removed first, with cleanUp. A
    // damaged file is renamed aside and an unreadable one left alone; the
    // user is told.
    LoadResult Load(const std::string& path, bool cleanUp = true);
    // Reads a file image from a stream; the store keeps every block of the
    // levels and every layout section read whole and valid before the
    // damage. For a damaged image, kept (when given) says what was kept.
    LoadResult Read(std::FILE* file, std::string* kept = nullptr);
};

// A board's records file: read into its store while the board loads its
// settings (it is then current), written when it saves them.
void LoadBoardRecords(Board& board, bool cleanUp = true);
void SaveBoardRecords(Board& board);

// Announces a new record after a win: the Records dialog opens on the table
// concerned, its title chosen by result. Does nothing until the window sets it.
extern void (*announceRecordHook)(GameStats& stats, int levelId, int result);

// Measures of a game on the current board.
double ComputeSpeed(const LevelSize& size, double seconds);
double ComputeRating(const LevelSize& size, int threeBV);
double ComputeRating(const Board& board, const LevelSize& size, int threeBV);

// Files a lost game of board.
void RecordLoss(GameStats& stats, const Board& board, int threeBV);
// Files a won game of board, dated once by NowDate. Returns i | j << 16 with
// the places taken in bestTimes and bestRates (10 for none), or -1 when
// neither table took it or it was a one-click wonder.
int RecordWin(GameStats& stats, const Board& board, int timeMs, int threeBV);
// Writes a new entry at a position of bestTimes (table 0) or bestRates (1).
void InsertRecord(GameStats& stats, const Board& board, int table, int position, int timeMs, int threeBV,
                  DateValue date);

// The block a game that has just ended on board is filed in, or null when it
// may not count: it must be a normal game, no Same Game, with help no further
// than Clues, on a level with records, not under AutoMark with AutoOpen.
GameStats* CountingStats(Board& board);
// Files the game that has just ended on board, whose whole layout has the
// given 3BV, when it may count; a new record is announced. Returns the
// RecordWin result, or -1 when nothing entered a table.
int RecordGameResult(Board& board, int threeBV);
// The same with the 3BV of the board's whole layout, counted only for a game
// that may count. Called by the game panel after the move that ended a game.
int RecordGameResult(Board& board);
