/*
 * Tests how finished games are filed into GameStats blocks. RecordWin and RecordLoss update
 * counters, sums, streaks and two ten-entry tables, one of best times and one of best 3BV/s.
 * RecordGameResult decides whether a board's game may count and which RecordsStore block receives
 * it. The fixture sets up a Beginner board and swaps in a SteppingClock so every date read is
 * distinct and counted. It also swaps announceRecordHook for a recorder that captures which wins
 * are announced. A win's result packs its time-table place in the low 16 bits and its rate-table
 * place above; 10 means no place in that table and -1 means neither table.
 */
#include <cmath>

#include "engine/square_board.h"
#include "records/records_store.h"
#include "records_support.h"
#include "test_support.h"

namespace {

// The stepping clock's first reading. Each later read in a test is 1000 later, so the n-th game
// filed is dated Start + (n - 1) * 1000.
constexpr DateValue Start = 1242561600000;  // 2009-05-17 12:00 UTC

class RecordsTest : public BoardFixture<SquareBoard> {
protected:
    void SetUp() override
    {
        BoardFixture<SquareBoard>::SetUp();
        board->levelId = LevelBeginner;
        board->currentSize = board->beginnerSize;  // 81 cells, 10 mines
        // Five left clicks and no right click keep these wins ordinary, because a one-click wonder
        // needs leftClicks 1 with rightClicks 0.
        board->leftClicks = 5;
        board->rightClicks = 0;
        announced = 0;
        // The hook is saved here and put back in TearDown, so later tests see the original
        // announcer.
        oldAnnounce = announceRecordHook;
        // The lambda captures nothing, so it converts to the hook's plain function pointer. That
        // is why the recorded values are static members and not fields.
        announceRecordHook = [](GameStats& stats, int levelId, int result) {
            announced++;
            announcedStats = &stats;
            announcedLevel = levelId;
            announcedResult = result;
        };
    }
    void TearDown() override
    {
        announceRecordHook = oldAnnounce;
        BoardFixture<SquareBoard>::TearDown();
    }

    // Files a win straight into the given block, skipping RecordGameResult's checks of level,
    // options and game state.
    int Win(GameStats& s, int timeMs, int threeBV) { return RecordWin(s, *board, timeMs, threeBV); }

    // Ten wins of 1..10 s, each with 3BV 20: rates 20, 10, 6.67 ... 2.
    void FillTables(GameStats& s)
    {
        // Each win reads the clock once, so the entries are dated Start to Start + 9000. Rates are
        // 20 / k, from 20 down to 2, and the ten games fill both tables exactly.
        for (int k = 1; k <= 10; k++)
            Win(s, k * 1000, 20);
    }

    // Ends the board's game and files it.
    int File(bool won, int timeMs = 12345, int threeBV = 30)
    {
        board->endState = won ? EndWon : EndLost;
        board->gameTimeMs = timeMs;
        // Passing threeBV makes RecordGameResult use it, as the 44 checked in
        // FilesIntoTheBlockOfLevelAndCombination shows, instead of counting the layout.
        return RecordGameResult(*board, threeBV);
    }

    // Constructed for each test, so reads restarts at 0 and next at Start; its destructor restores
    // the previous clock.
    SteppingClock clock{Start};
    static inline int announced = 0;
    static inline GameStats* announcedStats = nullptr;
    static inline int announcedLevel = 0;
    static inline int announcedResult = 0;
    void (*oldAnnounce)(GameStats&, int, int) = nullptr;
};

// True when every block of the standard levels and of each custom node still equals a
// default-constructed GameStats, that is, nothing was filed anywhere.
bool StoreIsEmpty(RecordsStore& store)
{
    const GameStats empty;
    for (auto& level : store.levels)
        for (const GameStats& s : level)
            if (s != empty)
                return false;
    for (auto* node = store.customHead.get(); node; node = node->next.get())
        for (const GameStats& s : node->stats)
            if (s != empty)
                return false;
    return true;
}

TEST_F(RecordsTest, FirstWinEntersBothTablesWithOneDate)
{
    optStart = StartDisplace;
    optFinish = FinishOpened;
    GameStats s;
    EXPECT_EQ(Win(s, 12345, 30), 0);
    EXPECT_EQ(s.played, 1);
    EXPECT_EQ(s.won, 1);
    EXPECT_EQ(s.totalThreeBV, 30);
    // The rating is 3BV * 100 / (cells - mines): 30 * 100 / (81 - 10) = 3000 / 71, about 42.25.
    const double rating = 3000.0 / 71;
    EXPECT_DOUBLE_EQ(s.ratingSum, rating);
    EXPECT_DOUBLE_EQ(s.timeSum, 12.345);
    // speedSum adds mines per second, 10 / 12.345, and rateSum adds 3BV per second, 30 / 12.345.
    EXPECT_DOUBLE_EQ(s.speedSum, 10 / 12.345);
    EXPECT_DOUBLE_EQ(s.rateSum, 30 / 12.345);
    EXPECT_DOUBLE_EQ(s.threeBVSum, 30);
    EXPECT_DOUBLE_EQ(s.wonRatingSum, rating);
    EXPECT_EQ(s.streak, 1);
    EXPECT_EQ(s.longestWinning, 1);
    // The clock is read once for the game: both entries and the first win agree.
    EXPECT_EQ(SteppingClock::reads, 1);
    EXPECT_EQ(s.firstWinDate, Start);
    // Both tables hold the same record. StartDisplace and FinishOpened, set above, appear as start
    // 1 and finish 1, and no option flag is set.
    for (const GameRecord& e : {s.bestTimes[0], s.bestRates[0]}) {
        EXPECT_EQ(e.timeMs, 12345);
        EXPECT_EQ(e.threeBV, 30);
        EXPECT_EQ(e.start, 1);
        EXPECT_EQ(e.finish, 1);
        EXPECT_EQ(e.flags, 0u);
        EXPECT_EQ(e.date, Start);
    }
    EXPECT_TRUE(s.bestTimes[1].IsEmpty());
    EXPECT_TRUE(s.bestRates[1].IsEmpty());
}

TEST_F(RecordsTest, OneClickWonderCountsOnlyItself)
{
    GameStats s;
    Win(s, 5000, 10);
    // The wonder must leave every other field as it was, so the whole block is compared against a
    // copy.
    const GameStats before = s;
    board->leftClicks = 1;
    // leftClicks 1 with rightClicks 0 makes a one-click wonder: only oneClickWonders rises and the
    // result is -1.
    EXPECT_EQ(Win(s, 100, 1), -1);
    GameStats expected = before;
    expected.oneClickWonders = 1;
    EXPECT_EQ(s, expected);
    // With a right click it is an ordinary win.
    board->rightClicks = 1;
    EXPECT_NE(Win(s, 100, 1), -1);
    EXPECT_EQ(s.won, 2);
}

TEST_F(RecordsTest, TablePlacesAndResults)
{
    // Against FillTables' rates 20, 10, 6.67, 5, 4 and so on, 60 / 11 s = 5.45 lands at rate index
    // 3. A 5000 ms game with 3BV 20 ties time index 4 and rate 4, so it goes to place 5 in both.
    struct Case {
        const char* what;
        int timeMs, threeBV;
        int result;
    } cases[] = {
        {"slowest time, rate 5.45 beats entry 3", 11000, 60, 10 | 3 << 16},
        {"beats only the tenth time, no rate", 9500, 1, 9 | 10 << 16},
        {"best of both", 500, 100, 0},
        {"equal to the fifth time and rate: after both", 5000, 20, 5 | 5 << 16},
        {"neither", 20000, 1, -1},
    };
    for (const Case& c : cases) {
        GameStats s;
        FillTables(s);
        const GameStats before = s;
        EXPECT_EQ(Win(s, c.timeMs, c.threeBV), c.result) << c.what;
        // A place of 10 means the game missed that table, and -1 means it missed both. Both are
        // read as 10, so every entry must stay unchanged.
        const int i = c.result == -1 ? 10 : c.result & 0xFFFF;
        const int j = c.result == -1 ? 10 : c.result >> 16;
        // The new entry at its place, the ones below moved down, the last lost.
        for (int k = 0; k < 10; k++) {
            if (k < i)
                EXPECT_EQ(s.bestTimes[k], before.bestTimes[k]) << c.what << " time " << k;
            else if (k == i)
                EXPECT_EQ(s.bestTimes[k].timeMs, c.timeMs) << c.what;
            else
                EXPECT_EQ(s.bestTimes[k], before.bestTimes[k - 1]) << c.what << " time " << k;
            if (k < j)
                EXPECT_EQ(s.bestRates[k], before.bestRates[k]) << c.what << " rate " << k;
            else if (k == j)
                EXPECT_EQ(s.bestRates[k].timeMs, c.timeMs) << c.what;
            else
                EXPECT_EQ(s.bestRates[k], before.bestRates[k - 1]) << c.what << " rate " << k;
        }
        // Every case is a win whatever its places, so won goes from 10 to 11.
        EXPECT_EQ(s.won, 11) << c.what;
    }
}

TEST_F(RecordsTest, TimeIsAtLeastOneMillisecond)
{
    GameStats s;
    // A zero time is raised to 1 ms before it is stored or divided by, so rateSum becomes 10 /
    // 0.001 = 10000 instead of a division by zero.
    EXPECT_EQ(Win(s, 0, 10), 0);
    EXPECT_EQ(s.bestTimes[0].timeMs, 1);
    EXPECT_EQ(s.bestRates[0].timeMs, 1);
    EXPECT_DOUBLE_EQ(s.rateSum, 10000);
}

TEST_F(RecordsTest, EqualTimeAndRateGoAfterTheOlderGame)
{
    GameStats s;
    EXPECT_EQ(Win(s, 7000, 14), 0);
    // A tie goes below the older entry in both tables, giving place 1 in each: 1 | 1 << 16.
    EXPECT_EQ(Win(s, 7000, 14), 1 | 1 << 16);
    EXPECT_EQ(s.bestTimes[0].date, Start);
    EXPECT_EQ(s.bestTimes[1].date, Start + 1000);
    EXPECT_EQ(s.bestRates[0].date, Start);
    EXPECT_EQ(s.bestRates[1].date, Start + 1000);
    EXPECT_EQ(s.firstWinDate, Start);
}

TEST_F(RecordsTest, GamesOfAThousandSecondsStayOutOfTheTimeTable)
{
    GameStats s;
    // 1000000 ms is 1000 s. The time table refuses it (place 10) while the rate table takes it at
    // place 0, and the win still sets firstWinDate.
    EXPECT_EQ(Win(s, 1000000, 30), 10);
    EXPECT_TRUE(s.bestTimes[0].IsEmpty());
    EXPECT_EQ(s.bestRates[0].timeMs, 1000000);
    EXPECT_FALSE(s.bestRates[0].IsEmpty());
    EXPECT_EQ(s.firstWinDate, Start);
    // One millisecond less enters the time table at place 0. 30 / 999.999 also beats 30 / 1000 in
    // the rate table, so both places are 0.
    EXPECT_EQ(Win(s, 999999, 30), 0 | 0 << 16);
    EXPECT_EQ(s.bestTimes[0].timeMs, 999999);
}

TEST_F(RecordsTest, Streaks)
{
    // streak is the current run, positive for wins and negative for losses. longestLosing is kept
    // negative, and longestWinning stays 0 when no game was won.
    struct Case {
        const char* games;
        int streak, longestWinning, longestLosing;
    } cases[] = {
        {"WWL", -1, 2, -1},
        {"LLW", 1, 1, -2},
        {"WWLLLWWW", 3, 3, -3},
        {"LWLLW", 1, 1, -2},
        {"L", -1, 0, -1},
    };
    for (const Case& c : cases) {
        GameStats s;
        for (const char* g = c.games; *g; g++) {
            if (*g == 'W')
                Win(s, 9000, 10);
            else
                RecordLoss(s, *board, 10);
        }
        EXPECT_EQ(s.streak, c.streak) << c.games;
        EXPECT_EQ(s.longestWinning, c.longestWinning) << c.games;
        EXPECT_EQ(s.longestLosing, c.longestLosing) << c.games;
    }
}

TEST_F(RecordsTest, LossAddsTheLayoutsThreeBVAndRating)
{
    GameStats s;
    // A loss adds the layout's 3BV and rating but no time, speed or rate, and leaves the tables
    // and firstWinDate alone.
    RecordLoss(s, *board, 25);
    RecordLoss(s, *board, 17);
    EXPECT_EQ(s.played, 2);
    EXPECT_EQ(s.won, 0);
    EXPECT_EQ(s.totalThreeBV, 42);
    // (25 + 17) * 100 / 71 = 4200 / 71.
    EXPECT_DOUBLE_EQ(s.ratingSum, 4200.0 / 71);
    EXPECT_DOUBLE_EQ(s.timeSum, 0);
    EXPECT_EQ(s.firstWinDate, NoDate);
    EXPECT_TRUE(s.bestTimes[0].IsEmpty());
}

TEST_F(RecordsTest, EntryFlags)
{
    // Flags hold the counter mode cut to its low two bits, with separate higher bits for marks,
    // tracking, auto-clear and wraparound (32). 0x7D & 3 is 1 and -1 & 3 is 3.
    struct Case {
        int counter;
        bool marks, tracking, autoClear, wrap;
        uint32_t flags;
    } cases[] = {
        {CounterNormal, false, false, false, false, 0u},
        {CounterUpdate, true, false, false, false, 2u | 4u},
        {CounterRemove, false, true, true, false, 1u | 8u | 16u},
        {CounterNormal, false, false, false, true, 32u},
        // Only the counter mode's own two bits are kept.
        {0x7D, false, false, false, false, 1u},
        {-1, false, false, false, false, 3u},
    };
    // All five options are set on every pass, so no setting leaks in from an earlier case.
    for (const Case& c : cases) {
        optCounter = c.counter;
        optMarks = c.marks;
        optTracking = c.tracking;
        optAutoClear = c.autoClear;
        optWraparound = c.wrap;
        GameStats s;
        Win(s, 5000, 10);
        EXPECT_EQ(s.bestTimes[0].flags, c.flags) << c.counter;
        EXPECT_EQ(s.bestRates[0].flags, c.flags) << c.counter;
    }
}

TEST_F(RecordsTest, ResetKeepsTheFirstWinDateUntilTheNextFirstWin)
{
    GameStats s;
    FillTables(s);
    RecordLoss(s, *board, 3);
    // Reset clears everything except firstWinDate.
    s.Reset();
    GameStats expected;
    expected.firstWinDate = Start;
    EXPECT_EQ(s, expected);
    // FillTables read the clock ten times, Start to Start + 9000, so this win is dated Start +
    // 10000. As the first win after Reset, it replaces firstWinDate.
    Win(s, 4000, 8);
    EXPECT_EQ(s.firstWinDate, Start + 10000);
}

TEST_F(RecordsTest, FindGameStatsByCombination)
{
    RecordsStore& store = board->records;
    // The block index is 3 for Perimeter, plus 1 for AutoMark or 2 for AutoOpen, giving blocks 0
    // to 5 for each level.
    struct Case {
        bool perimeter, autoMark, autoOpen;
        int index;
    } cases[] = {
        {false, false, false, 0}, {false, true, false, 1}, {false, false, true, 2},
        {true, false, false, 3},  {true, true, false, 4},  {true, false, true, 5},
    };
    // A saved custom size. Standard levels ignore the size argument, which is why {1, 1, 1} works
    // for them below.
    const LevelSize layout{20, 10, 30};
    store.AddCustomLevel(layout);
    for (const Case& c : cases) {
        // Standard levels are found by id alone, in store.levels[id - LevelBeginner].
        for (int id = LevelBeginner; id <= LevelExpert; id++)
            EXPECT_EQ(store.FindGameStats(id, {1, 1, 1}, c.perimeter, c.autoMark, c.autoOpen),
                      &store.levels[id - LevelBeginner][c.index]);
        EXPECT_EQ(store.FindGameStats(LevelCustom, layout, c.perimeter, c.autoMark, c.autoOpen),
                  &store.customHead->stats[c.index]);
    }
    // Both automatic options have no block, with or without Perimeter.
    for (bool perimeter : {false, true}) {
        // AutoMark together with AutoOpen has no block, so the lookup returns nullptr for standard
        // and custom levels alike.
        EXPECT_EQ(store.FindGameStats(LevelBeginner, {}, perimeter, true, true), nullptr);
        EXPECT_EQ(store.FindGameStats(LevelCustom, layout, perimeter, true, true), nullptr);
    }
}

TEST_F(RecordsTest, CustomNodesLookupAndDeletion)
{
    RecordsStore& store = board->records;
    const LevelSize a{20, 10, 30}, b{12, 12, 20}, c{40, 20, 150};
    store.AddCustomLevel(a);
    store.AddCustomLevel(b);
    store.AddCustomLevel(c);  // list: c, b, a
    // Adding a level leaves lastFound on the new head node.
    EXPECT_EQ(store.lastFound, store.customHead.get());

    // A miss walks the list and leaves lastFound null.
    EXPECT_EQ(store.FindGameStats(LevelCustom, {20, 10, 31}, false, false, false), nullptr);
    EXPECT_EQ(store.lastFound, nullptr);
    // The next lookup walks again and caches its node.
    GameStats* found = store.FindGameStats(LevelCustom, a, false, false, false);
    // A hit caches the node it found.
    ASSERT_NE(store.lastFound, nullptr);
    EXPECT_EQ(store.lastFound->size, a);
    EXPECT_EQ(found, &store.lastFound->stats[0]);
    found->played = 7;
    // The repeat lookup returns the same block, so a change made through the pointer is seen
    // again.
    EXPECT_EQ(store.FindGameStats(LevelCustom, a, false, false, false)->played, 7);
    // b is second in the list, and Perimeter selects block 3.
    EXPECT_EQ(store.FindGameStats(LevelCustom, b, true, false, false), &store.customHead->next->stats[3]);

    // Deleting the cached node clears the cache.
    EXPECT_TRUE(store.DeleteCustomLevel(b));
    EXPECT_EQ(store.lastFound, nullptr);
    EXPECT_EQ(store.FindGameStats(LevelCustom, b, false, false, false), nullptr);
    // Deleting a size that is no longer saved returns false.
    EXPECT_FALSE(store.DeleteCustomLevel(b));
    // Deleting the head moves the head on.
    EXPECT_TRUE(store.DeleteCustomLevel(c));
    ASSERT_NE(store.customHead, nullptr);
    EXPECT_EQ(store.customHead->size, a);
    EXPECT_EQ(store.customHead->next, nullptr);
    // The surviving node keeps its stats, including the played 7 set earlier.
    EXPECT_EQ(store.FindGameStats(LevelCustom, a, false, false, false)->played, 7);
    EXPECT_TRUE(store.DeleteCustomLevel(a));
    EXPECT_EQ(store.customHead, nullptr);
    EXPECT_EQ(store.FindGameStats(LevelCustom, a, false, false, false), nullptr);
}

TEST_F(RecordsTest, OnlyGamesThatMayCountAreFiled)
{
    // A saved size that differs from the refused custom case only in mine count, so that case
    // shows a near match is still refused.
    const LevelSize saved{20, 10, 30};
    board->records.AddCustomLevel(saved);
    struct Case {
        const char* what;
        void (*setup)(Board&);
    } cases[] = {
        {"Cross game", [](Board&) { optGame = GameCross; }},
        {"Same Game", [](Board& b) { b.sameGame = true; }},
        {"help beyond Clues", [](Board&) { helpUsed = HelpWhere; }},
        {"Random level", [](Board& b) { b.levelId = 5; }},
        {"AutoMark with AutoOpen", [](Board&) { optAutoMark = optAutoOpen = true; }},
        {"AutoMark with AutoOpen under Perimeter",
         [](Board&) {
             optStart = StartPerimeter;
             optAutoMark = optAutoOpen = true;
         }},
        {"Custom size not saved",
         [](Board& b) {
             b.levelId = LevelCustom;
             b.currentSize = {20, 10, 31};
         }},
        {"Custom size equal to Beginner",
         [](Board& b) {
             b.levelId = LevelCustom;
             b.currentSize = b.beginnerSize;
         }},
        {"game not over", [](Board& b) { b.endState = EndRunning; }},
    };
    for (const Case& c : cases) {
        for (bool won : {true, false}) {
            // Settings and board fields are restored before each pass. That way only the case's
            // own change can make the game refused, for both a won and a lost game.
            ResetSettings();
            board->levelId = LevelBeginner;
            board->currentSize = board->beginnerSize;
            board->sameGame = false;
            board->endState = won ? EndWon : EndLost;
            board->gameTimeMs = 5000;
            c.setup(*board);
            // A refused game returns -1 and must touch no block, not even played or totalThreeBV.
            EXPECT_EQ(RecordGameResult(*board, 10), -1) << c.what;
            EXPECT_TRUE(StoreIsEmpty(board->records)) << c.what << (won ? " won" : " lost");
        }
    }
    // No refused game, won or lost, is announced.
    EXPECT_EQ(announced, 0);
}

TEST_F(RecordsTest, FilesIntoTheBlockOfLevelAndCombination)
{
    const LevelSize saved{20, 10, 30};
    board->records.AddCustomLevel(saved);
    helpUsed = HelpClues;  // Clues still count
    optStart = StartPerimeter;
    optAutoOpen = true;
    // Perimeter with AutoOpen files into block 3 + 2 = 5 of Beginner. A placed win announces the
    // block, the level and the result.
    EXPECT_EQ(File(true), 0);
    EXPECT_EQ(board->records.levels[0][5].won, 1);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(announcedStats, &board->records.levels[0][5]);
    EXPECT_EQ(announcedLevel, LevelBeginner);
    EXPECT_EQ(announcedResult, 0);

    optStart = StartDisplace;
    optAutoOpen = false;
    optAutoMark = true;
    board->levelId = LevelCustom;
    board->currentSize = saved;
    // A loss with 3BV 44 on the 20 x 10 field with 30 mines rates 4400 / (200 - 30). It goes into
    // block 1, AutoMark without Perimeter.
    File(false, 0, 44);
    const GameStats& custom = board->records.customHead->stats[1];
    EXPECT_EQ(custom.played, 1);
    EXPECT_EQ(custom.totalThreeBV, 44);
    EXPECT_DOUBLE_EQ(custom.ratingSum, 4400.0 / (200 - 30));
    EXPECT_EQ(announced, 1);  // a loss announces nothing

    board->levelId = LevelExpert;
    board->currentSize = board->expertSize;
    optAutoMark = false;
    File(true, 50000, 100);
    // 60 s is slower and, with equal 3BV, has the lower rate, so it takes place 1 in both tables.
    EXPECT_EQ(File(true, 60000, 100), 1 | 1 << 16);
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(announcedLevel, LevelExpert);
    // A win that enters no table is filed but not announced.
    GameStats& expert = board->records.levels[2][0];
    // Each 40 s win enters both tables ahead of the 50 s and 60 s games and is announced. That
    // brings announced to 11 and fills the tables to ten.
    for (int k = 0; k < 8; k++)
        File(true, 40000, 100);
    // 90 s is slower and lower-rated than all ten entries, so it enters neither table: it is filed
    // as a win but not announced.
    EXPECT_EQ(File(true, 90000, 100), -1);
    EXPECT_EQ(expert.won, 11);
    EXPECT_EQ(announced, 11);
}

// Games played through the rules to their end.
class PlayedGameTest : public RecordsTest {
protected:
    // Two openings left and right of a wall of mines: the whole layout has a
    // 3BV of 2, the left side alone 1.
    void PlantWall()
    {
        // Five rows of five cells with mines down the middle column: 25 cells and 5 mines.
        Plant({"..*..", "..*..", "..*..", "..*..", "..*.."});
        // Once the layout is added, the lookups below find the game's block under LevelCustom with
        // this size.
        ASSERT_EQ(AddLayout(board->layoutNames, board->currentSize), 0);
        board->LeftClick(At(0, 0));  // replays the layout and floods the left side
        board->sameGame = false;     // as if it had been a fresh layout
        ASSERT_EQ(board->Count3BV(false), 2);
        ASSERT_EQ(board->Count3BV(true), 1);
    }
};

TEST_F(PlayedGameTest, LossAddsTheWholeLayoutsThreeBV)
{
    PlantWall();
    // (2, 2) is a mine, so clicking it ends the game lost.
    board->LeftClick(At(2, 2));
    ASSERT_EQ(board->endState, EndLost);
    // Without a 3BV argument, RecordGameResult counts the whole layout: 2, not the opened side's
    // 1.
    EXPECT_EQ(RecordGameResult(*board), -1);
    const GameStats* s = board->records.FindGameStats(LevelCustom, board->currentSize, false, false, false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->played, 1);
    EXPECT_EQ(s->totalThreeBV, 2);
    // The rating is 2 * 100 / (25 - 5) = 10.
    EXPECT_DOUBLE_EQ(s->ratingSum, 2 * 100.0 / 20);
    EXPECT_EQ(s->streak, -1);
}

TEST_F(PlayedGameTest, WinIsFiledWithItsTime)
{
    PlantWall();
    // The panel's game time, in milliseconds, is the time the win is filed with.
    panel.gameTime = 4321;
    // Opening the right side leaves no safe cell closed, which wins.
    board->LeftClick(At(4, 4));
    ASSERT_EQ(board->endState, EndWon);
    EXPECT_EQ(RecordGameResult(*board), 0);
    const GameStats* s = board->records.FindGameStats(LevelCustom, board->currentSize, false, false, false);
    EXPECT_EQ(s->won, 1);
    EXPECT_EQ(s->bestTimes[0].timeMs, 4321);
    EXPECT_EQ(s->bestTimes[0].threeBV, 2);
    EXPECT_EQ(announced, 1);
    // A game that may not count is not filed, nor its 3BV counted.
    board->sameGame = true;
    EXPECT_EQ(RecordGameResult(*board), -1);
    EXPECT_EQ(s->played, 1);
}

}  // namespace
