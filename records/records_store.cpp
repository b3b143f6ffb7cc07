/*
 * Files each finished game into per-level statistics blocks and two ten-place record tables, one
 * ordered by time and one by 3BV per second. RecordGameResult is the entry point. CountingStats
 * decides whether the game counts and picks the block through RecordsStore::FindGameStats, then
 * RecordLoss or RecordWin updates counts, sums and the signed streak, and RecordWin places the win
 * with InsertRecord. Standard levels use a fixed array of blocks, while custom sizes use a singly
 * linked list whose last lookup is cached in lastFound, which deletion must clear. A win that
 * enters a table is passed to announceRecordHook.
 */
#include "records/records_store.h"

#include <climits>

#include "engine/board.h"
#include "engine/settings.h"

const char* const combinationNames[CombinationCount] = {
    "Clear", "Clear (auto-mark)", "Clear (auto-open)", "Perimeter", "Perimeter (auto-mark)", "Perimeter (auto-open)",
};

namespace {

// Default for announceRecordHook, so RecordGameResult can call the hook unconditionally before a
// window installs one.
void AnnounceNothing(GameStats&, int, int) {}

// Counts and sums stop at the largest value they can hold; a losing streak
// at its negative, so that it never runs past the games played.
void AddCount(int32_t& count, int32_t amount)
{
    // Saturating add for non-negative amounts: the comparison happens before adding, so the sum
    // never overflows; e.g. INT32_MAX - 1 plus 5 stays at INT32_MAX.
    count = count > INT32_MAX - amount ? INT32_MAX : count + amount;
}

void LoseStreak(int32_t& streak)
{
    // The floor is -INT32_MAX, whose negation still fits an int32_t.
    if (streak > -INT32_MAX)
        streak--;
}

}  // namespace

void (*announceRecordHook)(GameStats& stats, int levelId, int result) = AnnounceNothing;

void GameStats::Reset()
{
    // Copies the date out, value-resets every field including both tables to empty entries, then
    // puts the date back.
    const DateValue keep = firstWinDate;
    *this = GameStats();
    firstWinDate = keep;
}

bool GameStats::operator==(const GameStats& o) const
{
    if (played != o.played || won != o.won || oneClickWonders != o.oneClickWonders ||
        totalThreeBV != o.totalThreeBV || ratingSum != o.ratingSum || timeSum != o.timeSum ||
        speedSum != o.speedSum || rateSum != o.rateSum || threeBVSum != o.threeBVSum ||
        wonRatingSum != o.wonRatingSum || streak != o.streak || longestWinning != o.longestWinning ||
        longestLosing != o.longestLosing || firstWinDate != o.firstWinDate)
        return false;
    // Table entries are compared one by one through GameRecord::operator==, which includes their
    // dates.
    for (int i = 0; i < RecordTableSize; i++)
        if (bestTimes[i] != o.bestTimes[i] || bestRates[i] != o.bestRates[i])
            return false;
    return true;
}

RecordsStore::~RecordsStore()
{
    // One node at a time: a long list must not recurse through its links.
    while (customHead)
        customHead = std::move(customHead->next);
}

GameStats* RecordsStore::FindGameStats(int levelId, const LevelSize& size, bool perimeter, bool autoMark,
                                       bool autoOpen)
{
    // Both automatic options together have no block of their own.
    if (autoMark && autoOpen)
        return nullptr;
    // The index follows combinationNames: perimeter adds 3, auto-open 2 and auto-mark 1; e.g.
    // perimeter with auto-open gives 5, Perimeter (auto-open).
    const int k = 3 * perimeter + 2 * autoOpen + autoMark;
    if (levelId >= LevelBeginner && levelId <= LevelExpert)
        return &levels[levelId - LevelBeginner][k];
    // Repeated lookups of the same custom size skip the list walk; the walk below leaves lastFound
    // null when nothing matches.
    if (lastFound && lastFound->size == size)
        return &lastFound->stats[k];
    for (lastFound = customHead.get(); lastFound; lastFound = lastFound->next.get())
        if (lastFound->size == size)
            return &lastFound->stats[k];
    return nullptr;
}

void RecordsStore::AddCustomLevel(const LevelSize& size)
{
    auto node = std::make_unique<CustomLevelRecords>();
    node->size = size;
    // The new node takes ownership of the old list before becoming the head.
    node->next = std::move(customHead);
    customHead = std::move(node);
    lastFound = customHead.get();
}

bool RecordsStore::DeleteCustomLevel(const LevelSize& size)
{
    // Walks the owning links themselves, so removing the head and removing an inner node are the
    // same assignment.
    std::unique_ptr<CustomLevelRecords>* link = &customHead;
    while (*link && (*link)->size != size)
        link = &(*link)->next;
    if (!*link)
        return false;
    // lastFound is cleared before the node is freed, otherwise FindGameStats would compare sizes
    // against a freed node.
    if (lastFound == link->get())
        lastFound = nullptr;
    *link = std::move((*link)->next);
    return true;
}

double ComputeSpeed(const LevelSize& size, double seconds)
{
    return size.mines / seconds;
}

double ComputeRating(const Board& board, const LevelSize& size, int threeBV)
{
    // 3BV per hundred safe cells: e.g. 3BV 50 with CellCount 100 and 20 mines gives 50 * 100 / 80
    // = 62.5.
    return threeBV * 100.0 / (board.CellCount(size) - size.mines);
}

double ComputeRating(const LevelSize& size, int threeBV)
{
    // Goes through currentBoard, so it needs a current board.
    return ComputeRating(*currentBoard, size, threeBV);
}

void RecordLoss(GameStats& stats, const Board& board, int threeBV)
{
    AddCount(stats.totalThreeBV, threeBV);
    AddCount(stats.played, 1);
    // Losses add to played, totalThreeBV and ratingSum but to none of the won-game sums.
    stats.ratingSum += ComputeRating(board, board.currentSize, threeBV);
    // An ending win streak is first saved to longestWinning and reset to 0, so the decrement makes
    // it -1; a running losing streak just goes one lower, e.g. -3 to -4.
    if (stats.streak > 0) {
        if (stats.streak > stats.longestWinning)
            stats.longestWinning = stats.streak;
        stats.streak = 0;
    }
    LoseStreak(stats.streak);
    if (stats.streak < stats.longestLosing)
        stats.longestLosing = stats.streak;
}

static double RateOf(const GameRecord& entry)
{
    return entry.threeBV / (entry.timeMs / 1000.0);
}

int RecordWin(GameStats& stats, const Board& board, int timeMs, int threeBV)
{
    // A one-click wonder counts only in oneClickWonders: not in played, won, the streaks or the
    // tables.
    if (board.leftClicks == 1 && board.rightClicks == 0) {
        AddCount(stats.oneClickWonders, 1);
        return -1;
    }
    // A zero time is raised to 1 ms so the 3BV/s division below stays finite.
    if (timeMs < 1)
        timeMs = 1;
    const LevelSize& size = board.currentSize;
    const double rating = ComputeRating(board, size, threeBV);
    AddCount(stats.won, 1);
    AddCount(stats.played, 1);
    AddCount(stats.totalThreeBV, threeBV);
    stats.ratingSum += rating;

    const double seconds = timeMs / 1000.0;
    const double rate = threeBV / seconds;
    stats.timeSum += seconds;
    stats.speedSum += ComputeSpeed(size, seconds);
    stats.rateSum += rate;
    stats.threeBVSum += threeBV;
    stats.wonRatingSum += rating;

    // Mirrors RecordLoss: a losing streak is saved to longestLosing and reset before the count
    // goes up.
    if (stats.streak < 0) {
        if (stats.streak < stats.longestLosing)
            stats.longestLosing = stats.streak;
        stats.streak = 0;
    }
    AddCount(stats.streak, 1);
    if (stats.streak > stats.longestWinning)
        stats.longestWinning = stats.streak;

    // One date for the whole game, whichever tables it enters.
    const DateValue date = NowDate();
    // Equal times are skipped, so a tie goes after the older entry; if all ten entries are at or
    // below timeMs, nothing is inserted.
    int i = 0;
    while (i < RecordTableSize && stats.bestTimes[i].timeMs <= timeMs)
        i++;
    if (i < RecordTableSize)
        InsertRecord(stats, board, 0, i, timeMs, threeBV, date);
    int j = 0;
    // Empty entries have no 3BV and so a rate of 0, which any positive rate beats; equal rates
    // again go after older entries.
    while (j < RecordTableSize && RateOf(stats.bestRates[j]) >= rate)
        j++;
    if (j < RecordTableSize)
        InsertRecord(stats, board, 1, j, timeMs, threeBV, date);
    if (i == RecordTableSize && j == RecordTableSize)
        return -1;
    // Packs both places, e.g. third in times and none in rates gives 2 | 10 << 16 = 655362.
    return i | j << 16;
}

void InsertRecord(GameStats& stats, const Board& board, int table, int position, int timeMs, int threeBV,
                  DateValue date)
{
    GameRecord* entries = table == 0 ? stats.bestTimes : stats.bestRates;
    // Shifts the entries from position onward one place down, dropping the tenth.
    for (int k = RecordTableSize - 1; k > position; k--)
        entries[k] = entries[k - 1];
    GameRecord& entry = entries[position];
    // The entry is reset first so no field of the game that was shifted out survives.
    entry = GameRecord();
    entry.timeMs = timeMs;
    entry.threeBV = threeBV;
    entry.start = optStart;
    entry.finish = optFinish;
    // The low two bits hold the counter option, and the other bits record options and the board's
    // wrapping at the time of writing.
    entry.flags = static_cast<uint32_t>(optCounter) & RecordCounterMask;
    if (optMarks)
        entry.flags |= RecordMarks;
    if (optAutoClear)
        entry.flags |= RecordAutoClear;
    if (optTracking)
        entry.flags |= RecordTracking;
    if (board.IsWrapping())
        entry.flags |= RecordWrapping;
    entry.date = date;
    // RecordWin has already incremented won, so this dates the block's first win; Reset keeps the
    // date until then.
    if (stats.won == 1)
        stats.firstWinDate = date;
}

GameStats* CountingStats(Board& board)
{
    // Any one of these conditions keeps the game out of all statistics.
    if (optGame != GameNormal || board.sameGame || helpUsed >= HelpWhere)
        return nullptr;
    if (board.endState != EndWon && board.endState != EndLost)
        return nullptr;
    // Levels at or below LevelRandomLast keep no records.
    if (board.levelId <= LevelRandomLast)
        return nullptr;
    // Checked here as well, though FindGameStats also returns null for this combination.
    if (optAutoMark && optAutoOpen)
        return nullptr;
    return board.records.FindGameStats(board.levelId, board.currentSize, optStart == StartPerimeter, optAutoMark,
                                       optAutoOpen);
}

int RecordGameResult(Board& board, int threeBV)
{
    GameStats* stats = CountingStats(board);
    if (!stats)
        return -1;
    if (board.endState == EndLost) {
        RecordLoss(*stats, board, threeBV);
        return -1;
    }
    const int result = RecordWin(*stats, board, board.gameTimeMs, threeBV);
    // Only wins that entered a table are announced, with the packed places as the result.
    if (result != -1)
        announceRecordHook(*stats, board.levelId, result);
    return result;
}

int RecordGameResult(Board& board)
{
    // Checks first so the whole-layout 3BV is counted only for games that count; the overload then
    // runs CountingStats again.
    if (!CountingStats(board))
        return -1;
    return RecordGameResult(board, board.Count3BV(false));
}
