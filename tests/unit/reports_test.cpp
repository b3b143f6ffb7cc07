/*
 * Tests the text reports written from GameStats blocks. OpenReportFile starts a records or best
 * report with a header, and WriteRecordsSection, WriteBestLevel and ArchiveLevel add sections.
 * CloseReportFile ends the report with a rule and returns whether all writes succeeded. Each test
 * gets a fresh data directory through XDG_DATA_HOME, a pinned time zone and a stepping clock set
 * to a local afternoon, so paths and printed dates are fixed. Report lines show time, mines per
 * second, 3BV/s, 3BV, rating, date and a flags column.
 */
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/paths.h"
#include "engine/square_board.h"
#include "records/reports.h"
#include "file_kinds.h"
#include "records_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The rule CloseReportFile writes at the end of every report, followed by two blank lines.
const std::string Rule(78, '-');

class ReportsTest : public BoardFixture<SquareBoard> {
protected:
    void SetUp() override
    {
        BoardFixture<SquareBoard>::SetUp();
        board->levelId = LevelBeginner;
        board->currentSize = board->beginnerSize;  // 81 cells, 10 mines
        board->leftClicks = 5;
        optStart = StartDisplace;
        optFinish = FinishOpened;
        // XDG_DATA_HOME is saved and then pointed at a new temporary directory, so ReportPath
        // resolves inside it and TearDown can restore it.
        const char* old = std::getenv("XDG_DATA_HOME");
        oldData = old ? old : "";
        char pattern[] = "/tmp/zandrel-reports-XXXXXX";
        // mkdtemp fills in the X's and creates the directory; if it fails, setup stops here.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("XDG_DATA_HOME", oldData.c_str(), 1);
        // Removes every report the test wrote.
        fs::remove_all(dir);
        BoardFixture<SquareBoard>::TearDown();
    }

    void Win(GameStats& s, int timeMs, int threeBV) { RecordWin(s, *board, timeMs, threeBV); }
    void Lose(GameStats& s, int threeBV) { RecordLoss(s, *board, threeBV); }

    static std::string Read(bool best)
    {
        // Binary mode reads the bytes exactly as written, so line endings are compared as they
        // are.
        std::ifstream in(ReportPath(best), std::ios::binary);
        if (!in)
            return "(no file)";
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // A whole records report of one block, as Clear writes it.
    std::string ClearReport(const GameStats& s, const char* field)
    {
        // A non-null field opens the records report, which Read(false) reads back.
        std::unique_ptr<ReportFile> file = OpenReportFile(field);
        EXPECT_NE(file, nullptr);
        WriteRecordsSection(s, file.get(), nullptr, board->beginnerSize);
        EXPECT_TRUE(CloseReportFile(std::move(file)));
        return Read(false);
    }

    // A whole best report of the Beginner level.
    std::string BestReport()
    {
        // A null field opens the best report instead, read back by Read(true).
        std::unique_ptr<ReportFile> file = OpenReportFile(nullptr);
        EXPECT_NE(file, nullptr);
        WriteBestLevel(file.get(), board->records.levels[0], "Beginner", board->beginnerSize);
        EXPECT_TRUE(CloseReportFile(std::move(file)));
        return Read(true);
    }

    // Declared before clock because members are initialised in declaration order. This way the
    // zone is already pinned when LocalDate calls mktime for 14:00 on a summer-time date.
    ZonePin zone{ZoneWithSummer};
    SteppingClock clock{LocalDate(2009, 5, 17, 14, 0)};
    std::string dir;
    std::string oldData;
};

TEST_F(ReportsTest, OneWinInBothReports)
{
    GameStats& s = board->records.levels[0][0];
    Win(s, 12345, 30);
    // For 12.345 s, 3BV 30, 81 cells and 10 mines: 10 / 12.345 = 0.810 mines per second, 30 /
    // 12.345 = 2.430 3BV/s, and rating 3000 / 71 = 42.254.
    const std::string line = " 12.345    0.810    2.430    30   42.254  2009-05-17  DONFIMF";
    // The one game leads both tables, so the records report prints it once, under Only.
    EXPECT_EQ(ClearReport(s, "Beginner Clear"),
              "Square field Beginner Clear records as at 2009-05-17\n"
              "====================================================\n"
              "\n"
              "Only\n"
              "\n" +
                  line +
                  "\n"
                  "\n"
                  "\n" +
                  Rule + "\n\n\n");
    // The best report shows it as the Only line of Beginner's Clear block.
    EXPECT_EQ(BestReport(),
              "Square field best records as at 2009-05-17\n"
              "==========================================\n"
              "\n"
              "Beginner\n"
              "--------\n"
              "\n"
              "Clear\n"
              "\n"
              "   Only: " +
                  line +
                  "\n"
                  "\n"
                  "\n" +
                  Rule + "\n\n\n");
}

TEST_F(ReportsTest, BestAgainstSeparateTimeAndRateLines)
{
    // Clear: the faster game has the better 3BV/s too.
    GameStats& same = board->records.levels[0][0];
    // 10 s with 3BV 30 is rate 3 and 20 s with 20 is rate 1, so one game leads both tables and
    // shows as Best.
    Win(same, 10000, 30);
    Win(same, 20000, 20);
    // Clear (auto-mark): the faster game has the worse 3BV/s.
    GameStats& other = board->records.levels[0][1];
    // 10 s with 20 is rate 2 and 12 s with 36 is rate 3. The tables disagree, so Time and 3BV/s
    // get separate lines.
    Win(other, 10000, 20);
    Win(other, 12000, 36);
    // Clear (auto-open): games but no win; Perimeter: never played.
    Lose(board->records.levels[0][2], 15);

    // Blocks with only losses or no games get no section. Averages are means of each column:
    // (1.000 + 0.500) / 2 = 0.750 and (3 + 1) / 2 = 2.000 3BV/s, not total 3BV over total time.
    EXPECT_EQ(BestReport(),
              "Square field best records as at 2009-05-17\n"
              "==========================================\n"
              "\n"
              "Beginner\n"
              "--------\n"
              "\n"
              "Clear\n"
              "\n"
              "   Best:  10.000    1.000    3.000    30   42.254  2009-05-17  DONFIMF\n"
              "Average:  15.000    0.750    2.000    25   35.211  2009-05-17    2 won\n"
              "\n"
              "\n"
              "Clear (auto-mark)\n"
              "\n"
              "   Time:  10.000    1.000    2.000    20   28.169  2009-05-17  DONFIMF\n"
              "  3BV/s:  12.000    0.833    3.000    36   50.704  2009-05-17  DONFIMF\n"
              "Average:  11.000    0.917    2.500    28   39.437  2009-05-17    2 won\n"
              "\n"
              "\n" +
                  Rule + "\n\n\n");

    // In the records report the 3BV/s table leads with rate, then speed and time, and the average
    // line follows the time table only.
    EXPECT_EQ(ClearReport(other, "Beginner Clear (auto-mark)"),
              "Square field Beginner Clear (auto-mark) records as at 2009-05-17\n"
              "================================================================\n"
              "\n"
              "Time\n"
              "\n"
              " 10.000    1.000    2.000    20   28.169  2009-05-17  DONFIMF\n"
              " 12.000    0.833    3.000    36   50.704  2009-05-17  DONFIMF\n"
              "\n"
              " 11.000    0.917    2.500    28   39.437  2009-05-17    2 won\n"
              "\n"
              "3BV/s\n"
              "\n"
              "  3.000    0.833   12.000    36   50.704  2009-05-17  DONFIMF\n"
              "  2.000    1.000   10.000    20   28.169  2009-05-17  DONFIMF\n"
              "\n"
              "\n" +
                  Rule + "\n\n\n");
}

TEST_F(ReportsTest, HeadersNameStyleAndField)
{
    struct Case {
        int style;
        const char* field;
        const char* header;
    };
    // The unknown style 7 is named Square. An empty field leaves only the style name, and a null
    // field makes a best report.
    const Case cases[] = {
        {StyleSquares, "", "Square field records as at 2009-05-17"},
        {StyleHexagons, "", "Hexagon field records as at 2009-05-17"},
        {StyleHexagonal, "Expert", "Hexagonal field Expert records as at 2009-05-17"},
        {StyleSquares, nullptr, "Square field best records as at 2009-05-17"},
        {7, "Custom (20 x 20, 80 mines)", "Square field Custom (20 x 20, 80 mines) records as at 2009-05-17"},
    };
    for (const Case& c : cases) {
        // Reports are appended, so the data directory is cleared for each case to leave one header
        // alone.
        fs::remove_all(UserDataDir());
        optStyle = c.style;
        // Opening and closing with nothing between writes only the header, an underline of '=' as
        // long as the header, and the rule.
        EXPECT_TRUE(CloseReportFile(OpenReportFile(c.field)));
        const std::string header = c.header;
        EXPECT_EQ(Read(c.field == nullptr), header + "\n" + std::string(header.size(), '=') + "\n\n" + Rule + "\n\n\n")
            << c.header;
    }
}

TEST_F(ReportsTest, ReportsAreAppended)
{
    GameStats& s = board->records.levels[0][0];
    Win(s, 12345, 30);
    const std::string first = ClearReport(s, "Beginner Clear");
    // The second report is appended after the first, not written over it.
    const std::string both = ClearReport(s, "Beginner Clear");
    EXPECT_EQ(both, first + first);
}

TEST_F(ReportsTest, ArchivingLevels)
{
    RecordsStore& store = board->records;
    // Beginner: never played. Intermediate: losses only. Expert: a win.
    Lose(store.levels[1][3], 40);
    Win(store.levels[2][4], 60000, 150);
    store.levels[0][5].oneClickWonders = 3;
    std::unique_ptr<ReportFile> file = OpenReportFile("");
    // A level with no games writes nothing and returns false, and a oneClickWonders count alone
    // does not make Beginner played. Intermediate's losses make it return true, yet the output has
    // no section for it.
    EXPECT_FALSE(ArchiveLevel(file.get(), store.levels[0], "Beginner", board->beginnerSize));
    EXPECT_TRUE(ArchiveLevel(file.get(), store.levels[1], "Intermediate", board->intermediateSize));
    EXPECT_TRUE(ArchiveLevel(file.get(), store.levels[2], "Expert", board->expertSize));
    EXPECT_TRUE(CloseReportFile(std::move(file)));
    // Expert: 480 cells, 99 mines; 60 s, 3BV 150.
    EXPECT_EQ(Read(false),
              "Square field records as at 2009-05-17\n"
              "=====================================\n"
              "\n"
              "Expert\n"
              "------\n"
              "\n"
              "Perimeter (auto-mark)\n"
              "---------------------\n"
              "\n"
              "Only\n"
              "\n"
              " 60.000    1.650    2.500   150   39.370  2009-05-17  DONFIMF\n"
              "\n"
              "\n" +
                  Rule + "\n\n\n");
    // Writing leaves the blocks to the caller.
    EXPECT_EQ(store.levels[1][3].played, 1);
    EXPECT_EQ(store.levels[2][4].won, 1);

    // anyWon starts true to show that ScanLevelStats sets it rather than only raising it. The
    // return value tells whether the level has any games.
    bool anyWon = true;
    EXPECT_FALSE(ScanLevelStats(store.levels[0], anyWon));
    EXPECT_FALSE(anyWon);
    EXPECT_TRUE(ScanLevelStats(store.levels[1], anyWon));
    EXPECT_FALSE(anyWon);
    EXPECT_TRUE(ScanLevelStats(store.levels[2], anyWon));
    EXPECT_TRUE(anyWon);
}

TEST_F(ReportsTest, AWinOfAThousandSecondsOrMore)
{
    GameStats& s = board->records.levels[0][0];
    Win(s, 1000000, 40);
    // The time table has no entry for it; the 3BV/s table has.
    const std::string line = "1000.000    0.010    0.040    40   56.338  2009-05-17  DONFIMF";
    // The records report lists nothing under Only, while the best report prints an empty Time line
    // and the game on the 3BV/s line.
    EXPECT_EQ(ClearReport(s, "Beginner Clear"),
              "Square field Beginner Clear records as at 2009-05-17\n"
              "====================================================\n"
              "\n"
              "Only\n"
              "\n"
              "\n"
              "\n"
              "\n" +
                  Rule + "\n\n\n");
    EXPECT_EQ(BestReport(),
              "Square field best records as at 2009-05-17\n"
              "==========================================\n"
              "\n"
              "Beginner\n"
              "--------\n"
              "\n"
              "Clear\n"
              "\n"
              "   Time: \n"
              "  3BV/s: " +
                  line +
                  "\n"
                  "\n"
                  "\n" +
                  Rule + "\n\n\n");
}

TEST_F(ReportsTest, NumbersKeepTheirPointInAnyLocale)
{
    // A locale with a decimal comma, built in a private directory.
    const std::string locales = dir + "/locales";
    fs::create_directories(locales);
    // localedef builds the locale in the test's own directory, and LOCPATH makes setlocale look
    // there. If either step fails, the test is skipped.
    const std::string make = "localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "no locale with a decimal comma can be built here";
    setenv("LOCPATH", locales.c_str(), 1);
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string previous = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        unsetenv("LOCPATH");
        GTEST_SKIP() << "the built locale cannot be used";
    }
    // Confirms the decimal comma is in force before the report is written.
    ASSERT_EQ(StrFormat("%.1f", 8.1), "8,1");

    GameStats& s = board->records.levels[0][0];
    Win(s, 12345, 30);
    const std::string report = ClearReport(s, "Beginner Clear");
    // Outside the report the locale is the player's again.
    const std::string after = StrFormat("%.1f", 8.1);
    // The old LC_NUMERIC and LOCPATH are restored before the checks, so a failed expectation
    // cannot leave the comma locale set for later tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
    unsetenv("LOCPATH");
    EXPECT_NE(report.find(" 12.345    0.810    2.430    30   42.254  2009-05-17  DONFIMF\n"), std::string::npos)
        << report;
    EXPECT_EQ(after, "8,1");
}

TEST_F(ReportsTest, AFileThatCannotBeWritten)
{
    GameStats& s = board->records.levels[0][0];
    Win(s, 12345, 30);
    MakeDirectories(UserDataDir());
    // The report's name is taken by a directory: it cannot be opened.
    fs::create_directory(ReportPath(false));
    EXPECT_EQ(OpenReportFile(""), nullptr);
    // Closing a null file reports failure.
    EXPECT_FALSE(CloseReportFile(nullptr));
    fs::remove(ReportPath(false));
    // Writes past a file-size limit fail: the report is not whole.
    std::unique_ptr<ReportFile> file = OpenReportFile("");
    ASSERT_NE(file, nullptr);
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit normal = limit;
    // A 16-byte soft limit is shorter than the header alone, so the report cannot be written
    // whole.
    limit.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    WriteRecordsSection(s, file.get(), "Clear", board->beginnerSize);
    const bool whole = CloseReportFile(std::move(file));
    // The limit and the handler are restored before the expectation, so the rest of the run writes
    // normally.
    setrlimit(RLIMIT_FSIZE, &normal);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(whole);
}

TEST_F(ReportsTest, ANameThatIsNoRegularFileIsLeftAlone)
{
    using namespace file_kinds;
    GameStats& s = board->records.levels[0][0];
    Win(s, 12345, 30);
    MakeDirectories(UserDataDir());
    for (const bool best : {false, true}) {
        const std::string path = ReportPath(best);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (best ? " for best.txt" : " for records.txt"));
            // Make may fail for a kind the process cannot create. Only EPERM is accepted, for
            // device nodes.
            if (!Make(row.kind, path)) {
                ASSERT_EQ(errno, EPERM) << std::strerror(errno);
                continue;  // device nodes need root
            }
            // The name's shape before opening must survive the attempt unchanged.
            const Shape before = ShapeOf(path);
            {
                // The guard's scope covers the open, the write and the close, and ends before the
                // shape is checked.
                HangGuard guard(10);
                std::unique_ptr<ReportFile> file = OpenReportFile(best ? nullptr : "");
                // A link to nothing makes the file it names, as a missing name does.
                EXPECT_EQ(file != nullptr, row.reason == nullptr);
                // WriteRecordsSection is called even when the open failed, with a null file.
                WriteRecordsSection(s, file.get(), "Clear", board->beginnerSize);
                EXPECT_EQ(CloseReportFile(std::move(file)), row.reason == nullptr);
            }
            EXPECT_EQ(ShapeOf(path), before);
            // For a dangling link, the report goes into the file the link names and can be read
            // through the link.
            if (row.kind == Kind::DanglingLink) {
                EXPECT_NE(Read(best).find("Clear"), std::string::npos);
            }
            // Each kind is removed before the next one is made at the same path.
            Remove(path);
        }
    }
}

}  // namespace
