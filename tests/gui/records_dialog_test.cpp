/*
 * Tests the Records dialog built over a block of game statistics. It covers the Time and 3BV/s
 * tables with highlighted new entries and option icons, the Statistics page of counts, streaks and
 * averages rows, the level choice with saved layouts, the automatic-option boxes, and the buttons
 * that clear or save records to report files. Most tests construct a RecordsDialog directly and
 * drive its controls by sending, at once, the command events a click would send; ShowRecordsDialog
 * and the buttons' message boxes run under wxTEST_DIALOG with expectation classes that inspect or
 * answer them. RecordsDialogTest pins the time zone and clock so that filed games carry the date
 * 2009-05-17, and ClearingTest adds an empty data directory and catches messages through
 * showMessageHook. The last test starts the real program, wins a game with mouse events and
 * photographs each page.
 */
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "engine/paths.h"
#include "engine/services.h"
#include "engine/square_board.h"
#include "game_runner.h"
#include "gui_support.h"
#include "records/record_lines.h"
#include "records/records_dialog.h"
#include "records/reports.h"
#include "unit/records_support.h"
#include "option_icon_support.h"
#include "unit/test_support.h"
#include "window/game_panel.h"
#include "window/images.h"

namespace {

// The number of a shown option icon, -1 for a hidden icon.
int IconId(const wxStaticBitmap* icon)
{
    // A hidden icon reads -1; -2 marks a shown icon with no valid bitmap, so it matches no
    // expected number.
    if (!icon->IsShown())
        return -1;
    const wxBitmap bmp = icon->GetBitmap();
    if (!bmp.IsOk())
        return -2;
    return OptionIconNumber(bmp);
}

std::string Tip(const wxWindow* window)
{
    const wxToolTip* tip = window->GetToolTip();
    // An empty string stands for no tooltip, so an expectation of "" passes whether the tip is
    // absent or empty.
    return tip ? tip->GetTip().utf8_string() : std::string();
}

std::string Label(const wxStaticText* text)
{
    return text->GetLabel().utf8_string();
}

template <size_t N>
std::vector<std::string> Labels(wxStaticText* const (&texts)[N])
{
    std::vector<std::string> out;
    for (const wxStaticText* t : texts)
        out.push_back(Label(t));
    return out;
}

bool Highlighted(const wxStaticText* text)
{
    // Highlighted means exactly the system highlight colour as foreground; any other colour counts
    // as plain.
    return text->GetForegroundColour() == wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
}

// Rows of a table tab whose six texts are all in the highlight colour;
// a row partly highlighted counts as -1.
std::vector<int> HighlightedRows(const RecordsDialog& dlg, int tab)
{
    std::vector<int> rows;
    for (int r = 0; r < RecordTableSize; r++) {
        // n counts how many of the row's six texts are highlighted.
        int n = 0;
        for (const wxStaticText* t : dlg.tables[tab].rowTexts[r])
            n += Highlighted(t);
        // A fully highlighted row adds its index; a partly highlighted one adds -1, which no
        // expected list holds, so such a row always fails the comparison.
        if (n == 6)
            rows.push_back(r);
        else if (n != 0)
            rows.push_back(-1);
    }
    return rows;
}

void Click(wxCheckBox* box, bool value)
{
    // SetValue alone sends no event, so the dialog's handler is reached by building the
    // wxEVT_CHECKBOX event a click would send and processing it at once; SetInt carries the new
    // state for handlers that read it from the event.
    box->SetValue(value);
    wxCommandEvent ev(wxEVT_CHECKBOX, box->GetId());
    ev.SetEventObject(box);
    ev.SetInt(value);
    box->ProcessWindowEvent(ev);
}

void Choose(RecordsDialog& dlg, int entry)
{
    // As in Click: the selection is set, then the wxEVT_CHOICE event with the entry index is
    // processed synchronously.
    dlg.levelChoice->SetSelection(entry);
    wxCommandEvent ev(wxEVT_CHOICE, dlg.levelChoice->GetId());
    ev.SetEventObject(dlg.levelChoice);
    ev.SetInt(entry);
    dlg.levelChoice->ProcessWindowEvent(ev);
}

// Changes the tab as a click on it does.
void SelectTab(RecordsDialog& dlg, int tab)
{
    // SetSelection, unlike ChangeSelection, sends the page-changing and page-changed events that
    // the dialog handles.
    dlg.notebook->SetSelection(tab);
}

std::vector<std::string> Choices(const RecordsDialog& dlg)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < dlg.levelChoice->GetCount(); i++)
        out.push_back(dlg.levelChoice->GetString(i).utf8_string());
    return out;
}

// A page code: the dialog opens on that tab without announcing anything.
uint32_t PageCode(int page)
{
    // Pages 0, 1 and 2 give -2, -3 and -4 as 32-bit codes; NewEntriesAreHighlighted shows these
    // open tabs 0, 1 and 2 under the plain "Records" title.
    return static_cast<uint32_t>(-(page + 2));
}

// Runs checks on a modal Records dialog while it is open, and closes it.
class InspectModal : public wxExpectModalBase<wxDialog, InspectModal> {
public:
    explicit InspectModal(std::function<void(RecordsDialog*)> check) : check_(std::move(check)) {}

protected:
    int OnInvoked(wxDialog* dlg) const override
    {
        // A dialog of another class fails the test but is still closed with wxID_OK, so ShowModal
        // returns and the test goes on.
        auto* records = dynamic_cast<RecordsDialog*>(dlg);
        EXPECT_NE(records, nullptr) << "another dialog: " << dlg->GetTitle();
        if (records)
            check_(records);
        return wxID_OK;
    }

private:
    std::function<void(RecordsDialog*)> check_;
};

class RecordsDialogTest : public BoardFixture<SquareBoard> {
protected:
    void SetUp() override
    {
        BoardFixture<SquareBoard>::SetUp();
        // Every test starts on the Beginner level of a square board, 81 cells with 10 mines and so
        // 71 safe; the click counts are fixed before any game is filed.
        board->levelId = LevelBeginner;
        board->currentSize = board->beginnerSize;  // 81 cells, 10 mines
        board->leftClicks = 5;
        board->rightClicks = 0;
        // IconId reads numbers back from the option icon bitmaps this sets up.
        UseNumberedOptionIcons();
    }
    void TearDown() override
    {
        // Pictures are released before the base fixture tears the board down.
        ReleasePictures();
        BoardFixture<SquareBoard>::TearDown();
    }

    // levels[level][k]: level 0 to 2 is Beginner to Expert and k the combination of options, as
    // the tests use it (1 auto-mark, 2 auto-open, 3 perimeter).
    GameStats& Block(int level = 0, int k = 0) { return board->records.levels[level][k]; }
    // The game is filed with the board's current size, which decides its Speed and Rating.
    int Win(GameStats& s, int timeMs, int threeBV) { return RecordWin(s, *board, timeMs, threeBV); }
    void Lose(GameStats& s, int threeBV) { RecordLoss(s, *board, threeBV); }
    // Ten wins of 1..10 s, each with 3BV 20: both tables hold the same games.
    void FillTables(GameStats& s)
    {
        // Times of 1 to 10 s with 3BV 20 give 3BV/s 20, 10, ..., 2, so the time and 3BV/s tables
        // list the same games in the same order.
        for (int k = 1; k <= 10; k++)
            Win(s, k * 1000, 20);
    }

    ZonePin zone{ZoneWithSummer};
    // With the summer time zone and a clock starting at 2009-05-17 14:00, dates and "14:00:00
    // Sunday" tips come out as the tests expect.
    SteppingClock clock{LocalDate(2009, 5, 17, 14, 0)};
};

TEST_F(RecordsDialogTest, AnEmptyBlockShowsNoGames)
{
    // PageCode(0) opens on the Time tab under the plain title.
    RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
    EXPECT_EQ(dlg.GetTitle(), "Records");
    EXPECT_EQ(dlg.notebook->GetSelection(), 0);
    EXPECT_EQ(dlg.notebook->GetPageText(0), "Time");
    EXPECT_EQ(dlg.notebook->GetPageText(1), "3BV/s");
    EXPECT_EQ(dlg.notebook->GetPageText(2), "Statistics");
    // With no wins, each table tab shows its no-wins panel instead of the records.
    for (int tab = 0; tab < 2; tab++) {
        SelectTab(dlg, tab);
        EXPECT_FALSE(dlg.tables[tab].recordsPanel->IsShown()) << tab;
        EXPECT_TRUE(dlg.tables[tab].noWinsPanel->IsShown()) << tab;
    }
    // With no games at all, the Statistics tab shows its no-games panel.
    SelectTab(dlg, 2);
    EXPECT_FALSE(dlg.statsPanel->IsShown());
    EXPECT_TRUE(dlg.noGamesPanel->IsShown());
}

TEST_F(RecordsDialogTest, LossesOnly)
{
    GameStats& s = Block();
    // Losses count as played but enter neither table.
    for (int threeBV : {20, 30, 40})
        Lose(s, threeBV);
    RecordsDialog dlg(&s, LevelBeginner, PageCode(0));
    EXPECT_FALSE(dlg.tables[0].recordsPanel->IsShown());
    EXPECT_TRUE(dlg.tables[0].noWinsPanel->IsShown());

    SelectTab(dlg, 2);
    ASSERT_TRUE(dlg.statsPanel->IsShown());
    EXPECT_FALSE(dlg.noGamesPanel->IsShown());
    EXPECT_EQ(Label(dlg.wonValue), "      0");
    EXPECT_EQ(Label(dlg.playedValue), "      3");
    EXPECT_EQ(Label(dlg.ratioValue), "      0%");
    EXPECT_EQ(Label(dlg.longestWinningValue), "-");
    EXPECT_EQ(Label(dlg.longestLosingValue), "3");
    EXPECT_EQ(Label(dlg.streakLabel), "Current losing streak:");
    EXPECT_EQ(Label(dlg.streakValue), "3");
    // No one-click wonders: that line is hidden.
    EXPECT_FALSE(dlg.oneClickLabel->IsShown());
    EXPECT_FALSE(dlg.oneClickValue->IsShown());
    EXPECT_EQ(Label(dlg.averageLabels[0]), "Average:");
    // 3BV and Rating over the three games: 30 and 3000 / 71.
    EXPECT_EQ(Labels(dlg.averageValues[0]), (std::vector<std::string>{"", "", "", "30", "42.254"}));
    // Only the first averages row is used; the other three are blank.
    for (int r = 1; r < 4; r++) {
        EXPECT_EQ(Label(dlg.averageLabels[r]), "") << r;
        EXPECT_EQ(Labels(dlg.averageValues[r]), std::vector<std::string>(5, "")) << r;
    }
}

// The five texts an averages row shows for a mode.
std::vector<std::string> RowTexts(const GameStats& s, const LevelSize& size, int table, int mode)
{
    // The overall mode is worked out here from totals over all games played, with only 3BV and
    // Rating shown; the other modes print AverageValues' five numbers to three places, 3BV whole,
    // and a refusal gives "?", which no label ever shows.
    if (mode == AveragesOverall)
        return {"", "", "", StrFormat("%.0f", double(s.totalThreeBV) / s.played),
                StrFormat("%.3f", s.ratingSum / s.played)};
    double v[5];
    if (!AverageValues(s, size, table, mode, v))
        return std::vector<std::string>(5, "?");
    return {StrFormat("%.3f", v[0]), StrFormat("%.3f", v[1]), StrFormat("%.3f", v[2]), StrFormat("%.0f", v[3]),
            StrFormat("%.3f", v[4])};
}

TEST_F(RecordsDialogTest, StatisticsAveragesRows)
{
    struct Row {
        const char* label;
        int table;
        int mode;
    };
    // Winning averages cover won games only and overall averages cover all games; both are taken
    // from statistics table index 2.
    const Row overall{"Average overall:", 2, AveragesOverall};
    const Row winning{"Average winning:", 2, AveragesWinning};
    struct Case {
        const char* what;
        int wins;
        int losses;
        bool sameBest;  // both tables hold the same ten games
        std::vector<Row> rows;
    };
    // Each case lists, in order, the averages rows the Statistics page shows, with the table and
    // mode whose numbers belong there; labels change with the counts, e.g. one game gives "Game
    // played:" and several give "Average:".
    const Case cases[] = {
        {"one loss", 0, 1, true, {{"Game played:", 2, AveragesOverall}}},
        {"losses", 0, 3, true, {{"Average:", 2, AveragesOverall}}},
        {"one win", 1, 0, true, {{"Game played:", 2, AveragesWinning}}},
        {"wins only", 4, 0, true, {{"Average:", 2, AveragesWinning}}},
        {"one win among four", 1, 3, true, {{"Game won:", 2, AveragesWinning}, {"Average:", 2, AveragesOverall}}},
        {"some wins", 4, 2, true, {winning, overall}},
        {"eleven wins, same best", 11, 0, true,
         {{"Average best:", 0, AveragesBest}, {"Average overall:", 2, AveragesWinning}}},
        {"eleven wins and a loss, same best", 11, 1, true,
         {{"Average best:", 0, AveragesBest}, winning, overall}},
        {"eleven wins, other best", 11, 0, false,
         {{"Average best time:", 0, AveragesBest},
          {"Average best 3BV/s:", 1, AveragesBest},
          {"Average overall:", 2, AveragesWinning}}},
        {"eleven wins and a loss, other best", 11, 1, false,
         {{"Average best time:", 0, AveragesBest}, {"Average best 3BV/s:", 1, AveragesBest}, winning, overall}},
    };
    for (const Case& c : cases) {
        GameStats& s = Block();
        // Each case starts from an empty block.
        s = GameStats();
        for (int k = 0; k < c.losses; k++)
            Lose(s, 11 + 2 * k);
        // Slower games with the same 3BV: the fastest are also the best 3BV/s.
        for (int k = 0; k < c.wins; k++)
            Win(s, 4000 + 1000 * k, 20 + k % 2);
        if (!c.sameBest) {
            // A slow game with a huge 3BV leads the 3BV/s table only.
            s.bestRates[9] = s.bestRates[0];
            // Each 3BV/s entry moves down one place, the last dropping out, and the top becomes a
            // copy of the fastest game refiled as 60 s with 3BV 5000, about 83 3BV/s.
            for (int k = 9; k > 0; k--)
                s.bestRates[k] = s.bestRates[k - 1];
            s.bestRates[0] = s.bestTimes[0];
            s.bestRates[0].timeMs = 60000;
            s.bestRates[0].threeBV = 5000;
        }
        // PageCode(2) opens on the Statistics page.
        RecordsDialog dlg(&s, LevelBeginner, PageCode(2));
        ASSERT_TRUE(dlg.statsPanel->IsShown()) << c.what;
        // There are four averages rows; those a case does not name must be blank.
        for (size_t r = 0; r < 4; r++) {
            if (r < c.rows.size()) {
                const Row& row = c.rows[r];
                EXPECT_EQ(Label(dlg.averageLabels[r]), row.label) << c.what << " row " << r;
                // Expected texts come from RowTexts at the Beginner size, so this checks which
                // numbers go in which row rather than the arithmetic.
                EXPECT_EQ(Labels(dlg.averageValues[r]), RowTexts(s, board->beginnerSize, row.table, row.mode))
                    << c.what << " row " << r;
            } else {
                EXPECT_EQ(Label(dlg.averageLabels[r]), "") << c.what << " row " << r;
                EXPECT_EQ(Labels(dlg.averageValues[r]), std::vector<std::string>(5, "")) << c.what << " row " << r;
            }
        }
    }
}

TEST_F(RecordsDialogTest, CountsRatioAndStreaks)
{
    struct Case {
        // streak is signed, positive while winning and negative while losing, and longestLosing is
        // held negative too; the cases expect every count shown without a sign.
        int won, played, oneClick, streak, longestWinning, longestLosing;
        const char* wonText;
        const char* playedText;
        const char* ratioText;
        const char* oneClickText;  // null: the line is hidden
        const char* streakLabel;
        const char* streakText;
        const char* longestWinningText;
        const char* longestLosingText;
    };
    // Ratios round to whole percent: 2 / 3 gives 67%, 1 / 8 = 12.5% gives 13%, 1 / 3 gives 33%; a
    // one-click count of zero hides that line, and a longest streak of zero shows "-".
    const Case cases[] = {
        {2, 3, 0, 1, 1, -1, "      2", "      3", "    67%", nullptr, "Current winning streak:", "1", "1", "1"},
        {1, 8, 2, -7, 1, -7, "      1", "      8", "    13%", "      2", "Current losing streak:", "7", "1", "7"},
        {1, 3, 0, 0, 0, 0, "      1", "      3", "    33%", nullptr, "Current winning streak:", "0", "-", "-"},
        {0, 5, 12, -5, 0, -5, "      0", "      5", "      0%", "    12", "Current losing streak:", "5", "-", "5"},
        {1000, 1000, 0, 1000, 1000, 0, "1000", "1000", "  100%", nullptr, "Current winning streak:", "1000", "1000",
         "-"},
    };
    for (const Case& c : cases) {
        GameStats& s = Block();
        s = GameStats();
        s.won = c.won;
        s.played = c.played;
        s.oneClickWonders = c.oneClick;
        s.streak = c.streak;
        s.longestWinning = c.longestWinning;
        s.longestLosing = c.longestLosing;
        RecordsDialog dlg(&s, LevelBeginner, PageCode(2));
        EXPECT_EQ(Label(dlg.wonValue), c.wonText) << c.won << "/" << c.played;
        EXPECT_EQ(Label(dlg.playedValue), c.playedText) << c.won << "/" << c.played;
        EXPECT_EQ(Label(dlg.ratioValue), c.ratioText) << c.won << "/" << c.played;
        EXPECT_EQ(dlg.oneClickLabel->IsShown(), c.oneClickText != nullptr) << c.won << "/" << c.played;
        EXPECT_EQ(dlg.oneClickValue->IsShown(), c.oneClickText != nullptr) << c.won << "/" << c.played;
        if (c.oneClickText) {
            EXPECT_EQ(Label(dlg.oneClickLabel), "One-click wonders:");
            EXPECT_EQ(Label(dlg.oneClickValue), c.oneClickText);
        }
        EXPECT_EQ(Label(dlg.streakLabel), c.streakLabel) << c.won << "/" << c.played;
        EXPECT_EQ(Label(dlg.streakValue), c.streakText) << c.won << "/" << c.played;
        EXPECT_EQ(Label(dlg.longestWinningValue), c.longestWinningText) << c.won << "/" << c.played;
        EXPECT_EQ(Label(dlg.longestLosingValue), c.longestLosingText) << c.won << "/" << c.played;
    }
}

TEST_F(RecordsDialogTest, TheLargestCountsShowWhole)
{
    // INT32_MAX, the largest count a field holds, must show in full and fit its place on the page.
    const int32_t most = INT32_MAX;
    struct Case {
        const char* what;
        int32_t won, streak, longestWinning, longestLosing;
    } cases[] = {
        {"winning", most, most, most, 0},
        {"losing", 0, -most, 0, -most},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameStats& s = Block();
        s = GameStats();
        s.played = most;
        s.won = c.won;
        s.oneClickWonders = most;
        s.streak = c.streak;
        s.longestWinning = c.longestWinning;
        s.longestLosing = c.longestLosing;
        RecordsDialog dlg(&s, LevelBeginner, PageCode(2));
        ASSERT_TRUE(dlg.statsPanel->IsShown());
        std::vector<wxStaticText*> counts = {dlg.oneClickValue, dlg.playedValue, dlg.streakValue};
        // With no wins the won count is zero and is left out; the longest streak checked is the
        // one that holds the maximum.
        counts.push_back(c.won ? dlg.wonValue : nullptr);
        counts.push_back(c.won ? dlg.longestWinningValue : dlg.longestLosingValue);
        // The panel's client area placed at the origin, in the same coordinates as its children's
        // GetRect.
        const wxRect panel(dlg.statsPanel->GetClientSize());
        for (wxStaticText* count : counts) {
            if (!count)
                continue;
            EXPECT_EQ(Label(count), "2147483647");
            const wxRect at = count->GetRect();
            // Wide enough for its text, inside the panel, and over no other text.
            EXPECT_GE(at.width, count->GetTextExtent(count->GetLabel()).x) << Label(count);
            EXPECT_TRUE(panel.Contains(at)) << Label(count);
            for (wxWindow* other : dlg.statsPanel->GetChildren()) {
                // Only shown children with text count as overlaps; hidden or empty ones may lie
                // under a count.
                if (other != count && other->IsShown() && !other->GetLabel().empty()) {
                    EXPECT_FALSE(other->GetRect().Intersects(at)) << Label(count) << " over " << other->GetLabel();
                }
            }
        }
    }
}

TEST_F(RecordsDialogTest, TableRowsAndAverages)
{
    GameStats& s = Block();
    Win(s, 12345, 30);  // 2009-05-17 14:00:00
    Win(s, 20, 25);     // 3BV/s 1250
    Lose(s, 10);
    RecordsDialog dlg(&s, LevelBeginner, PageCode(0));
    const RecordsDialog::TablePage& time = dlg.tables[0];
    ASSERT_TRUE(time.recordsPanel->IsShown());
    EXPECT_FALSE(time.noWinsPanel->IsShown());
    EXPECT_EQ(Labels(time.headerTexts),
              (std::vector<std::string>{"Time", "Speed", "3BV/s", "3BV", "Rating", "Date", "Options"}));
    // Fastest first: the 20 ms game leads with Speed 500 and 3BV/s 1250, then the 12.345 s game.
    EXPECT_EQ(Labels(time.rowTexts[0]),
              (std::vector<std::string>{"0.020", "500.000", "1250", "25", "35.211", "2009-05-17"}));
    EXPECT_EQ(Labels(time.rowTexts[1]),
              (std::vector<std::string>{"12.345", "0.810", "2.430", "30", "42.254", "2009-05-17"}));
    EXPECT_EQ(Tip(time.rowTexts[1][5]), "14:00:00 Sunday");
    // The loss enters no table, so the third row is blank.
    EXPECT_EQ(Labels(time.rowTexts[2]), std::vector<std::string>(6, ""));
    // Averages of the two wins: time (12.345 + 0.020) / 2 = 6.183, Speed (0.810 + 500) / 2 =
    // 250.405, 3BV/s (2.430 + 1250) / 2 = 626.215, 3BV 55 / 2 = 27.5 shown as 28, Rating (42.254 +
    // 35.211) / 2 = 38.732.
    EXPECT_EQ(Labels(time.averageTexts),
              (std::vector<std::string>{"6.183", "250.405", "626.215", "28", "38.732", "2009-05-17", "2 won"}));

    SelectTab(dlg, 1);
    const RecordsDialog::TablePage& rate = dlg.tables[1];
    ASSERT_TRUE(rate.recordsPanel->IsShown());
    // The 3BV/s tab swaps the first and third columns: 3BV/s leads and the time is third.
    EXPECT_EQ(Label(rate.headerTexts[0]), "3BV/s");
    EXPECT_EQ(Label(rate.headerTexts[2]), "Time");
    EXPECT_EQ(Labels(rate.rowTexts[0]),
              (std::vector<std::string>{"1250", "500.000", "0.020", "25", "35.211", "2009-05-17"}));
    EXPECT_EQ(Label(rate.averageTexts[0]), "626.215");
    EXPECT_EQ(Label(rate.averageTexts[2]), "6.183");

    // Fixed-size labels keep the size of their placeholders.
    for (int r = 0; r < RecordTableSize; r++)
        for (int c = 0; c < 6; c++)
            EXPECT_EQ(time.rowTexts[r][c]->GetSize(), time.rowTexts[0][c]->GetSize()) << r << "," << c;
    // The time column is wide enough for three integer digits, right-aligned, and its labels are
    // not resized to their text, so columns stay aligned.
    EXPECT_GE(time.rowTexts[0][0]->GetSize().x, time.rowTexts[0][0]->GetTextExtent("888.888").x);
    EXPECT_TRUE(time.rowTexts[0][0]->HasFlag(wxALIGN_RIGHT));
    EXPECT_TRUE(time.rowTexts[0][0]->HasFlag(wxST_NO_AUTORESIZE));
}

TEST_F(RecordsDialogTest, AutomaticBoxesExcludeEachOther)
{
    // One win in each automatic combination, with 3BV 11 and 22 to tell them apart in the tables.
    Win(Block(0, 1), 5000, 11);  // auto-mark
    Win(Block(0, 2), 6000, 22);  // auto-open
    // With optAutoOpen on, the dialog opens on the auto-open combination: its box is checked and
    // 22 is shown.
    optAutoOpen = true;
    RecordsDialog dlg(&Block(0, 2), LevelBeginner, PageCode(0));
    EXPECT_FALSE(dlg.autoMarkBox->GetValue());
    EXPECT_TRUE(dlg.autoOpenBox->GetValue());
    EXPECT_EQ(Label(dlg.tables[0].rowTexts[0][3]), "22");

    // Checking auto-mark clears auto-open and switches the tables to combination 1.
    Click(dlg.autoMarkBox, true);
    EXPECT_FALSE(dlg.autoOpenBox->GetValue());
    EXPECT_EQ(dlg.Combination(), 1);
    EXPECT_EQ(Label(dlg.tables[0].rowTexts[0][3]), "11");

    Click(dlg.autoOpenBox, true);
    EXPECT_FALSE(dlg.autoMarkBox->GetValue());
    EXPECT_EQ(Label(dlg.tables[0].rowTexts[0][3]), "22");

    // Clearing a box leaves the other alone.
    Click(dlg.autoOpenBox, false);
    // With both boxes clear the combination has no wins, so the records panel hides.
    EXPECT_FALSE(dlg.autoMarkBox->GetValue());
    EXPECT_FALSE(dlg.tables[0].recordsPanel->IsShown());
    Click(dlg.autoMarkBox, true);
    Click(dlg.autoMarkBox, false);
    EXPECT_FALSE(dlg.autoOpenBox->GetValue());

    // Perimeter alone, with both automatic boxes off, is combination 3.
    Click(dlg.perimeterBox, true);
    EXPECT_EQ(dlg.Combination(), 3);
}

TEST_F(RecordsDialogTest, BothAutomaticOptionsAreRestoredAfterTheDialog)
{
    Win(Block(0, 0), 5000, 11);
    optAutoMark = optAutoOpen = true;
    bool marks[2] = {true, true}, opens[2] = {true, true};
    std::string shown;
    // The dialog opens on tab 1, as the inspection checks; while it is open both global options
    // read false and both boxes are clear, so combination 0's entry with 3BV 11 is shown, and once
    // it closes both options are back on.
    wxTEST_DIALOG(ShowRecordsDialog(&board->records, LevelBeginner, 1),
                  InspectModal([&](RecordsDialog* dlg) {
                      marks[0] = optAutoMark;
                      opens[0] = optAutoOpen;
                      marks[1] = dlg->autoMarkBox->GetValue();
                      opens[1] = dlg->autoOpenBox->GetValue();
                      EXPECT_EQ(dlg->notebook->GetSelection(), 1);
                      shown = Label(dlg->tables[1].rowTexts[0][3]);
                  }));
    EXPECT_FALSE(marks[0]);
    EXPECT_FALSE(opens[0]);
    EXPECT_FALSE(marks[1]);
    EXPECT_FALSE(opens[1]);
    EXPECT_EQ(shown, "11");
    EXPECT_TRUE(optAutoMark);
    EXPECT_TRUE(optAutoOpen);
}

// Return pressed on the keyboard, through the X server, as the window opens.
TEST_F(RecordsDialogTest, ReturnClosesTheNewRecordWindow)
{
    FillTables(Block());
    // Code 2 | 10 << 16 opens as "New Record Time!", as NewEntriesAreHighlighted shows.
    RecordsDialog dlg(&Block(), LevelBeginner, 2 | 10 << 16);
    wxUIActionSimulator sim;
    bool pressed = false;
    wxTimer press;
    // Every 100 ms the dialog is raised until it is active, then Return is sent once through the X
    // server with wxUIActionSimulator.
    press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (pressed || !dlg.IsShown())
            return;
        if (!dlg.IsActive()) {
            dlg.Raise();
            return;
        }
        pressed = true;
        sim.Char(WXK_RETURN);
    });
    // A window that takes no Return is closed here, after a while.
    wxTimer giveUp;
    // After 10 s the dialog is cancelled, so a missing Return fails the test instead of hanging
    // it.
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dlg.EndModal(wxID_CANCEL); });
    press.Start(100);
    giveUp.StartOnce(10000);
    // wxID_OK means the Return reached the dialog's default action.
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    press.Stop();
    giveUp.Stop();
    EXPECT_TRUE(pressed) << "the window never became active";
}

TEST_F(RecordsDialogTest, NewEntriesAreHighlighted)
{
    struct Case {
        int32_t code;
        const char* title;
        int firstTab;
        std::vector<int> timeRows;  // highlighted on "Time"
        std::vector<int> rateRows;  // highlighted on "3BV/s"
    };
    // The low 16 bits give the new entry's place in the time table and the high bits its place in
    // the 3BV/s table, with 10 meaning none and 0 marking row 0 of both; negative codes are page
    // codes with no new entry. With only a 3BV/s entry the dialog opens on that tab.
    const Case cases[] = {
        {2 | 10 << 16, "New Record Time!", 0, {2}, {}},
        {2 | 5 << 16, "New Record Time & 3BV/s!", 0, {2}, {5}},
        {0, "New Record Time & 3BV/s!", 0, {0}, {0}},
        {10 | 0 << 16, "New Record 3BV/s!", 1, {}, {0}},
        {-2, "Records", 0, {}, {}},
        {-3, "Records", 1, {}, {}},
        {-4, "Records", 2, {}, {}},
    };
    // Full tables for Beginner, Intermediate and the perimeter combination, so the rows new on
    // Beginner also exist elsewhere and must show plain there.
    FillTables(Block());
    FillTables(Block(1));
    FillTables(Block(0, 3));
    for (const Case& c : cases) {
        // Each code opens a fresh dialog over the same Beginner block.
        RecordsDialog dlg(&Block(), LevelBeginner, static_cast<uint32_t>(c.code));
        EXPECT_EQ(dlg.GetTitle(), c.title) << c.code;
        EXPECT_EQ(dlg.notebook->GetSelection(), c.firstTab) << c.code;
        // The opening tab is checked first, then the other.
        for (int tab : {c.firstTab == 1 ? 1 : 0, c.firstTab == 1 ? 0 : 1}) {
            SelectTab(dlg, tab);
            EXPECT_EQ(HighlightedRows(dlg, tab), tab == 0 ? c.timeRows : c.rateRows) << c.code << " tab " << tab;
        }
        // Another level, or another combination, shows no new entries.
        for (int tab : {0, 1}) {
            SelectTab(dlg, tab);
            // Entry 1 is Intermediate, whose rows are full but not new; back on Beginner the
            // highlight returns, and turning perimeter on shows combination 3 plain.
            Choose(dlg, 1);
            EXPECT_EQ(HighlightedRows(dlg, tab), std::vector<int>()) << c.code << " tab " << tab;
            Choose(dlg, 0);
            EXPECT_EQ(HighlightedRows(dlg, tab), tab == 0 ? c.timeRows : c.rateRows) << c.code << " tab " << tab;
            Click(dlg.perimeterBox, true);
            EXPECT_EQ(HighlightedRows(dlg, tab), std::vector<int>()) << c.code << " tab " << tab;
            Click(dlg.perimeterBox, false);
        }
    }
}

TEST_F(RecordsDialogTest, OptionIconsAndTheirTips)
{
    GameStats& s = Block();
    // Four entries in the time table: perimeter, every flag set, none, and values out of range.
    s.played = s.won = 4;
    GameRecord e;
    e.timeMs = 5000;
    e.threeBV = 20;
    e.date = LocalDate(2009, 5, 17);
    GameRecord perimeter = e;
    perimeter.start = StartPerimeter;
    perimeter.finish = FinishOpened;
    GameRecord all = e;
    all.start = StartDisplace;
    all.finish = FinishMarked;
    all.flags = CounterUpdate | RecordMarks | RecordTracking | RecordAutoClear | RecordWrapping;
    GameRecord plain = e;
    plain.start = StartNone;
    plain.finish = 0;
    GameRecord damaged = e;  // values no game writes, as a damaged file may hold
    damaged.start = 9;
    damaged.finish = -1;
    damaged.flags = 3;
    const GameRecord rows[4] = {perimeter, all, plain, damaged};
    for (int r = 0; r < 4; r++)
        s.bestTimes[r] = rows[r];

    struct Expect {
        std::vector<int> icons;
        std::vector<std::string> tips;
    };
    // Icon numbers and tips per row: the perimeter start shows no start icon, and out-of-range
    // start, finish and flag values hide their icons, yet tracking and automatic clearing still
    // show off.
    const Expect expected[4] = {
        {{-1, 7, 10, 16, 18}, {"", "Finish: Opened", "Counter: Normal", "Tracking: off", "Automatic Clearing: off"}},
        {{4, 8, 15, 17, 19},
         {"Start: Displace; Wrap", "Finish: Marked", "Counter: Update; Marks counter", "Tracking: on",
          "Automatic Clearing: on"}},
        {{0, 6, 10, 16, 18},
         {"Start: None", "Finish: Both", "Counter: Normal", "Tracking: off", "Automatic Clearing: off"}},
        {{-1, -1, -1, 16, 18}, {"", "", "", "Tracking: off", "Automatic Clearing: off"}},
    };
    // Once with tooltips on and once off; with them off every icon and button tip is empty.
    for (bool tips : {true, false}) {
        optTips = tips;
        RecordsDialog dlg(&s, LevelBeginner, PageCode(0));
        for (int r = 0; r < RecordTableSize; r++) {
            for (int i = 0; i < 5; i++) {
                const wxStaticBitmap* icon = dlg.tables[0].rowIcons[r][i];
                // Rows past the fourth hold no entry and show no icons.
                const int want = r < 4 ? expected[r].icons[i] : -1;
                EXPECT_EQ(IconId(icon), want) << "row " << r << " icon " << i;
                if (want >= 0) {
                    EXPECT_EQ(Tip(icon), tips ? expected[r].tips[i] : "") << "row " << r << " icon " << i;
                }
            }
        }
        const char* const buttonTips[5] = {
            "Erase these records (Time, 3BV/s & Statistics).", "Erase all records for this game.",
            "Erase all records for this combination of options.", "Erase every record.",
            "Write all the first records and winning averages to file.",
        };
        for (int b = 0; b < 5; b++)
            EXPECT_EQ(Tip(dlg.buttons[b]), tips ? buttonTips[b] : "") << b;
    }
}

TEST_F(RecordsDialogTest, SavedLayoutsInTheLevelChoice)
{
    // a is 20 x 20 with 80 mines, 320 safe cells; b is 5 x 5 with 1 mine.
    const LevelSize a{20, 20, 80}, b{5, 5, 1};
    ASSERT_GE(AddLayout(board->layoutNames, a), 0);
    ASSERT_GE(AddLayout(board->layoutNames, b), 0);
    GameStats* aStats = board->records.FindGameStats(LevelCustom, a, false, false, false);
    ASSERT_NE(aStats, nullptr);
    board->currentSize = a;
    // The win is filed at a's size, then the board goes back to Beginner.
    Win(*aStats, 10000, 150);
    board->currentSize = board->beginnerSize;

    RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
    // The three levels come first, then the saved layouts, the one added last first.
    EXPECT_EQ(Choices(dlg), (std::vector<std::string>{"Beginner", "Intermediate", "Expert", "  5 x   5,      1 mine",
                                                      "20 x 20,    80 mines"}));
    // Entry 4 is layout a, shown as the Custom level.
    Choose(dlg, 4);
    EXPECT_EQ(dlg.levelId, LevelCustom);
    EXPECT_EQ(dlg.levelSize, a);
    ASSERT_TRUE(dlg.tables[0].recordsPanel->IsShown());
    // Speed 80 mines / 10 s; Rating 150 x 100 / 320.
    EXPECT_EQ(Labels(dlg.tables[0].rowTexts[0]),
              (std::vector<std::string>{"10.000", "8.000", "15.000", "150", "46.875", "2009-05-17"}));
    // Entry 3, layout b, has no wins.
    Choose(dlg, 3);
    EXPECT_FALSE(dlg.tables[0].recordsPanel->IsShown());
}

TEST_F(RecordsDialogTest, TheCustomLevelOpensOnTheLayoutInPlay)
{
    const LevelSize a{20, 20, 80}, b{12, 12, 30};
    ASSERT_GE(AddLayout(board->layoutNames, a), 0);
    ASSERT_GE(AddLayout(board->layoutNames, b), 0);
    board->levelId = LevelCustom;
    board->currentSize = a;
    Win(*board->records.FindGameStats(LevelCustom, a, false, false, false), 10000, 150);
    // The Custom size was changed after the game began.
    for (const LevelSize custom : {b, LevelSize{30, 30, 99}}) {
        board->customSize = custom;
        int entry = -1;
        LevelSize shownSize;
        std::string shown;
        wxTEST_DIALOG(ShowRecordsDialog(&board->records, LevelCustom, 0),
                      InspectModal([&](RecordsDialog* dlg) {
                          entry = dlg->levelChoice->GetSelection();
                          shownSize = dlg->levelSize;
                          shown = Label(dlg->tables[0].rowTexts[0][3]);
                      }));
        // The dialog follows the size of the game in play, a, not the Custom size now set: entry 3
        // plus a's place among the layouts.
        EXPECT_EQ(entry, 3 + FindLayout(board->layoutNames, a));
        EXPECT_EQ(shownSize, a);
        EXPECT_EQ(shown, "150");
    }
}

TEST_F(RecordsDialogTest, LevelsWithoutRecordsOpenOnBeginner)
{
    Win(Block(), 5000, 11);
    struct Case {
        int levelId;
        LevelSize size;
    };
    // Level 5, and a custom size never saved as a layout, have no entry in the choice, so the
    // dialog falls back to Beginner, entry 0, with its 3BV 11 win.
    for (const Case& c : {Case{5, LevelSize{12, 10, 24}}, Case{LevelCustom, LevelSize{25, 25, 70}}}) {
        board->levelId = c.levelId;
        board->currentSize = c.size;
        int entry = -1;
        std::string shown;
        wxTEST_DIALOG(ShowRecordsDialog(&board->records, c.levelId, 0),
                      InspectModal([&](RecordsDialog* dlg) {
                          entry = dlg->levelChoice->GetSelection();
                          shown = Label(dlg->tables[0].rowTexts[0][3]);
                      }));
        EXPECT_EQ(entry, 0) << c.levelId;
        EXPECT_EQ(shown, "11") << c.levelId;
    }
}

TEST_F(RecordsDialogTest, BuildingDoesNotLookBlocksUp)
{
    const LevelSize a{20, 20, 80};
    ASSERT_GE(AddLayout(board->layoutNames, a), 0);
    board->levelId = LevelCustom;
    board->currentSize = a;
    // Cleared so that any lookup in the store afterwards shows as a non-null lastFound.
    board->records.lastFound = nullptr;
    // A block that is not in the store: the dialog shows what it was given.
    GameStats given;
    Win(given, 7000, 33);
    RecordsDialog dlg(&given, LevelCustom, PageCode(1));
    EXPECT_EQ(board->records.lastFound, nullptr);
    EXPECT_EQ(Label(dlg.tables[1].rowTexts[0][3]), "33");
    // Changes made by the player look the block up.
    SelectTab(dlg, 0);
    // The tab change looked up the store's block for this layout, which holds no wins.
    EXPECT_NE(board->records.lastFound, nullptr);
    EXPECT_FALSE(dlg.tables[0].recordsPanel->IsShown());
}

// What a confirmation asked, and how often.
struct Asked {
    // How many message boxes came; zero when the Optional expectation saw none.
    int count = 0;
    std::string message;
    std::string caption;
    long style = 0;
};

// Answers a message box, if one comes, and keeps what it asked.
class AnswerMessage : public wxExpectModalBase<wxMessageDialog, AnswerMessage> {
public:
    AnswerMessage(int answer, Asked* asked) : answer_(answer), asked_(asked) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        // Only the last box's texts are kept; count tells how many came.
        asked_->count++;
        asked_->message = dlg->GetMessage().utf8_string();
        asked_->caption = dlg->GetCaption().utf8_string();
        asked_->style = dlg->GetMessageDialogStyle();
        // This answer is what ShowModal returns to the code that asked.
        return answer_;
    }

private:
    int answer_;
    Asked* asked_;
};

class ClearingTest : public RecordsDialogTest {
protected:
    void SetUp() override
    {
        RecordsDialogTest::SetUp();
        // Archives and reports go to the user data directory, wiped and made again so each test
        // starts with no files.
        std::filesystem::remove_all(UserDataDir());
        MakeDirectories(UserDataDir());
        told.clear();
        // showMessageHook is a plain function pointer, so the replacement lambda cannot capture
        // and appends "caption|text" to the static told instead; TearDown puts the old hook back.
        oldMessage = showMessageHook;
        showMessageHook = [](const std::string& caption, const std::string& text) {
            told.push_back(caption + "|" + text);
        };
        layout = LevelSize{20, 20, 80};
        // The one saved layout, entry 3 in the level choice.
        ASSERT_GE(AddLayout(board->layoutNames, layout), 0);
    }
    void TearDown() override
    {
        showMessageHook = oldMessage;
        std::filesystem::remove_all(UserDataDir());
        RecordsDialogTest::TearDown();
    }

    // Presses a button, answering a question with answer if one is asked.
    Asked Press(RecordsDialog& dlg, int id, int answer = wxID_YES)
    {
        Asked asked;
        // Buttons are indexed from IdClear, so the button ids run on from it in the order of
        // dlg.buttons.
        wxButton* button = dlg.buttons[id - RecordsDialog::IdClear];
        // Optional lets a button that asks nothing pass with count 0; a box that does come is
        // answered with answer.
        wxTEST_DIALOG(
            {
                wxCommandEvent ev(wxEVT_BUTTON, id);
                ev.SetEventObject(button);
                button->ProcessWindowEvent(ev);
            },
            AnswerMessage(answer, &asked).Optional());
        return asked;
    }

    static std::string Read(bool best)
    {
        // The whole file as bytes, or "(no file)" when it cannot be opened.
        std::ifstream in(ReportPath(best), std::ios::binary);
        if (!in)
            return "(no file)";
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // A report written afresh by the report writers.
    static std::string Written(const char* field, const std::function<void(ReportFile*)>& body)
    {
        // A null field names the best-records report; any other field, even an empty one, names
        // the archive.
        const bool best = field == nullptr;
        // The old file is removed first and the new one after reading, so the dialog's own file
        // neither mixes in nor stays for later checks.
        std::filesystem::remove(ReportPath(best));
        std::unique_ptr<ReportFile> file = OpenReportFile(field);
        body(file.get());
        CloseReportFile(std::move(file));
        const std::string text = Read(best);
        std::filesystem::remove(ReportPath(best));
        return text;
    }

    // A block of the saved layout, by combination.
    GameStats& Layout(int k = 0) { return board->records.FindGameStats(LevelCustom, layout, false, false, false)[k]; }
    // Files wins as if played on a level of this size.
    void WinOn(GameStats& s, const LevelSize& size, int timeMs, int threeBV)
    {
        // Win files the game with the board's current size, so the size is set for this call and
        // then put back to Beginner.
        board->currentSize = size;
        Win(s, timeMs, threeBV);
        board->currentSize = board->beginnerSize;
    }
    // A cleared block may keep firstWinDate, so emptiness is judged by the counts and the first
    // time entry only.
    static bool Empty(const GameStats& s) { return s.played == 0 && s.won == 0 && s.bestTimes[0].IsEmpty(); }

    LevelSize layout;
    // Static because the hook cannot capture.
    static inline std::vector<std::string> told;
    void (*oldMessage)(const std::string&, const std::string&) = nullptr;
};

TEST_F(ClearingTest, ClearAsksThenArchivesAndEmptiesTheBlock)
{
    GameStats& s = Block();
    Win(s, 12345, 30);
    Win(s, 20000, 25);
    Lose(s, 17);
    Win(Block(0, 1), 9000, 11);
    // Copies taken before the dialog acts, to compare after a No and to build the expected
    // archive.
    const GameStats before = s;
    const GameStats otherBefore = Block(0, 1);
    RecordsDialog dlg(&s, LevelBeginner, PageCode(0));

    // On No: one question, captioned Confirm, with a question icon and Yes and No buttons; nothing
    // changes and no archive is written.
    Asked asked = Press(dlg, RecordsDialog::IdClear, wxID_NO);
    EXPECT_EQ(asked.count, 1);
    EXPECT_EQ(asked.caption, "Confirm");
    EXPECT_EQ(asked.message, "Are you sure you want to clear these records?");
    EXPECT_TRUE(asked.style & wxICON_QUESTION);
    EXPECT_TRUE(asked.style & wxYES_NO);
    EXPECT_EQ(s, before);
    EXPECT_EQ(Read(false), "(no file)");

    // On Yes: the block is written to the archive by WriteRecordsSection under a dated heading,
    // and then emptied.
    asked = Press(dlg, RecordsDialog::IdClear, wxID_YES);
    EXPECT_EQ(asked.count, 1);
    const std::string archive = Read(false);
    EXPECT_EQ(archive, Written("Beginner Clear", [&](ReportFile* f) {
                  WriteRecordsSection(before, f, nullptr, board->beginnerSize);
              }));
    EXPECT_EQ(archive.rfind("Square field Beginner Clear records as at 2009-05-17\n", 0), 0u) << archive;
    EXPECT_EQ(Read(true), "(no file)");
    GameStats empty;
    // Clearing keeps the first win's date; everything else goes back to an empty block.
    empty.firstWinDate = before.firstWinDate;
    EXPECT_EQ(s, empty);
    // Only the block shown is cleared; auto-mark's block stays.
    EXPECT_EQ(Block(0, 1), otherBefore);
    EXPECT_FALSE(dlg.tables[0].recordsPanel->IsShown());
    EXPECT_TRUE(dlg.tables[0].noWinsPanel->IsShown());
}

TEST_F(ClearingTest, ClearWithLossesOnlyWritesNothing)
{
    GameStats& s = Block();
    // Two losses and no wins: the question is asked and the block emptied, but nothing is
    // archived, so no file appears.
    Lose(s, 17);
    Lose(s, 20);
    RecordsDialog dlg(&s, LevelBeginner, PageCode(2));
    ASSERT_TRUE(dlg.statsPanel->IsShown());
    EXPECT_EQ(Press(dlg, RecordsDialog::IdClear).count, 1);
    EXPECT_EQ(Read(false), "(no file)");
    EXPECT_TRUE(Empty(s));
    EXPECT_FALSE(dlg.statsPanel->IsShown());
    EXPECT_TRUE(dlg.noGamesPanel->IsShown());
}

TEST_F(ClearingTest, NothingToClearAsksNothing)
{
    // One-click wonders alone are no records.
    Block(0, 0).oneClickWonders = 2;
    Block(0, 3).oneClickWonders = 1;
    Win(Block(1, 0), 30000, 50);  // another level, another combination
    RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
    // Clear and Clear Game find nothing but one-click wonders, so neither asks and the count
    // stays.
    for (int id : {RecordsDialog::IdClear, RecordsDialog::IdClearGame}) {
        EXPECT_EQ(Press(dlg, id).count, 0) << id;
        EXPECT_EQ(Block(0, 0).oneClickWonders, 2) << id;
    }
    // The perimeter combination also holds only one-click wonders, so Clear Option asks nothing.
    Click(dlg.perimeterBox, true);
    EXPECT_EQ(Press(dlg, RecordsDialog::IdClearOption).count, 0);
    EXPECT_EQ(Block(0, 3).oneClickWonders, 1);
    // Entry 2, Expert, has no records; Intermediate's win is in another level and stays.
    Choose(dlg, 2);
    EXPECT_EQ(Press(dlg, RecordsDialog::IdClearGame).count, 0);
    EXPECT_EQ(Read(false), "(no file)");
    EXPECT_EQ(Block(1, 0).won, 1);
}

TEST_F(ClearingTest, ClearGameOnASavedLayout)
{
    // Wins in combinations 0 and 2 of the layout and a loss in 5; Beginner has its own win, which
    // must survive.
    WinOn(Layout(0), layout, 40000, 120);
    WinOn(Layout(0), layout, 50000, 100);
    WinOn(Layout(2), layout, 60000, 90);
    board->currentSize = layout;
    Lose(Layout(5), 70);
    board->currentSize = board->beginnerSize;
    Win(Block(), 9000, 20);
    GameStats before[CombinationCount];
    for (int k = 0; k < CombinationCount; k++)
        before[k] = Layout(k);
    const GameStats beginner = Block();

    RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
    // Entry 3 is the saved layout; Clear Game covers every combination of it.
    Choose(dlg, 3);
    ASSERT_EQ(dlg.levelId, LevelCustom);
    Asked asked = Press(dlg, RecordsDialog::IdClearGame, wxID_NO);
    EXPECT_EQ(asked.message, "Are you sure you want to clear all the Custom records?");
    EXPECT_TRUE(asked.style & wxICON_QUESTION);
    EXPECT_EQ(Layout(0), before[0]);
    EXPECT_EQ(Read(false), "(no file)");

    asked = Press(dlg, RecordsDialog::IdClearGame, wxID_YES);
    EXPECT_EQ(asked.count, 1);
    const std::string archive = Read(false);
    EXPECT_EQ(archive.rfind("Square field Custom (20 x 20, 80 mines) records as at 2009-05-17\n", 0), 0u)
        << archive;
    // The expected archive writes each combination's block, in order, under its name from
    // combinationNames.
    EXPECT_EQ(archive, Written("Custom (20 x 20, 80 mines)", [&](ReportFile* f) {
                  for (int k = 0; k < CombinationCount; k++)
                      WriteRecordsSection(before[k], f, combinationNames[k], layout);
              }));
    // Every combination of the layout is emptied; Beginner is untouched.
    for (int k = 0; k < CombinationCount; k++)
        EXPECT_TRUE(Empty(Layout(k))) << k;
    EXPECT_EQ(Block(), beginner);
    EXPECT_FALSE(dlg.tables[0].recordsPanel->IsShown());
}

TEST_F(ClearingTest, ClearOptionAcrossLevelsAndLayouts)
{
    const int k = 1;  // Clear (auto-mark)
    // Combination 1 on each level: a loss on Beginner, only one-click wonders on Intermediate, two
    // wins on Expert and one on the layout; Beginner's combination 0 keeps a win.
    Lose(Block(0, k), 15);
    Block(1, k).oneClickWonders = 4;
    WinOn(Block(2, k), board->expertSize, 100000, 200);
    WinOn(Block(2, k), board->expertSize, 90000, 210);
    WinOn(Layout(k), layout, 40000, 120);
    Win(Block(0, 0), 9000, 20);
    const GameStats expert = Block(2, k), custom = Layout(k), beginner = Block(0, 0);

    RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
    Click(dlg.autoMarkBox, true);
    Asked asked = Press(dlg, RecordsDialog::IdClearOption, wxID_NO);
    EXPECT_EQ(asked.message, "Are you sure you want to clear all the Clear (auto-mark) records?");
    EXPECT_TRUE(asked.style & wxICON_QUESTION);
    EXPECT_EQ(Block(2, k), expert);
    EXPECT_EQ(Block(0, k).played, 1);

    EXPECT_EQ(Press(dlg, RecordsDialog::IdClearOption, wxID_YES).count, 1);
    const std::string archive = Read(false);
    EXPECT_EQ(archive.rfind("Square field Clear (auto-mark) records as at 2009-05-17\n", 0), 0u) << archive;
    // Only Expert and the layout, which hold wins, get a section; Beginner's loss and
    // Intermediate's wonders are cleared without one.
    EXPECT_NE(archive.find("\nExpert\n------\n\n"), std::string::npos) << archive;
    EXPECT_NE(archive.find("\nCustom (20 x 20, 80 mines)\n--------------------------\n\n"), std::string::npos);
    EXPECT_EQ(archive.find("Beginner"), std::string::npos) << archive;
    EXPECT_EQ(archive, Written("Clear (auto-mark)", [&](ReportFile* f) {
                  WriteRecordsSection(expert, f, "Expert", board->expertSize);
                  WriteRecordsSection(custom, f, "Custom (20 x 20, 80 mines)", layout);
              }));
    for (int level = 0; level < 3; level++)
        EXPECT_TRUE(Empty(Block(level, k))) << level;
    // One-click wonders of the option are cleared too.
    EXPECT_EQ(Block(1, k).oneClickWonders, 0);
    EXPECT_TRUE(Empty(Layout(k)));
    EXPECT_EQ(Block(0, 0), beginner);
}

TEST_F(ClearingTest, ClearAll)
{
    Win(Block(0, 0), 9000, 20);
    Lose(Block(0, 4), 20);
    Lose(Block(1, 2), 30);
    WinOn(Block(2, 3), board->expertSize, 100000, 200);
    WinOn(Layout(5), layout, 40000, 120);
    // A level without records keeps its one-click wonders.
    const LevelSize other{12, 12, 20};
    ASSERT_GE(AddLayout(board->layoutNames, other), 0);
    // A second layout whose block holds only one-click wonders.
    board->records.FindGameStats(LevelCustom, other, false, false, false)->oneClickWonders = 3;
    RecordsStore copy;
    for (int level = 0; level < 3; level++)
        for (int k = 0; k < CombinationCount; k++)
            copy.levels[level][k] = Block(level, k);
    GameStats layoutCopy[CombinationCount];
    for (int k = 0; k < CombinationCount; k++)
        layoutCopy[k] = Layout(k);

    RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
    // Clear All uses a warning icon where the other buttons use a question.
    Asked asked = Press(dlg, RecordsDialog::IdClearAll, wxID_NO);
    EXPECT_EQ(asked.caption, "Confirm");
    EXPECT_EQ(asked.message, "Are you sure you want to clear ALL records?");
    EXPECT_TRUE(asked.style & wxICON_WARNING);
    EXPECT_EQ(Block(0, 0), copy.levels[0][0]);
    EXPECT_EQ(Read(false), "(no file)");

    EXPECT_EQ(Press(dlg, RecordsDialog::IdClearAll, wxID_YES).count, 1);
    const std::string archive = Read(false);
    // An empty field gives the archive's general title; each level and layout is then written by
    // ArchiveLevel from the copies.
    EXPECT_EQ(archive, Written("", [&](ReportFile* f) {
                  ArchiveLevel(f, copy.levels[0], "Beginner", board->beginnerSize);
                  ArchiveLevel(f, copy.levels[1], "Intermediate", board->intermediateSize);
                  ArchiveLevel(f, copy.levels[2], "Expert", board->expertSize);
                  // The saved layouts, newest first; the newest has no records.
                  ArchiveLevel(f, layoutCopy, "Custom (20 x 20, 80 mines)", layout);
              }));
    EXPECT_EQ(archive.rfind("Square field records as at 2009-05-17\n", 0), 0u) << archive;
    // Sections come under the level, then the combination; Intermediate, holding only a loss, gets
    // none.
    for (const char* part : {"\nBeginner\n--------\n\nClear\n-----\n", "\nExpert\n------\n\nPerimeter\n---------\n",
                             "\nCustom (20 x 20, 80 mines)\n--------------------------\n\nPerimeter (auto-open)\n"})
        EXPECT_NE(archive.find(part), std::string::npos) << part << "\n" << archive;
    EXPECT_EQ(archive.find("Intermediate"), std::string::npos) << archive;
    for (int level = 0; level < 3; level++)
        for (int k = 0; k < CombinationCount; k++)
            EXPECT_TRUE(Empty(Block(level, k))) << level << "," << k;
    EXPECT_TRUE(Empty(Layout(5)));
    EXPECT_EQ(board->records.FindGameStats(LevelCustom, other, false, false, false)->oneClickWonders, 3);
    EXPECT_TRUE(dlg.tables[0].noWinsPanel->IsShown());
}

TEST_F(ClearingTest, ClearAllAndSaveBestWithNothingToWrite)
{
    RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
    // Clear All asks even with nothing stored, and writes a title, its underline and a 78-dash
    // rule.
    EXPECT_EQ(Press(dlg, RecordsDialog::IdClearAll).count, 1);
    EXPECT_EQ(Read(false), "Square field records as at 2009-05-17\n"
                           "=====================================\n\n" +
                               std::string(78, '-') + "\n\n\n");
    // Save Best never asks, and writes the same frame under the best-records title.
    EXPECT_EQ(Press(dlg, RecordsDialog::IdSaveBest).count, 0);
    EXPECT_EQ(Read(true), "Square field best records as at 2009-05-17\n"
                          "==========================================\n\n" +
                              std::string(78, '-') + "\n\n\n");
}

TEST_F(ClearingTest, SaveBestWritesEveryLevelAndChangesNothing)
{
    Win(Block(0, 0), 9000, 20);
    Win(Block(0, 0), 8000, 16);
    Lose(Block(1, 0), 30);
    WinOn(Block(2, 3), board->expertSize, 100000, 200);
    WinOn(Layout(5), layout, 40000, 120);
    RecordsStore copy;
    for (int level = 0; level < 3; level++)
        for (int k = 0; k < CombinationCount; k++)
            copy.levels[level][k] = Block(level, k);
    GameStats layoutCopy[CombinationCount];
    for (int k = 0; k < CombinationCount; k++)
        layoutCopy[k] = Layout(k);

    RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
    // Save Best asks nothing and writes only the best report, not the archive.
    EXPECT_EQ(Press(dlg, RecordsDialog::IdSaveBest).count, 0);
    const std::string best = Read(true);
    // Each level and the layout through WriteBestLevel, from copies taken before.
    EXPECT_EQ(best, Written(nullptr, [&](ReportFile* f) {
                  WriteBestLevel(f, copy.levels[0], "Beginner", board->beginnerSize);
                  WriteBestLevel(f, copy.levels[1], "Intermediate", board->intermediateSize);
                  WriteBestLevel(f, copy.levels[2], "Expert", board->expertSize);
                  WriteBestLevel(f, layoutCopy, "Custom (20 x 20, 80 mines)", layout);
              }));
    EXPECT_NE(best.find("\nCustom (20 x 20, 80 mines)\n"), std::string::npos) << best;
    EXPECT_EQ(Read(false), "(no file)");
    for (int level = 0; level < 3; level++)
        for (int k = 0; k < CombinationCount; k++)
            EXPECT_EQ(Block(level, k), copy.levels[level][k]);
    // Records, and the panel shown, are unchanged.
    EXPECT_TRUE(dlg.tables[0].recordsPanel->IsShown());
}

// Makes the directory read-only; false where that stops no write (the
// superuser writes anyway).
bool MakeReadOnly(const std::string& dir)
{
    // Owner read and search only, so no file can be made in it except by a user whom permissions
    // do not bind.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::FILE* probe = std::fopen((dir + "/probe").c_str(), "w");
    if (probe)
        std::fclose(probe);
    // True only when the probe could not be created; a probe that was created is left for
    // EmptyDirectory to remove.
    return probe == nullptr;
}

// The directory made again, empty and writable.
void EmptyDirectory(const std::string& dir)
{
    // Write permission comes back first, or remove_all could not delete the entries of a read-only
    // directory.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
    MakeDirectories(dir);
}

TEST_F(ClearingTest, AnArchiveThatCannotBeWrittenKeepsTheRecords)
{
    Win(Block(0, 0), 9000, 20);
    Win(Block(0, 1), 9000, 20);
    WinOn(Layout(1), layout, 40000, 120);
    RecordsStore copy;
    for (int level = 0; level < 3; level++)
        for (int k = 0; k < CombinationCount; k++)
            copy.levels[level][k] = Block(level, k);
    const GameStats layoutBlock = Layout(1);

    struct Obstacle {
        const char* what;
        std::function<bool()> make;  // false: not possible here
    };
    const std::string data = UserDataDir();
    // Three ways to make the archive unwritable; a way that cannot be set up here is skipped.
    const Obstacle obstacles[] = {
        {"the archive's name is taken by a directory",
         [&] { return std::filesystem::create_directory(ReportPath(false)); }},
        {"the archive is a device that takes nothing",
         [&] {
             std::filesystem::create_symlink("/dev/full", ReportPath(false));
             // Writes to /dev/full fail, so the archive cannot be written through the link; the
             // case is skipped where the device does not exist.
             return std::filesystem::exists("/dev/full");
         }},
        {"the data directory is read-only",
         [&] { return MakeReadOnly(data); }},
    };
    for (const Obstacle& o : obstacles) {
        EmptyDirectory(data);
        if (!o.make())
            continue;
        RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
        // Beginner, which holds wins in combinations 0 and 1.
        Choose(dlg, 0);
        for (int id : {RecordsDialog::IdClear, RecordsDialog::IdClearGame, RecordsDialog::IdClearOption,
                       RecordsDialog::IdClearAll}) {
            told.clear();
            // Clear Option needs a combination with records: auto-mark, combination 1.
            if (id == RecordsDialog::IdClearOption)
                Click(dlg.autoMarkBox, true);
            // Each button asks once and gets Yes, then reports the failure in one message while
            // every block stays as it was.
            EXPECT_EQ(Press(dlg, id).count, 1) << o.what << " " << id;
            ASSERT_EQ(told.size(), 1u) << o.what << " " << id;
            EXPECT_EQ(told[0], "Clear|The records could not be archived in \"" + ReportPath(false) +
                                   "\", so they were not cleared.");
            for (int level = 0; level < 3; level++)
                for (int k = 0; k < CombinationCount; k++)
                    EXPECT_EQ(Block(level, k), copy.levels[level][k]) << o.what << " " << id;
            EXPECT_EQ(Layout(1), layoutBlock) << o.what << " " << id;
        }
        // Permissions are restored so the next EmptyDirectory and TearDown can remove the
        // directory.
        std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    }
}

TEST_F(ClearingTest, SaveBestThatCannotWriteSaysWhy)
{
    Win(Block(0, 0), 9000, 20);
    const std::string data = UserDataDir();
    // A write past the limit fails instead of ending the process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit normal;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &normal), 0);
    const struct {
        const char* what;
        std::function<bool()> make;  // false: not possible here
        std::string reason;
    } cases[] = {
        {"a directory in its place", [&] { return std::filesystem::create_directory(ReportPath(true)); },
         "it is not a regular file"},
        {"a file size limit below the report's",
         [&] {
             rlimit limit = normal;
             // 16 bytes is less than the report's title line, so the write fails with EFBIG.
             limit.rlim_cur = 16;
             return setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         std::strerror(EFBIG)},
        {"a read-only data directory",
         [&] { return MakeReadOnly(data); },
         std::strerror(EACCES)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyDirectory(data);
        if (!c.make())
            continue;
        RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
        told.clear();
        EXPECT_EQ(Press(dlg, RecordsDialog::IdSaveBest).count, 0);
        // The limit is lifted before any check, so later writes, the test's output among them, are
        // not limited.
        setrlimit(RLIMIT_FSIZE, &normal);
        // One message, naming the path and the reason: the directory case has its own text, the
        // others the strerror text of the errno.
        EXPECT_EQ(told, std::vector<std::string>{"Save Best|The best records could not be written to \"" +
                                                 ReportPath(true) + "\": " + c.reason + "."});
        std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    }
    std::signal(SIGXFSZ, oldSignal);
}

// What a window shows, read from the window itself: the toolkit may keep
// returning an old copy of the screen.
wxImage GrabClient(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    // Copied from the window's client DC into a 24-bit memory bitmap.
    wxBitmap shot(size.x, size.y, 24);
    wxMemoryDC mem(shot);
    wxClientDC dc(window);
    mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    // The bitmap must leave the memory DC before ConvertToImage reads it.
    mem.SelectObject(wxNullBitmap);
    return shot.ConvertToImage();
}

std::string PictureDir()
{
    const char* dir = std::getenv("ZANDREL_SCREENSHOT_DIR");
    // An unset or empty variable falls back to the test home.
    return dir && *dir ? dir : TestHome();
}

// Counts the pixels of an image that differ from its top-left pixel.
int InkPixels(const wxImage& img, const wxRect& r)
{
    int n = 0;
    // The top-left pixel stands for the background; every pixel of another colour counts as drawn.
    const unsigned char r0 = img.GetRed(r.x, r.y), g0 = img.GetGreen(r.x, r.y), b0 = img.GetBlue(r.x, r.y);
    for (int y = r.y; y < r.GetBottom(); y++)
        for (int x = r.x; x < r.GetRight(); x++)
            n += img.GetRed(x, y) != r0 || img.GetGreen(x, y) != g0 || img.GetBlue(x, y) != b0;
    return n;
}

// The place of the newest entry of a table, or 10 when the table has none
// of that date.
int PlaceOf(const GameRecord (&table)[RecordTableSize], DateValue date)
{
    // First entry with that date; RecordTableSize, 10 as the tests use it, means the table has
    // none.
    for (int i = 0; i < RecordTableSize; i++)
        if (!table[i].IsEmpty() && table[i].date == date)
            return i;
    return RecordTableSize;
}

// Clicks a cell on the game panel as the mouse does.
void ClickCell(GamePanel* panel, const Board& board, const Cell* cell)
{
    // Client coordinates: the board starts boardX across and below a header headerHeight high, and
    // the click lands in the middle of the tile.
    const int x = panel->boardX + cell->pixelX + board.tileWidth / 2;
    const int y = panel->headerHeight + cell->pixelY + board.tileHeight / 2;
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent ev(type);
        ev.SetEventObject(panel);
        ev.m_x = x;
        ev.m_y = y;
        // Left down then left up, each processed at once, make one click.
        ev.m_leftDown = type == wxEVT_LEFT_DOWN;
        panel->ProcessWindowEvent(ev);
    }
}

// The real program: winning a Beginner game on the game panel enters the
// tables and opens the dialog, which is shown on the screen and
// photographed page by page.
TEST(RecordsOnScreen, AWinningGameOpensTheDialog)
{
    // Stored settings are forgotten, so the program starts on Beginner with its defaults.
    ForgetStoredSettings();
    GameRunner game;
    ASSERT_TRUE(game.started);
    GamePanel* panel = TheGamePanel();
    ASSERT_NE(panel, nullptr);
    Board& board = *currentBoard;
    ASSERT_EQ(board.levelId, LevelBeginner);
    ZonePin zone(ZoneWithSummer);
    SteppingClock clock(LocalDate(2009, 5, 17, 14, 0));

    // Some history, so that every page has something to show.
    GameStats& s = board.records.levels[0][0];
    // Six wins of 8 to 20.5 s with 3BV 14 to 29, with finish and tracking varied so rows get
    // different icons, and losses after the third and the sixth.
    for (int k = 0; k < 6; k++) {
        optFinish = k % 4;
        optTracking = k % 2;
        board.leftClicks = 5;
        RecordWin(s, board, 8000 + 2500 * k, 14 + 3 * k);
        if (k % 3 == 2)
            RecordLoss(s, board, 20);
    }
    optFinish = FinishOpened;
    optTracking = false;
    // One one-click wonder, so the statistics page shows that line.
    s.oneClickWonders = 1;

    std::string title;
    int page = -1;
    std::vector<int> timeRows, rateRows;
    std::vector<std::string> pictures;
    int opened = 0;
    wxTimer watch;
    // Polls for a shown modal RecordsDialog; it stops itself first so the nested PumpEvents calls
    // cannot fire it again.
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        RecordsDialog* dlg = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<RecordsDialog*>(w); d && d->IsShown() && d->IsModal())
                dlg = d;
        if (!dlg)
            return;
        watch.Stop();
        opened++;
        PumpEvents(300);
        title = dlg->GetTitle().utf8_string();
        page = dlg->notebook->GetSelection();
        // All three tabs, starting from the one the dialog opened on; highlights are read on the
        // table tabs and each page is saved as a PNG.
        for (int tab : {page, (page + 1) % 3, (page + 2) % 3}) {
            dlg->notebook->SetSelection(tab);
            PumpEvents(300);
            if (tab == 0)
                timeRows = HighlightedRows(*dlg, 0);
            if (tab == 1)
                rateRows = HighlightedRows(*dlg, 1);
            const wxImage shot = GrabClient(dlg);
            const std::string name = PictureDir() + "/records-" + std::to_string(tab) + ".png";
            shot.SaveFile(wxString::FromUTF8(name), wxBITMAP_TYPE_PNG);
            pictures.push_back(name);
            // Something is drawn on the page.
            const wxWindow* shown = dlg->notebook->GetPage(tab);
            // The page's rectangle moved into the dialog's client coordinates, where the grab
            // starts.
            const wxRect local(dlg->ScreenToClient(shown->GetScreenPosition()), shown->GetSize());
            // More than 500 pixels unlike the corner means something is drawn.
            EXPECT_GT(InkPixels(shot, local), 500) << "page " << tab;
        }
        // Closing with OK returns control to the winning click.
        dlg->EndModal(wxID_OK);
    });

    // Opens every safe cell; a game won by its first click is a one-click
    // wonder, which enters no table: play again.
    watch.Start(50);
    // Up to 20 games; the watch timer, firing within the dialog's modal loop, sets opened and so
    // ends the attempts.
    for (int attempt = 0; attempt < 20 && opened == 0; attempt++) {
        board.NewGame(LevelNewGame);
        PumpEvents(20);
        // First click at grid (4, 4), then every closed safe cell is opened until the game ends.
        ClickCell(panel, board, board.GridAt(4, 4));
        for (int i = 0; i < board.cellCount && board.endState == EndRunning; i++) {
            const Cell* c = &board.cells[i];
            if (!c->mine && c->state == CellClosed)
                ClickCell(panel, board, c);
        }
        // Every game must be won; a game won by its first click opens no dialog, and another is
        // played.
        ASSERT_EQ(board.endState, EndWon);
    }
    watch.Stop();
    ASSERT_EQ(opened, 1) << "no game entered the tables";
    // The game is the newest entry of the tables.
    DateValue date = NoDate;
    for (const GameRecord* table : {s.bestTimes, s.bestRates})
        for (int k = 0; k < RecordTableSize; k++)
            if (!table[k].IsEmpty() && table[k].date > date)
                date = table[k].date;
    // The places of the newest entry in each table; it must be in at least one.
    const int i = PlaceOf(s.bestTimes, date), j = PlaceOf(s.bestRates, date);
    ASSERT_TRUE(i < 10 || j < 10);
    // Title, opening page and highlighted rows follow where the game was placed: in both tables,
    // in the time table only or in the 3BV/s table only.
    EXPECT_EQ(title, i < 10 && j < 10 ? "New Record Time & 3BV/s!" : i < 10 ? "New Record Time!"
                                                                            : "New Record 3BV/s!");
    EXPECT_EQ(page, i < 10 ? 0 : 1);
    EXPECT_EQ(timeRows, i < 10 ? std::vector<int>{i} : std::vector<int>{});
    EXPECT_EQ(rateRows, j < 10 ? std::vector<int>{j} : std::vector<int>{});
    EXPECT_EQ(pictures.size(), 3u);
    game.Close();
}

}  // namespace
