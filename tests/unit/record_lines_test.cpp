/*
 * Checks the text rows of the records view for a 9 x 9 board with 10 mines. FormatRecordLine turns
 * one game record into a fixed-width row. FormatAverages turns a block's won-game sums, or its
 * best entries, into a row of averages ending with the win count. Each expectation is a whole
 * string, so one test fixes several things at once: column widths, three-decimal rounding, and the
 * swap of the first and third columns when the 3BV/s order is asked for.
 */
#include "engine/square_board.h"
#include "records/record_lines.h"
#include "records_support.h"
#include "test_support.h"

namespace {

class RecordLinesTest : public BoardFixture<SquareBoard> {
protected:
    // Builds a record dated 2009-05-17 so the date column is fixed; start and finish default to 1
    // and flags to 0, which the first expected rows show in their trailing letters.
    GameRecord Entry(int timeMs, int threeBV, int start = 1, int finish = 1, uint32_t flags = 0)
    {
        GameRecord e;
        e.timeMs = timeMs;
        e.threeBV = threeBV;
        e.start = start;
        e.finish = finish;
        e.flags = flags;
        e.date = LocalDate(2009, 5, 17);
        return e;
    }

    ZonePin zone{ZoneWithSummer};
    const LevelSize beginner{9, 9, 10};  // 81 cells
};

// In these rows the second column matches 10 mines / time and the third 3BV / time: 30 in 12.345 s
// gives 0.810 and 2.430. The fifth matches 3BV * 100 / 71, the 71 safe cells: 30 gives 42.254.
TEST_F(RecordLinesTest, RecordLine)
{
    struct Case {
        GameRecord entry;
        bool rateFirst;
        const char* line;
    } cases[] = {
        {Entry(12345, 30), false, " 12.345    0.810    2.430    30   42.254  2009-05-17  DONFIMF"},
        {Entry(12345, 30), true, "  2.430    0.810   12.345    30   42.254  2009-05-17  DONFIMF"},
        // 3BV/s of 1000 or more without decimals.
        {Entry(20, 25), false, "  0.020  500.000     1250    25   35.211  2009-05-17  DONFIMF"},
        {Entry(20, 25), true, "   1250  500.000    0.020    25   35.211  2009-05-17  DONFIMF"},
        {Entry(40, 39), true, "975.000  250.000    0.040    39   54.930  2009-05-17  DONFIMF"},
        // Wider values push the columns out.
        {Entry(1234567, 12345), false,
         "1234.567    0.008    9.999  12345  17387.324  2009-05-17  DONFIMF"},
        {Entry(12345, 30, 3, 3, 2 | 4 | 8 | 16 | 32), false,
         " 12.345    0.810    2.430    30   42.254  2009-05-17   EUCTAW"},
        {Entry(12345, 30, 2, 2, 1), false, " 12.345    0.810    2.430    30   42.254  2009-05-17  BMRFIMF"},
        {Entry(12345, 30, 0, 0, 0), false, " 12.345    0.810    2.430    30   42.254  2009-05-17  NBNFIMF"},
        // A win of exactly 1000 s in the 3BV/s table is a game, not an empty entry.
        {Entry(1000000, 30), true, "  0.030    0.010  1000.000    30   42.254  2009-05-17  DONFIMF"},
        {GameRecord(), false, ""},
        {GameRecord(), true, ""},
    };
    // An empty GameRecord gives an empty string in either column order, so unused table slots
    // print as nothing.
    for (const Case& c : cases)
        EXPECT_EQ(FormatRecordLine(c.entry, beginner, c.rateFirst), c.line);
}

// Averages divide each sum by won: 25 / 2 = 12.5 s, 62 / 2 = 31 3BV and 87.5 / 2 = 43.75, followed
// by the first win's date and the win count.
TEST_F(RecordLinesTest, AveragesOfTheWonSums)
{
    GameStats s;
    s.won = 2;
    s.played = 5;
    s.timeSum = 25.0;
    s.speedSum = 1.5;
    s.rateSum = 5.0;
    s.threeBVSum = 62;
    s.wonRatingSum = 87.5;
    s.firstWinDate = LocalDate(2009, 5, 17, 23, 30);
    // With 1, the Records view puts the third column first, while the Winning view keeps the usual
    // order.
    EXPECT_EQ(FormatAverages(s, beginner, 0, AveragesRecords), " 12.500    0.750    2.500    31   43.750  2009-05-17    2 won");
    EXPECT_EQ(FormatAverages(s, beginner, 1, AveragesRecords), "  2.500    0.750   12.500    31   43.750  2009-05-17    2 won");
    EXPECT_EQ(FormatAverages(s, beginner, 1, AveragesWinning), " 12.500    0.750    2.500    31   43.750  2009-05-17    2 won");
    s.won = 1;
    s.timeSum = 12.5;
    s.speedSum = 0.75;
    s.rateSum = 2.5;
    s.threeBVSum = 31;
    s.wonRatingSum = 43.75;
    // One win leaves the Records view without an average row while the Winning view still shows
    // one; with no wins every view is empty.
    EXPECT_EQ(FormatAverages(s, beginner, 0, AveragesRecords), "");
    EXPECT_EQ(FormatAverages(s, beginner, 0, AveragesWinning), " 12.500    0.750    2.500    31   43.750  2009-05-17    1 won");
    s.won = 0;
    EXPECT_EQ(FormatAverages(s, beginner, 0, AveragesWinning), "");
    EXPECT_EQ(FormatAverages(s, beginner, 0, AveragesBest), "");
}

TEST_F(RecordLinesTest, AveragesOfTheBestEntriesSkipEmptyOnes)
{
    GameStats s;
    s.won = 2;
    s.played = 2;
    s.firstWinDate = LocalDate(2009, 5, 17);
    // Two wins, one of 1000 s: the time table holds only the fast one.
    s.bestTimes[0] = Entry(10000, 20);
    s.bestRates[0] = Entry(10000, 20);
    s.bestRates[1] = Entry(1000000, 30);
    // Only bestTimes[0] is filled, so the time average is that one 10 s game with 20 3BV.
    EXPECT_EQ(FormatAverages(s, beginner, 0, AveragesBest), " 10.000    1.000    2.000    20   28.169  2009-05-17    2 won");
    // Both rate entries count: (10 + 1000) / 2 = 505 s, (20 + 30) / 2 = 25 3BV, and (2 + 0.03) / 2
    // = 1.015 3BV/s.
    EXPECT_EQ(FormatAverages(s, beginner, 1, AveragesBest), "505.000    0.505    1.015    25   35.211  2009-05-17    2 won");
    // Only the first min(won, 10) entries count.
    s.won = 1;
    EXPECT_EQ(FormatAverages(s, beginner, 1, AveragesBest), " 10.000    1.000    2.000    20   28.169  2009-05-17    1 won");
    // A single slow win leaves nothing to average in the time table.
    s.bestTimes[0].Reset();
    s.bestRates[0] = Entry(1000000, 30);
    // bestTimes[0] is now empty and the 1000 s game is the only entry, so the time table has
    // nothing to average, and the Overall view gives no row either.
    EXPECT_EQ(FormatAverages(s, beginner, 0, AveragesBest), "");
    EXPECT_EQ(FormatAverages(s, beginner, 0, AveragesOverall), "");
}

}  // namespace
