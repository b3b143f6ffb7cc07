/*
 * Checks the text that the record-row formatters put into a row of static labels: FormatRecordLine
 * for one table entry, and FormatAverages for the averages rows of each table and of the
 * statistics page. Each test builds a GameRecord or GameStats by hand and formats it for the 9 x
 * 9, 10-mine Beginner size into the fixture's labels. It then compares the labels' texts and the
 * date column's tooltip. A pinned time zone, and in one test a fixed clock, keep dates and "ago"
 * tips the same on every run.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>

#include "engine/square_board.h"
#include "records/record_rows.h"
#include "unit/records_support.h"

namespace {

// Each test gets a fresh frame whose seven labels start as "old", so a label that a formatter
// leaves alone still reads "old"; currentBoard points at the fixture's board only while the test
// runs.
class RecordRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "rows");
        for (auto& label : labels)
            label = new wxStaticText(frame, wxID_ANY, "old");
        currentBoard = &board;
    }
    void TearDown() override
    {
        currentBoard = nullptr;
        frame->Destroy();
    }

    std::vector<std::string> Texts(int count) const
    {
        // The first count labels as UTF-8, in column order, for comparison with a whole expected
        // row.
        std::vector<std::string> out;
        for (int i = 0; i < count; i++)
            out.push_back(labels[i]->GetLabel().utf8_string());
        return out;
    }
    std::string Tip(int i) const
    {
        const wxToolTip* tip = labels[i]->GetToolTip();
        // A label with no tooltip reads "(none)", so a removed tip is told apart from an empty
        // one.
        return tip ? tip->GetTip().utf8_string() : std::string("(none)");
    }

    ZonePin zone{ZoneWithSummer};
    SquareBoard board;
    wxFrame* frame = nullptr;
    // Six columns of a row, plus a seventh that the averages rows fill (the "2 won" text) and
    // FormatRecordLine leaves alone.
    wxStaticText* labels[7] = {};
    // 9 x 9 with 10 mines leaves 71 safe cells, the divisor of every Rating below (Rating = 3BV x
    // 100 / 71).
    const LevelSize beginner{9, 9, 10};
};

TEST_F(RecordRowsTest, RecordRowAndItsEmptyForm)
{
    GameRecord e;
    e.timeMs = 20;
    e.threeBV = 25;
    e.date = LocalDate(2009, 5, 17, 14, 3, 5);  // a Sunday
    // 20 ms and 3BV 25 give 3BV/s 25 / 0.020 = 1250, Speed 10 mines / 0.020 s = 500 and Rating
    // 2500 / 71 = 35.211; with true the 3BV/s column comes first and the time third.
    FormatRecordLine(e, beginner, true, labels);
    EXPECT_EQ(Texts(6), (std::vector<std::string>{"1250", "500.000", "0.020", "25", "35.211", "2009-05-17"}));
    EXPECT_EQ(Tip(5), "14:03:05 Sunday");
    e.timeMs = 12345;
    e.threeBV = 30;
    // 12.345 s gives Speed 10 / 12.345 = 0.810, 3BV/s 30 / 12.345 = 2.430 and Rating 3000 / 71 =
    // 42.254; false puts the time first.
    FormatRecordLine(e, beginner, false, labels);
    EXPECT_EQ(Texts(6), (std::vector<std::string>{"12.345", "0.810", "2.430", "30", "42.254", "2009-05-17"}));
    EXPECT_EQ(labels[6]->GetLabel(), "old");

    // An empty record blanks every column and drops the date's tooltip.
    FormatRecordLine(GameRecord(), beginner, false, labels);
    EXPECT_EQ(Texts(6), std::vector<std::string>(6, ""));
    EXPECT_EQ(Tip(5), "(none)");
}

// Times of 1000 s or more show in whole seconds, in the time column of
// either table and of the averages.
TEST_F(RecordRowsTest, LongTimesInWholeSeconds)
{
    const struct {
        double seconds;
        const char* text;
    } times[] = {{999.999, "999.999"}, {999.9996, "1000"}, {1000.001, "1000"}, {1234.567, "1235"},
                 {86400.0, "86400"}};
    GameRecord e;
    e.threeBV = 30;
    GameStats s;
    s.won = 2;
    // With two wins and a time sum of twice the time, each average time equals t.seconds; table 1
    // shows the time in its third column, tables 0 and 2 in the first.
    for (const auto& t : times) {
        SCOPED_TRACE(t.text);
        s.timeSum = 2 * t.seconds;
        FormatAverages(s, beginner, 0, AveragesRecords, labels);
        EXPECT_EQ(Texts(1)[0], t.text);
        FormatAverages(s, beginner, 1, AveragesRecords, labels);
        EXPECT_EQ(Texts(3)[2], t.text);
        FormatAverages(s, beginner, 2, AveragesWinning, labels);
        EXPECT_EQ(Texts(1)[0], t.text);
        // Entries hold whole milliseconds.
        e.timeMs = static_cast<int32_t>(std::lround(t.seconds * 1000));
        // 999.9996 s rounds to 1000000 ms, 0.4 ms off, so only the averages are checked for it;
        // the other times are whole milliseconds.
        if (std::abs(e.timeMs - t.seconds * 1000) > 1e-6)
            continue;
        FormatRecordLine(e, beginner, false, labels);
        EXPECT_EQ(Texts(1)[0], t.text);
        FormatRecordLine(e, beginner, true, labels);
        EXPECT_EQ(Texts(3)[2], t.text);
    }
}

TEST_F(RecordRowsTest, AveragesRows)
{
    // Today is 2009-06-20, so a first win on 2009-05-17 is 1 month and 3 days old in the tip.
    SteppingClock clock(LocalDate(2009, 6, 20, 9, 0));
    GameStats s;
    s.played = 4;
    s.won = 2;
    s.totalThreeBV = 90;
    s.ratingSum = 130.0;
    s.timeSum = 25.0;
    s.speedSum = 1.5;
    s.rateSum = 5.0;
    s.threeBVSum = 62;
    s.wonRatingSum = 87.5;
    s.firstWinDate = LocalDate(2009, 5, 17, 23, 30);

    // Table 1 (3BV/s first) over two wins: 5.0 / 2 = 2.500, 1.5 / 2 = 0.750, 25 / 2 = 12.500, 62 /
    // 2 = 31, 87.5 / 2 = 43.750.
    FormatAverages(s, beginner, 1, AveragesRecords, labels);
    EXPECT_EQ(Texts(7), (std::vector<std::string>{"2.500", "0.750", "12.500", "31", "43.750", "2009-05-17", "2 won"}));
    EXPECT_EQ(Tip(5), "1 month and 3 days ago.");

    // The overall row averages over all four games played and fills only 3BV, 90 / 4 = 22.5 shown
    // as 22, and Rating, 130 / 4 = 32.500.
    FormatAverages(s, beginner, 0, AveragesOverall, labels);
    EXPECT_EQ(Texts(5), (std::vector<std::string>{"", "", "", "22", "32.500"}));

    s.bestTimes[0].timeMs = 10000;
    s.bestTimes[0].threeBV = 20;
    // The best row reads the first bestTimes entry: 10 s, Speed 1.000, 3BV/s 2.000, Rating 2000 /
    // 71 = 28.169.
    FormatAverages(s, beginner, 0, AveragesBest, labels);
    EXPECT_EQ(Texts(5), (std::vector<std::string>{"10.000", "1.000", "2.000", "20", "28.169"}));

    // With a single win the records averages row is blank and has no date tip.
    s.won = 1;
    FormatAverages(s, beginner, 0, AveragesRecords, labels);
    EXPECT_EQ(Texts(7), std::vector<std::string>(7, ""));
    EXPECT_EQ(Tip(5), "(none)");
}

}  // namespace
