#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/tooltip.h>

#include "engine/square_board.h"
#include "game_runner.h"
#include "gui_support.h"
#include "records/record_lines.h"
#include "records/records_dialog.h"
#include "unit/records_support.h"
#include "unit/test_support.h"
#include "window/images.h"

namespace {

// Every option icon gets its own colour, so a shown picture names its icon:
// start 0-5 ([wrap][start]), finish 6-9, counter 10-15 ([marks][counter]),
// tracking 16-17, clearing 18-19; -1 for a hidden icon.
wxBitmap IconBitmap(int id)
{
    wxImage img(14, 14);
    img.SetRGB(wxRect(0, 0, 14, 14), static_cast<unsigned char>(10 * id + 5), 0, 0);
    return wxBitmap(img);
}

int IconId(const wxStaticBitmap* icon)
{
    if (!icon->IsShown())
        return -1;
    const wxBitmap bmp = icon->GetBitmap();
    if (!bmp.IsOk())
        return -2;
    const int red = bmp.ConvertToImage().GetRed(0, 0);
    return (red - 5) % 10 == 0 ? (red - 5) / 10 : -2;
}

std::string Tip(const wxWindow* window)
{
    const wxToolTip* tip = window->GetToolTip();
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
    return text->GetForegroundColour() == wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
}

// Rows of a table tab whose six texts are all in the highlight colour;
// a row partly highlighted counts as -1.
std::vector<int> HighlightedRows(const RecordsDialog& dlg, int tab)
{
    std::vector<int> rows;
    for (int r = 0; r < RecordTableSize; r++) {
        int n = 0;
        for (const wxStaticText* t : dlg.tables[tab].rowTexts[r])
            n += Highlighted(t);
        if (n == 6)
            rows.push_back(r);
        else if (n != 0)
            rows.push_back(-1);
    }
    return rows;
}

void Click(wxCheckBox* box, bool value)
{
    box->SetValue(value);
    wxCommandEvent ev(wxEVT_CHECKBOX, box->GetId());
    ev.SetEventObject(box);
    ev.SetInt(value);
    box->ProcessWindowEvent(ev);
}

void Choose(RecordsDialog& dlg, int entry)
{
    dlg.levelChoice->SetSelection(entry);
    wxCommandEvent ev(wxEVT_CHOICE, dlg.levelChoice->GetId());
    ev.SetEventObject(dlg.levelChoice);
    ev.SetInt(entry);
    dlg.levelChoice->ProcessWindowEvent(ev);
}

// Changes the tab as a click on it does.
void SelectTab(RecordsDialog& dlg, int tab)
{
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
    return static_cast<uint32_t>(-(page + 2));
}

// Runs checks on a modal Records dialog while it is open, and closes it.
class InspectModal : public wxExpectModalBase<wxDialog, InspectModal> {
public:
    explicit InspectModal(std::function<void(RecordsDialog*)> check) : check_(std::move(check)) {}

protected:
    int OnInvoked(wxDialog* dlg) const override
    {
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
        board->levelId = LevelBeginner;
        board->currentSize = board->beginnerSize;  // 81 cells, 10 mines
        board->leftClicks = 5;
        board->rightClicks = 0;
        for (int i = 0; i < 6; i++)
            startIcons[i / 3][i % 3] = IconBitmap(i);
        for (int i = 0; i < 4; i++)
            finishIcons[i] = IconBitmap(6 + i);
        for (int i = 0; i < 6; i++)
            counterIcons[i / 3][i % 3] = IconBitmap(10 + i);
        for (int i = 0; i < 2; i++) {
            trackingIcons[i] = IconBitmap(16 + i);
            clearingIcons[i] = IconBitmap(18 + i);
        }
    }
    void TearDown() override
    {
        ReleasePictures();
        BoardFixture<SquareBoard>::TearDown();
    }

    GameStats& Block(int level = 0, int k = 0) { return board->records.levels[level][k]; }
    int Win(GameStats& s, int timeMs, int threeBV) { return RecordWin(s, *board, timeMs, threeBV); }
    void Lose(GameStats& s, int threeBV) { RecordLoss(s, *board, threeBV); }
    // Ten wins of 1..10 s, each with 3BV 20: both tables hold the same games.
    void FillTables(GameStats& s)
    {
        for (int k = 1; k <= 10; k++)
            Win(s, k * 1000, 20);
    }

    ZonePin zone{ZoneWithSummer};
    SteppingClock clock{LocalDate(2009, 5, 17, 14, 0)};
};

TEST_F(RecordsDialogTest, AnEmptyBlockShowsNoGames)
{
    RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
    EXPECT_EQ(dlg.GetTitle(), "Records");
    EXPECT_EQ(dlg.notebook->GetSelection(), 0);
    EXPECT_EQ(dlg.notebook->GetPageText(0), "Time");
    EXPECT_EQ(dlg.notebook->GetPageText(1), "3BV/s");
    EXPECT_EQ(dlg.notebook->GetPageText(2), "Statistics");
    for (int tab = 0; tab < 2; tab++) {
        SelectTab(dlg, tab);
        EXPECT_FALSE(dlg.tables[tab].recordsPanel->IsShown()) << tab;
        EXPECT_TRUE(dlg.tables[tab].noWinsPanel->IsShown()) << tab;
    }
    SelectTab(dlg, 2);
    EXPECT_FALSE(dlg.statsPanel->IsShown());
    EXPECT_TRUE(dlg.noGamesPanel->IsShown());
}

TEST_F(RecordsDialogTest, LossesOnly)
{
    GameStats& s = Block();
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
    EXPECT_FALSE(dlg.oneClickLabel->IsShown());
    EXPECT_FALSE(dlg.oneClickValue->IsShown());
    EXPECT_EQ(Label(dlg.averageLabels[0]), "Average:");
    // 3BV and Rating over the three games: 30 and 3000 / 71.
    EXPECT_EQ(Labels(dlg.averageValues[0]), (std::vector<std::string>{"", "", "", "30", "42.254"}));
    for (int r = 1; r < 4; r++) {
        EXPECT_EQ(Label(dlg.averageLabels[r]), "") << r;
        EXPECT_EQ(Labels(dlg.averageValues[r]), std::vector<std::string>(5, "")) << r;
    }
}

// The five texts an averages row shows for a mode.
std::vector<std::string> RowTexts(const GameStats& s, const LevelSize& size, int table, int mode)
{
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
    const Row overall{"Average overall:", 2, AveragesOverall};
    const Row winning{"Average winning:", 2, AveragesWinning};
    struct Case {
        const char* what;
        int wins;
        int losses;
        bool sameBest;  // both tables hold the same ten games
        std::vector<Row> rows;
    };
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
        s = GameStats();
        for (int k = 0; k < c.losses; k++)
            Lose(s, 11 + 2 * k);
        // Slower games with the same 3BV: the fastest are also the best 3BV/s.
        for (int k = 0; k < c.wins; k++)
            Win(s, 4000 + 1000 * k, 20 + k % 2);
        if (!c.sameBest) {
            // A slow game with a huge 3BV leads the 3BV/s table only.
            s.bestRates[9] = s.bestRates[0];
            for (int k = 9; k > 0; k--)
                s.bestRates[k] = s.bestRates[k - 1];
            s.bestRates[0] = s.bestTimes[0];
            s.bestRates[0].timeMs = 60000;
            s.bestRates[0].threeBV = 5000;
        }
        RecordsDialog dlg(&s, LevelBeginner, PageCode(2));
        ASSERT_TRUE(dlg.statsPanel->IsShown()) << c.what;
        for (size_t r = 0; r < 4; r++) {
            if (r < c.rows.size()) {
                const Row& row = c.rows[r];
                EXPECT_EQ(Label(dlg.averageLabels[r]), row.label) << c.what << " row " << r;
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
    EXPECT_EQ(Labels(time.rowTexts[0]),
              (std::vector<std::string>{"0.020", "500.000", "1250", "25", "35.211", "2009-05-17"}));
    EXPECT_EQ(Labels(time.rowTexts[1]),
              (std::vector<std::string>{"12.345", "0.810", "2.430", "30", "42.254", "2009-05-17"}));
    EXPECT_EQ(Tip(time.rowTexts[1][5]), "14:00:00 Sunday");
    EXPECT_EQ(Labels(time.rowTexts[2]), std::vector<std::string>(6, ""));
    EXPECT_EQ(Labels(time.averageTexts),
              (std::vector<std::string>{"6.183", "250.405", "626.215", "28", "38.732", "2009-05-17", "2 won"}));

    SelectTab(dlg, 1);
    const RecordsDialog::TablePage& rate = dlg.tables[1];
    ASSERT_TRUE(rate.recordsPanel->IsShown());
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
    EXPECT_GE(time.rowTexts[0][0]->GetSize().x, time.rowTexts[0][0]->GetTextExtent("888.888").x);
    EXPECT_TRUE(time.rowTexts[0][0]->HasFlag(wxALIGN_RIGHT));
    EXPECT_TRUE(time.rowTexts[0][0]->HasFlag(wxST_NO_AUTORESIZE));
}

TEST_F(RecordsDialogTest, AutomaticBoxesExcludeEachOther)
{
    Win(Block(0, 1), 5000, 11);  // auto-mark
    Win(Block(0, 2), 6000, 22);  // auto-open
    optAutoOpen = true;
    RecordsDialog dlg(&Block(0, 2), LevelBeginner, PageCode(0));
    EXPECT_FALSE(dlg.autoMarkBox->GetValue());
    EXPECT_TRUE(dlg.autoOpenBox->GetValue());
    EXPECT_EQ(Label(dlg.tables[0].rowTexts[0][3]), "22");

    Click(dlg.autoMarkBox, true);
    EXPECT_FALSE(dlg.autoOpenBox->GetValue());
    EXPECT_EQ(dlg.Combination(), 1);
    EXPECT_EQ(Label(dlg.tables[0].rowTexts[0][3]), "11");

    Click(dlg.autoOpenBox, true);
    EXPECT_FALSE(dlg.autoMarkBox->GetValue());
    EXPECT_EQ(Label(dlg.tables[0].rowTexts[0][3]), "22");

    // Clearing a box leaves the other alone.
    Click(dlg.autoOpenBox, false);
    EXPECT_FALSE(dlg.autoMarkBox->GetValue());
    EXPECT_FALSE(dlg.tables[0].recordsPanel->IsShown());
    Click(dlg.autoMarkBox, true);
    Click(dlg.autoMarkBox, false);
    EXPECT_FALSE(dlg.autoOpenBox->GetValue());

    Click(dlg.perimeterBox, true);
    EXPECT_EQ(dlg.Combination(), 3);
}

TEST_F(RecordsDialogTest, BothAutomaticOptionsAreRestoredAfterTheDialog)
{
    Win(Block(0, 0), 5000, 11);
    optAutoMark = optAutoOpen = true;
    bool marks[2] = {true, true}, opens[2] = {true, true};
    std::string shown;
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

TEST_F(RecordsDialogTest, NewEntriesAreHighlighted)
{
    struct Case {
        int32_t code;
        const char* title;
        int firstTab;
        std::vector<int> timeRows;  // highlighted on "Time"
        std::vector<int> rateRows;  // highlighted on "3BV/s"
    };
    const Case cases[] = {
        {2 | 10 << 16, "New Record Time!", 0, {2}, {}},
        {2 | 5 << 16, "New Record Time & 3BV/s!", 0, {2}, {5}},
        {0, "New Record Time & 3BV/s!", 0, {0}, {0}},
        {10 | 0 << 16, "New Record 3BV/s!", 1, {}, {0}},
        {-2, "Records", 0, {}, {}},
        {-3, "Records", 1, {}, {}},
        {-4, "Records", 2, {}, {}},
    };
    FillTables(Block());
    FillTables(Block(1));
    FillTables(Block(0, 3));
    for (const Case& c : cases) {
        RecordsDialog dlg(&Block(), LevelBeginner, static_cast<uint32_t>(c.code));
        EXPECT_EQ(dlg.GetTitle(), c.title) << c.code;
        EXPECT_EQ(dlg.notebook->GetSelection(), c.firstTab) << c.code;
        for (int tab : {c.firstTab == 1 ? 1 : 0, c.firstTab == 1 ? 0 : 1}) {
            SelectTab(dlg, tab);
            EXPECT_EQ(HighlightedRows(dlg, tab), tab == 0 ? c.timeRows : c.rateRows) << c.code << " tab " << tab;
        }
        // Another level, or another combination, shows no new entries.
        for (int tab : {0, 1}) {
            SelectTab(dlg, tab);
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
    s.played = s.won = 4;
    GameRecord e;
    e.timeMs = 5000;
    e.threeBV = 20;
    e.date = LocalDate(2009, 5, 17);
    GameRecord perimeter = e;
    perimeter.start = 3;
    perimeter.finish = 1;
    GameRecord all = e;
    all.start = 1;
    all.finish = 2;
    all.flags = 2 | RecordMarks | RecordTracking | RecordAutoClear | RecordWrapping;
    GameRecord plain = e;
    plain.start = 0;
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
    const Expect expected[4] = {
        {{-1, 7, 10, 16, 18}, {"", "Finish: Opened", "Counter: Normal", "Tracking: off", "Automatic Clearing: off"}},
        {{4, 8, 15, 17, 19},
         {"Start: Displace; Wrap", "Finish: Marked", "Counter: Update; Marks counter", "Tracking: on",
          "Automatic Clearing: on"}},
        {{0, 6, 10, 16, 18},
         {"Start: None", "Finish: Both", "Counter: Normal", "Tracking: off", "Automatic Clearing: off"}},
        {{-1, -1, -1, 16, 18}, {"", "", "", "Tracking: off", "Automatic Clearing: off"}},
    };
    for (bool tips : {true, false}) {
        optTips = tips;
        RecordsDialog dlg(&s, LevelBeginner, PageCode(0));
        for (int r = 0; r < RecordTableSize; r++) {
            for (int i = 0; i < 5; i++) {
                const wxStaticBitmap* icon = dlg.tables[0].rowIcons[r][i];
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
    const LevelSize a{20, 20, 80}, b{5, 5, 1};
    ASSERT_GE(AddLayout(board->layoutNames, a), 0);
    ASSERT_GE(AddLayout(board->layoutNames, b), 0);
    GameStats* aStats = board->records.FindGameStats(LevelCustom, a, false, false, false);
    ASSERT_NE(aStats, nullptr);
    board->currentSize = a;
    Win(*aStats, 10000, 150);
    board->currentSize = board->beginnerSize;

    RecordsDialog dlg(&Block(), LevelBeginner, PageCode(0));
    EXPECT_EQ(Choices(dlg), (std::vector<std::string>{"Beginner", "Intermediate", "Expert", "  5 x   5,      1 mine",
                                                      "20 x 20,    80 mines"}));
    Choose(dlg, 4);
    EXPECT_EQ(dlg.levelId, LevelCustom);
    EXPECT_EQ(dlg.levelSize, a);
    ASSERT_TRUE(dlg.tables[0].recordsPanel->IsShown());
    // Speed 80 mines / 10 s; Rating 150 x 100 / 320.
    EXPECT_EQ(Labels(dlg.tables[0].rowTexts[0]),
              (std::vector<std::string>{"10.000", "8.000", "15.000", "150", "46.875", "2009-05-17"}));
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
    board->records.lastFound = nullptr;
    // A block that is not in the store: the dialog shows what it was given.
    GameStats given;
    Win(given, 7000, 33);
    RecordsDialog dlg(&given, LevelCustom, PageCode(1));
    EXPECT_EQ(board->records.lastFound, nullptr);
    EXPECT_EQ(Label(dlg.tables[1].rowTexts[0][3]), "33");
    // Changes made by the player look the block up.
    SelectTab(dlg, 0);
    EXPECT_NE(board->records.lastFound, nullptr);
    EXPECT_FALSE(dlg.tables[0].recordsPanel->IsShown());
}

// What a window shows, read from the window itself: the toolkit may keep
// returning an old copy of the screen.
wxImage GrabClient(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    wxBitmap shot(size.x, size.y, 24);
    wxMemoryDC mem(shot);
    wxClientDC dc(window);
    mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    mem.SelectObject(wxNullBitmap);
    return shot.ConvertToImage();
}

std::string PictureDir()
{
    const char* dir = std::getenv("ZANDREL_SCREENSHOT_DIR");
    return dir && *dir ? dir : TestHome();
}

// Counts the pixels of an image that differ from its top-left pixel.
int InkPixels(const wxImage& img, const wxRect& r)
{
    int n = 0;
    const unsigned char r0 = img.GetRed(r.x, r.y), g0 = img.GetGreen(r.x, r.y), b0 = img.GetBlue(r.x, r.y);
    for (int y = r.y; y < r.GetBottom(); y++)
        for (int x = r.x; x < r.GetRight(); x++)
            n += img.GetRed(x, y) != r0 || img.GetGreen(x, y) != g0 || img.GetBlue(x, y) != b0;
    return n;
}

// The real program: a won Beginner game that enters both tables opens the
// dialog, which is shown on the screen and photographed page by page.
TEST(RecordsOnScreen, AWinningGameOpensTheDialog)
{
    ForgetStoredSettings();
    GameRunner game;
    ASSERT_TRUE(game.started);
    Board& board = *currentBoard;
    ASSERT_EQ(board.levelId, LevelBeginner);

    // Some history, so that every page has something to show.
    GameStats& s = board.records.levels[0][0];
    for (int k = 0; k < 6; k++) {
        optFinish = k % 4;
        optTracking = k % 2;
        board.leftClicks = 5;
        RecordWin(s, board, 8000 + 2500 * k, 14 + 3 * k);
        if (k % 3 == 2)
            RecordLoss(s, board, 20);
    }
    optFinish = 1;
    optTracking = false;
    s.oneClickWonders = 1;

    // Plays a game through the rules until it is won with more than one click.
    int result = -2;
    std::string title;
    int page = -1;
    std::vector<int> timeRows, rateRows;
    std::vector<std::string> pictures;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        RecordsDialog* dlg = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<RecordsDialog*>(w); d && d->IsShown() && d->IsModal())
                dlg = d;
        if (!dlg)
            return;
        watch.Stop();
        PumpEvents(300);
        title = dlg->GetTitle().utf8_string();
        page = dlg->notebook->GetSelection();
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
            const wxRect local(dlg->ScreenToClient(shown->GetScreenPosition()), shown->GetSize());
            EXPECT_GT(InkPixels(shot, local), 500) << "page " << tab;
        }
        dlg->EndModal(wxID_OK);
    });
    for (int attempt = 0; attempt < 20 && result == -2; attempt++) {
        board.NewGame(LevelNewGame);
        board.LeftClick(board.GridAt(4, 4));
        for (int i = 0; i < board.cellCount && board.endState == 0; i++) {
            Cell* c = &board.cells[i];
            if (!c->mine && c->state == CellClosed)
                board.LeftClick(c);
        }
        ASSERT_EQ(board.endState, 1);
        if (board.leftClicks < 2)
            continue;
        // As if the game had taken nine seconds: a place inside the tables.
        board.gameTimeMs = 9000;
        watch.Start(50);
        result = RecordGameResult(board);
        watch.Stop();
    }
    ASSERT_NE(result, -2) << "every game was a one-click wonder";
    ASSERT_NE(result, -1);
    const int i = result & 0xFFFF, j = result >> 16;
    EXPECT_EQ(title, i < 10 && j < 10 ? "New Record Time & 3BV/s!" : i < 10 ? "New Record Time!"
                                                                            : "New Record 3BV/s!");
    EXPECT_EQ(page, i < 10 ? 0 : 1);
    EXPECT_EQ(timeRows, i < 10 ? std::vector<int>{i} : std::vector<int>{});
    EXPECT_EQ(rateRows, j < 10 ? std::vector<int>{j} : std::vector<int>{});
    EXPECT_EQ(pictures.size(), 3u);
    game.Close();
}

}  // namespace
