/*
 * Shows the records dialog: a Time table, a 3BV/s table and a statistics page for one level and
 * one combination of options, chosen by a level list and three checkboxes. The constructor builds
 * fixed-size pages and takes the first tab from a code that holds either new-record positions or
 * an encoded page. Every control change goes through Reselect, which looks the block up in the
 * store and refills only the visible page, while suppressRefill keeps it idle during construction.
 * The clear buttons first archive blocks that hold wins to a report file, and they reset nothing
 * if that file cannot be written.
 */
#include "records/records_dialog.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/board.h"
#include "engine/paths.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "records/record_rows.h"
#include "records/reports.h"
#include "window/images.h"

// EVT_CHOICE takes any id because the level list is the only choice control. The buttons are
// routed by the ids given to them in the constructor.
wxBEGIN_EVENT_TABLE(RecordsDialog, wxDialog)
    EVT_NOTEBOOK_PAGE_CHANGED(wxID_ANY, RecordsDialog::OnPageChanged)
    EVT_CHECKBOX(RecordsDialog::IdPerimeter, RecordsDialog::OnPerimeter)
    EVT_CHECKBOX(RecordsDialog::IdAutoMark, RecordsDialog::OnAutoMark)
    EVT_CHECKBOX(RecordsDialog::IdAutoOpen, RecordsDialog::OnAutoOpen)
    EVT_CHOICE(wxID_ANY, RecordsDialog::OnGameChoice)
    EVT_BUTTON(RecordsDialog::IdClear, RecordsDialog::OnClear)
    EVT_BUTTON(RecordsDialog::IdClearGame, RecordsDialog::OnClearGame)
    EVT_BUTTON(RecordsDialog::IdClearOption, RecordsDialog::OnClearOption)
    EVT_BUTTON(RecordsDialog::IdClearAll, RecordsDialog::OnClearAll)
    EVT_BUTTON(RecordsDialog::IdSaveBest, RecordsDialog::OnSaveBest)
wxEND_EVENT_TABLE()

bool RecordsDialog::suppressRefill = false;

namespace {

// The labels of columns 0 and 2 are swapped per tab in ShowTable. The Statistics page copies the
// first five headers.
const char* const columnNames[7] = {"Time", "Speed", "3BV/s", "3BV", "Rating", "Date", "Options"};

// Placeholders that size the six text columns of a record row.
const char* const columnPlaceholders[6] = {"888.888", "888.888", "888.888", "8888", "888.888", "8888-88-88"};

// Rows are picked by the wrapping flag and columns by a start value of 0 to 2, the same indices
// ShowIcons uses for startIcons.
const char* const startTips[2][3] = {
    {"Start: None", "Start: Displace", "Start: Blank"},
    {"Start: None; Wrap", "Start: Displace; Wrap", "Start: Blank; Wrap"},
};
const char* const finishTips[4] = {"Finish: Both", "Finish: Opened", "Finish: Marked", "Finish: Either"};
// Rows are picked by the marks-counter flag and columns by the counter value of 0 to 2, as for
// counterIcons.
const char* const counterTips[2][3] = {
    {"Counter: Normal", "Counter: Remove", "Counter: Update"},
    {"Counter: Normal; Marks counter", "Counter: Remove; Marks counter", "Counter: Update; Marks counter"},
};
const char* const trackingTips[2] = {"Tracking: off", "Tracking: on"};
const char* const clearingTips[2] = {"Automatic Clearing: off", "Automatic Clearing: on"};

// The order of these names must match statisticsLabels, which they index.
enum StatisticsLabel {
    GamePlayedLabel,
    GameWonLabel,
    AverageLabel,
    AverageBestLabel,
    AverageBestTimeLabel,
    AverageBestRateLabel,
    AverageWinningLabel,
    AverageOverallLabel,
    WinningStreakLabel,
    LosingStreakLabel,
};
const char* const statisticsLabels[10] = {
    "Game played:",       "Game won:",        "Average:",        "Average best:",
    "Average best time:", "Average best 3BV/s:", "Average winning:", "Average overall:",
    "Current winning streak:", "Current losing streak:",
};

// Button i gets the id IdClear + i, so these labels and tips must follow the order of the Id
// constants that the event table routes.
const char* const buttonLabels[5] = {"Clear", "Clear Game", "Clear Option", "Clear All", "Save Best"};
const char* const buttonTips[5] = {
    "Erase these records (Time, 3BV/s & Statistics).",
    "Erase all records for this game.",
    "Erase all records for this combination of options.",
    "Erase every record.",
    "Write all the first records and winning averages to file.",
};

// Each option icon is fixed at this size, and the icon column of a record row is sized from it.
const wxSize iconSize(14, 14);

wxString Text(const std::string& s)
{
    return wxString::FromUTF8(s.c_str());
}

// A right-aligned label that keeps the size of its placeholder whatever it
// shows later; it starts with label.
wxStaticText* FixedText(wxWindow* parent, const wxString& placeholder, const wxString& label = wxString(),
                        long align = wxALIGN_RIGHT)
{
    // The placeholder is shown first only to measure the label. wxST_NO_AUTORESIZE then keeps that
    // size whatever label is set later.
    auto* text = new wxStaticText(parent, wxID_ANY, placeholder, wxDefaultPosition, wxDefaultSize,
                                  align | wxST_NO_AUTORESIZE);
    const wxSize size = text->GetBestSize();
    text->SetMinSize(size);
    text->SetSize(size);
    text->SetLabel(label);
    return text;
}

void FixSize(wxWindow* window, const wxSize& size)
{
    window->SetMinSize(size);
    window->SetSize(size);
}

// A tooltip while tooltips are on.
void SetTip(wxWindow* window, const char* tip)
{
    // optTips is read each time a tip is set, so turning tooltips off also removes tips that were
    // set earlier.
    if (optTips)
        window->SetToolTip(tip);
    else
        window->UnsetToolTip();
}

void ShowIcon(wxStaticBitmap* icon, const wxBitmap& bitmap, const char* tip)
{
    icon->SetBitmap(bitmap);
    SetTip(icon, tip);
    icon->Show();
}

// A panel holding one message in its middle.
wxPanel* MessagePanel(wxWindow* parent, const wxString& message, const wxSize& size)
{
    // The panel starts hidden, and the page shows it in place of its table when there is nothing
    // to list.
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, size);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    sizer->Add(new wxStaticText(panel, wxID_ANY, message), 0, wxALIGN_CENTER_HORIZONTAL);
    sizer->AddStretchSpacer();
    panel->SetSizer(sizer);
    panel->SetMinSize(size);
    panel->Hide();
    return panel;
}

// OnClearGame indexes this by levelId - LevelBeginner for its question.
const char* const levelNames[4] = {"Beginner", "Intermediate", "Expert", "Custom"};

// A yes/no question under the caption "Confirm"; true for Yes.
bool Confirm(const std::string& question, long icon)
{
    return wxMessageBox(Text(question), "Confirm", wxYES_NO | icon) == wxYES;
}

// Tells the player that a report could not be written, and why (errno).
void ReportNotWritten(bool best)
{
    // errno is read before anything else runs, since the later calls could change it.
    const std::string reason = ErrorText(errno);
    const std::string path = ReportPath(best);
    if (best)
        ShowMessage("Save Best", StrFormat("The best records could not be written to \"%s\": %s.", path.c_str(),
                                           reason.c_str()));
    else
        ShowMessage("Clear", StrFormat("The records could not be archived in \"%s\", so they were not cleared.",
                                       path.c_str()));
}

// The dialog that announces a new record after a win.
void AnnounceRecord(GameStats& stats, int levelId, int result)
{
    // The win's result is passed unchanged as the dialog code, which carries the new table
    // positions.
    RecordsDialog dialog(&stats, levelId, static_cast<uint32_t>(result));
    dialog.ShowModal();
}

}  // namespace

// A count of zero shows as "-".
wxString CountText(int32_t n)
{
    return n == 0 ? wxString("-") : wxString::Format("%u", static_cast<unsigned>(n));
}

RecordsDialog::RecordsDialog(GameStats* stats, int level, uint32_t code)
    : wxDialog(nullptr, wxID_ANY, "Records", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    // OnGameChoice and the notebook's SetSelection both lead to Reselect during construction. With
    // this flag set those calls do nothing, and the constructor shows the stats it was given once
    // at its end.
    suppressRefill = true;

    // A new-record code names table positions; a page code has both halves
    // above 9.
    newTimePos = static_cast<int32_t>(code & 0xFFFF);
    newRatePos = static_cast<int32_t>(code >> 16);
    int firstTab = TimeTab;
    if (newTimePos < RecordTableSize && newRatePos < RecordTableSize) {
        SetTitle("New Record Time & 3BV/s!");
    } else if (newTimePos < RecordTableSize) {
        SetTitle("New Record Time!");
    } else if (newRatePos < RecordTableSize) {
        SetTitle("New Record 3BV/s!");
        firstTab = RateTab;
    } else {
        // A page code is -(page + 2), so the page is recovered here. For example, page 2 gives the
        // code -4, and -(-4 + 2) = 2.
        firstTab = -(static_cast<int32_t>(code) + 2);
        // Any other value falls back to the Time tab.
        if (firstTab < TimeTab || firstTab > StatisticsTab)
            firstTab = TimeTab;
    }

    notebook = new wxNotebook(this, wxID_ANY);
    // The pages must be added in tab order. The statistics page is built last because it reads the
    // Time table's sizes.
    notebook->AddPage(CreateRecordsPage(TimeTab), "Time", false);
    notebook->AddPage(CreateRecordsPage(RateTab), "3BV/s", false);
    notebook->AddPage(CreateStatisticsPage(), "Statistics", false);

    Board& board = *currentBoard;
    auto* gameLabel = new wxStaticText(this, wxID_ANY, "&Game: ");
    levelChoice = new wxChoice(this, wxID_ANY);
    // The three standard levels come first, so saved layout i sits at index 3 + i. Both
    // OnGameChoice and the entry mapping below rely on this.
    for (const char* name : {"Beginner", "Intermediate", "Expert"})
        levelChoice->Append(name);
    for (const std::string& layout : board.layoutNames)
        levelChoice->Append(Text(layout));

    auto* options = new wxStaticBoxSizer(wxVERTICAL, this, "Options");
    wxStaticBox* optionsBox = options->GetStaticBox();
    perimeterBox = new wxCheckBox(optionsBox, IdPerimeter, "&Perimeter");
    autoMarkBox = new wxCheckBox(optionsBox, IdAutoMark, "Auto&Mark");
    autoOpenBox = new wxCheckBox(optionsBox, IdAutoOpen, "Auto&Open");
    for (int i = 0; i < 5; i++) {
        buttons[i] = new wxButton(this, IdClear + i, buttonLabels[i]);
        if (optTips)
            buttons[i]->SetToolTip(buttonTips[i]);
    }
    auto* ok = new wxButton(this, wxID_OK);
    // Return and Escape close the dialog as OK does.
    ok->SetDefault();
    // Escape ends the dialog with the OK id.
    SetEscapeId(wxID_OK);

    // Layout: the tabs over a row of the level and options, OK, and the
    // clear and save buttons.
    auto* gameRow = new wxBoxSizer(wxHORIZONTAL);
    gameRow->Add(gameLabel, 0, wxALIGN_CENTER_VERTICAL);
    gameRow->Add(levelChoice, 1);
    options->Add(perimeterBox, 0, wxTOP, 4);
    options->Add(autoMarkBox, 0, wxTOP | wxBOTTOM, 4);
    options->Add(autoOpenBox, 0, wxBOTTOM, 4);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(gameRow, 0, wxEXPAND);
    left->Add(options, 0, wxEXPAND | wxTOP, 4);

    auto* clears = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < 4; i++) {
        if (i > 0)
            clears->AddStretchSpacer();
        clears->Add(buttons[i], 0, wxEXPAND);
    }
    auto* saveGroup = new wxBoxSizer(wxHORIZONTAL);
    saveGroup->Add(buttons[4], 0, wxALIGN_TOP);
    saveGroup->Add(clears, 0, wxEXPAND | wxLEFT, 4);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(left, 0, wxEXPAND);
    bottom->AddStretchSpacer();
    bottom->Add(ok, 0, wxALIGN_BOTTOM);
    bottom->AddStretchSpacer();
    bottom->Add(saveGroup, 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(notebook, 0, wxEXPAND | wxALL, 8);
    top->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(top);
    top->SetSizeHints(this);
    // The level row as wide as the button group, so that OK sits in the middle.
    gameRow->SetMinSize(wxSize(saveGroup->GetSize().x, -1));
    top->SetSizeHints(this);

    // The page-change event this may raise is ignored by Reselect while suppressRefill is set.
    notebook->SetSelection(firstTab);

    // The checkboxes start from the options of the game in play.
    perimeterBox->SetValue(optStart == StartPerimeter);
    autoMarkBox->SetValue(optAutoMark);
    autoOpenBox->SetValue(optAutoOpen);

    // A saved layout is the one in play: its block was found by the size of
    // the game, not by the Custom size, which may have changed since.
    int entry = level - LevelBeginner;
    if (level == LevelCustom) {
        const int i = FindLayout(board.layoutNames, board.currentSize);
        // When the Custom size is not a saved layout, the dialog shows Beginner and swaps stats
        // for Beginner's block under the current options.
        entry = i >= 0 ? i + 3 : 0;
        if (i < 0)
            stats = board.records.FindGameStats(LevelBeginner, board.beginnerSize, optStart == StartPerimeter,
                                                optAutoMark, optAutoOpen);
    }
    // An index outside the list falls back to Beginner.
    if (entry < 0 || entry >= static_cast<int>(levelChoice->GetCount()))
        entry = 0;
    levelChoice->SetSelection(entry);
    // OnGameChoice is called directly with a built event so that levelId and levelSize get set.
    // Its Reselect returns early here.
    wxCommandEvent choice(wxEVT_CHOICE, levelChoice->GetId());
    choice.SetInt(entry);
    OnGameChoice(choice);

    // stats may be null, and ShowStats then leaves the pages as built.
    if (stats)
        ShowStats(stats);
    notebook->GetPage(firstTab)->Show();
    suppressRefill = false;
}

// Builds one table page. The record grid sits on its own panel next to a hidden "No games won."
// panel of the same size, so switching between them does not resize the page.
wxWindow* RecordsDialog::CreateRecordsPage(int tab)
{
    TablePage& p = tables[tab];
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    p.recordsPanel = new wxPanel(page, wxID_ANY);
    wxPanel* panel = p.recordsPanel;
    const wxFont bold = GetFont().Bold();

    // Header sizes are measured in the bold font: the toolkit may measure a
    // label in its old font until it is shown.
    wxSize header[7];
    // A header's size is the larger of its text extent in bold and its best size.
    for (int c = 0; c < 7; c++) {
        p.headerTexts[c] = new wxStaticText(panel, wxID_ANY, columnNames[c], wxDefaultPosition, wxDefaultSize,
                                            (c < 5 ? wxALIGN_RIGHT : wxALIGN_CENTRE_HORIZONTAL) | wxST_NO_AUTORESIZE);
        p.headerTexts[c]->SetFont(bold);
        panel->GetTextExtent(columnNames[c], &header[c].x, &header[c].y, nullptr, nullptr, &bold);
        header[c].IncTo(p.headerTexts[c]->GetBestSize());
    }
    // Each column as wide as its placeholder, and as its header where that
    // is wider; every row of a column alike.
    wxSize cell[6];
    // Column widths are measured on row 0 and then fixed on every row. Only the first five columns
    // are widened to their headers here; Date is centred later.
    for (int r = 0; r < RecordTableSize; r++) {
        for (int c = 0; c < 6; c++) {
            p.rowTexts[r][c] = FixedText(panel, columnPlaceholders[c]);
            if (r == 0) {
                cell[c] = p.rowTexts[0][c]->GetSize();
                if (c < 5)
                    cell[c].x = std::max(cell[c].x, header[c].x);
            }
            FixSize(p.rowTexts[r][c], cell[c]);
        }
        for (int i = 0; i < 5; i++) {
            // The five icon slots start hidden. ShowIcons shows the ones with a picture.
            p.rowIcons[r][i] = new wxStaticBitmap(panel, wxID_ANY, wxNullBitmap, wxDefaultPosition, iconSize);
            FixSize(p.rowIcons[r][i], iconSize);
            p.rowIcons[r][i]->Hide();
        }
    }
    // "Date" and "Options" are centred over their columns and as wide.
    const int iconsWidth = 5 * iconSize.x + 4 * 4;
    for (int c = 0; c < 7; c++) {
        // Every header is fixed at the wider of its column and its own text. The Options header
        // spans the icon width.
        const int width = c < 6 ? std::max(cell[c].x, header[c].x) : std::max(iconsWidth, header[c].x);
        FixSize(p.headerTexts[c], wxSize(width, std::max(cell[0].y, header[c].y)));
    }
    // The averages row reuses the column sizes. Its sixth label holds the first-win date and its
    // seventh the won count, which takes the icon column.
    for (int c = 0; c < 7; c++) {
        p.averageTexts[c] = FixedText(panel, wxString());
        if (c < 5)
            FixSize(p.averageTexts[c], p.headerTexts[c]->GetSize());
        else if (c == 5)
            FixSize(p.averageTexts[c], cell[5]);
        else
            FixSize(p.averageTexts[c], wxSize(iconsWidth, cell[0].y));
    }

    // The grid with a margin as wide as its column gap on either side.
    const int gap = 2 * GetCharWidth();
    // Seven columns: six text cells and one icon box per row.
    auto* grid = new wxFlexGridSizer(7, 4, gap);
    for (int c = 0; c < 7; c++)
        grid->Add(p.headerTexts[c], 0, wxTOP | wxBOTTOM, 8);
    for (int r = 0; r < RecordTableSize; r++) {
        for (int c = 0; c < 6; c++)
            grid->Add(p.rowTexts[r][c]);
        auto* icons = new wxBoxSizer(wxHORIZONTAL);
        for (int i = 0; i < 5; i++)
            icons->Add(p.rowIcons[r][i], 0, i > 0 ? wxLEFT : 0, 4);
        // The icon column keeps its width while a row shows no icons.
        icons->SetMinSize(wxSize(iconsWidth, iconSize.y));
        grid->Add(icons, 0, wxALIGN_CENTER_VERTICAL);
    }
    for (int c = 0; c < 7; c++)
        grid->Add(p.averageTexts[c], 0, wxTOP | wxBOTTOM, 8);
    auto* margins = new wxBoxSizer(wxVERTICAL);
    margins->Add(grid, 0, wxLEFT | wxRIGHT, gap);
    panel->SetSizerAndFit(margins);

    // The message panel takes the fitted size of the records panel.
    p.noWinsPanel = MessagePanel(page, "No games won.", panel->GetSize());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(p.recordsPanel, 0, wxALIGN_CENTER_HORIZONTAL);
    sizer->Add(p.noWinsPanel, 1, wxEXPAND);
    page->SetSizer(sizer);
    page->SetMinSize(panel->GetSize());
    return page;
}

wxWindow* RecordsDialog::CreateStatisticsPage()
{
    // This reads the Time table's panel size, so CreateRecordsPage(TimeTab) must run first.
    const wxSize tableSize = tables[TimeTab].recordsPanel->GetSize();
    auto* page = new wxPanel(notebook, wxID_ANY, wxPoint(0, 0), tableSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    statsPanel = new wxPanel(page, wxID_ANY);
    wxPanel* panel = statsPanel;
    const int c = GetCharWidth();
    auto label = [&](const char* text) { return new wxStaticText(panel, wxID_ANY, text); };
    auto plain = [&]() { return new wxStaticText(panel, wxID_ANY, wxString()); };

    // Counts go up to 2147483647: their places are as wide as that.
    const wxString widestCount = "2147483647";
    auto count = [&]() { return FixedText(panel, widestCount, wxString(), wxALIGN_LEFT); };
    auto* left = new wxFlexGridSizer(2, 4, c);
    // The label is sized by the "Average best 3BV/s:" text and gets its own text only after the
    // first placement.
    oneClickLabel = FixedText(panel, statisticsLabels[AverageBestRateLabel], statisticsLabels[AverageBestRateLabel]);
    oneClickValue = count();
    wonValue = count();
    playedValue = count();
    ratioValue = plain();
    left->Add(oneClickLabel, 0, wxALIGN_RIGHT);
    left->Add(oneClickValue);
    left->Add(label("Games won:"), 0, wxALIGN_RIGHT);
    left->Add(wonValue);
    left->Add(label("Games played:"), 0, wxALIGN_RIGHT);
    left->Add(playedValue);
    left->Add(label("Ratio:"), 0, wxALIGN_RIGHT);
    left->Add(ratioValue);

    auto* right = new wxFlexGridSizer(2, 4, c);
    longestWinningValue = FixedText(panel, widestCount);
    longestLosingValue = FixedText(panel, widestCount);
    streakLabel = FixedText(panel, statisticsLabels[WinningStreakLabel], statisticsLabels[WinningStreakLabel]);
    streakValue = FixedText(panel, widestCount);
    right->Add(label("Longest winning streak:"), 0, wxALIGN_RIGHT);
    right->Add(longestWinningValue);
    right->Add(label("Longest losing streak:"), 0, wxALIGN_RIGHT);
    right->Add(longestLosingValue);
    right->Add(streakLabel, 0, wxALIGN_RIGHT);
    right->Add(streakValue);

    // Six columns: a row label, then the five values. The spacer leaves the corner above the
    // labels empty.
    auto* averages = new wxFlexGridSizer(6, 4, 2 * c);
    averages->AddSpacer(0);
    for (int i = 0; i < 5; i++) {
        // The average headers copy the Time table's first five headers in label, font and size, so
        // the values line up with the record columns.
        const wxStaticText* header = tables[TimeTab].headerTexts[i];
        averageHeaders[i] = FixedText(panel, wxString(), header->GetLabel());
        averageHeaders[i]->SetFont(header->GetFont());
        FixSize(averageHeaders[i], header->GetSize());
        averages->Add(averageHeaders[i]);
    }
    for (int r = 0; r < 4; r++) {
        // All four row labels share the width of the "Average best 3BV/s:" text, so any label that
        // ShowStatistics chooses fits.
        averageLabels[r] = FixedText(panel, statisticsLabels[AverageBestRateLabel]);
        averages->Add(averageLabels[r], 0, wxALIGN_RIGHT);
        for (int i = 0; i < 5; i++) {
            averageValues[r][i] = FixedText(panel, wxString());
            FixSize(averageValues[r][i], averageHeaders[i]->GetSize());
            averages->Add(averageValues[r][i]);
        }
    }

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left);
    row->AddSpacer(2 * c);
    row->AddStretchSpacer();
    row->Add(right, 0, wxALIGN_BOTTOM);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxBOTTOM, 2 * GetCharHeight());
    sizer->Add(averages);
    panel->SetSizerAndFit(sizer);

    // The page is at least as large as the record tables and as this block, so the notebook keeps
    // one size across tabs.
    page->SetMinSize(wxSize(std::max(tableSize.x, panel->GetSize().x), std::max(tableSize.y, panel->GetSize().y)));
    noGamesPanel = MessagePanel(page, "No games played.", page->GetMinSize());

    // The block sits in the middle of the page, raised by half a line: the
    // one-click line at its top is mostly hidden.
    auto place = [this, page]() {
        const wxSize area = page->GetClientSize();
        const wxSize size = statsPanel->GetSize();
        // The block is raised by half of the one-click line plus 4 pixels, e.g. a 16-pixel label
        // raises it by 10. The max keeps it from going above the top edge.
        const int raise = (oneClickLabel->GetSize().y + 4) / 2;
        statsPanel->Move((area.x - size.x) / 2, std::max(0, (area.y - size.y) / 2 - raise));
        noGamesPanel->SetSize(area);
    };
    // The block is placed again on every resize. The no-games panel is stretched over the whole
    // page at the same time.
    page->Bind(wxEVT_SIZE, [place](wxSizeEvent&) { place(); });
    place();
    oneClickLabel->SetLabel("One-click wonders:");
    return page;
}

// Index of the option combination: 3 for Perimeter, plus 2 for AutoOpen, plus 1 for AutoMark. With
// at most one automatic option ticked this runs from 0 to 5; for example, Perimeter with AutoOpen
// gives 5.
int RecordsDialog::Combination() const
{
    return 3 * perimeterBox->GetValue() + 2 * autoOpenBox->GetValue() + autoMarkBox->GetValue();
}

void RecordsDialog::ShowStats(GameStats* stats)
{
    if (!stats)
        return;
    // Only the visible page is refilled. Another page is filled when it is selected, through
    // OnPageChanged and Reselect.
    const int t = notebook->GetSelection();
    if (t == TimeTab || t == RateTab)
        ShowTable(t, *stats);
    else if (t == StatisticsTab)
        ShowStatistics(*stats);
}

void RecordsDialog::ShowIcons(wxStaticBitmap* const icons[5], const GameRecord& e)
{
    if (e.IsEmpty()) {
        for (int i = 0; i < 5; i++)
            icons[i]->Hide();
        return;
    }
    // The fields come from the records file: a value without a picture
    // shows none.
    const int wrap = (e.flags & RecordWrapping) != 0;
    if (e.start >= 0 && e.start <= 2)
        ShowIcon(icons[0], startIcons[wrap][e.start], startTips[wrap][e.start]);
    else
        icons[0]->Hide();
    if (e.finish >= 0 && e.finish <= 3)
        ShowIcon(icons[1], finishIcons[e.finish], finishTips[e.finish]);
    else
        icons[1]->Hide();
    const unsigned counter = e.flags & RecordCounterMask;
    const int marks = (e.flags & RecordMarks) != 0;
    if (counter <= 2)
        ShowIcon(icons[2], counterIcons[marks][counter], counterTips[marks][counter]);
    else
        icons[2]->Hide();
    const int tracking = (e.flags & RecordTracking) != 0;
    // Tracking and clearing are single bits, so their icons are always shown for a non-empty
    // entry.
    ShowIcon(icons[3], trackingIcons[tracking], trackingTips[tracking]);
    const int clearing = (e.flags & RecordAutoClear) != 0;
    ShowIcon(icons[4], clearingIcons[clearing], clearingTips[clearing]);
}

void RecordsDialog::ShowTable(int t, const GameStats& stats)
{
    TablePage& p = tables[t];
    wxWindow* page = p.recordsPanel->GetParent();
    // With no wins the table is replaced by its message, and nothing in it is updated.
    if (stats.won == 0) {
        p.recordsPanel->Hide();
        p.noWinsPanel->Show();
        page->Layout();
        return;
    }
    p.noWinsPanel->Hide();
    // Freeze holds back repainting while the many labels change, until Thaw.
    p.recordsPanel->Freeze();
    p.headerTexts[0]->SetLabel(t == TimeTab ? "Time" : "3BV/s");
    p.headerTexts[2]->SetLabel(t == TimeTab ? "3BV/s" : "Time");

    // New entries stand out while the dialog shows the game's level and
    // options (a saved layout by its size).
    const Board& board = *currentBoard;
    // New entries are highlighted only while the dialog shows the same level, size and options as
    // the game in play.
    const bool same = levelId == board.levelId && levelSize == board.currentSize &&
                      perimeterBox->GetValue() == (optStart == StartPerimeter) &&
                      autoMarkBox->GetValue() == optAutoMark && autoOpenBox->GetValue() == optAutoOpen;
    const int positions[2] = {newTimePos, newRatePos};
    for (int k = 0; k < 2; k++) {
        // Page codes and unset positions fall outside the table and are skipped.
        if (positions[k] < 0 || positions[k] >= RecordTableSize)
            continue;
        // A position is highlighted on its own tab, or on both tabs when the Time and 3BV/s
        // positions are the same. Otherwise wxNullColour puts the default colour back.
        const bool highlight = same && (t == k || newTimePos == newRatePos);
        const wxColour colour = highlight ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : wxNullColour;
        for (wxStaticText* text : p.rowTexts[positions[k]]) {
            text->SetForegroundColour(colour);
            text->Refresh();
        }
    }

    const GameRecord* entries = t == TimeTab ? stats.bestTimes : stats.bestRates;
    for (int r = 0; r < RecordTableSize; r++) {
        FormatRecordLine(entries[r], levelSize, t == RateTab, p.rowTexts[r]);
        ShowIcons(p.rowIcons[r], entries[r]);
    }
    // Rows and averages are filled from the level size the dialog chose, not from the board's
    // current size.
    FormatAverages(stats, levelSize, t, AveragesRecords, p.averageTexts);
    p.recordsPanel->Thaw();
    p.recordsPanel->Show();
    page->Layout();
}

void RecordsDialog::ShowStatistics(const GameStats& s)
{
    // A block with no games shows only its message.
    if (s.played == 0) {
        statsPanel->Hide();
        noGamesPanel->Show();
        return;
    }
    noGamesPanel->Hide();
    statsPanel->Freeze();
    auto padded = [](int32_t n, const char* suffix) {
        // PadWidth(n, 4) gives the width that n is right-aligned in.
        return wxString::Format("%*u%s", PadWidth(n, 4), static_cast<unsigned>(n), suffix);
    };
    // The one-click line is hidden while its count is zero.
    if (s.oneClickWonders == 0) {
        oneClickLabel->Hide();
        oneClickValue->Hide();
    } else {
        oneClickValue->SetLabel(padded(s.oneClickWonders, ""));
        oneClickLabel->Show();
        oneClickValue->Show();
    }
    wonValue->SetLabel(padded(s.won, ""));
    playedValue->SetLabel(padded(s.played, ""));
    // The ratio is rounded to the nearest percent: 2 won of 3 gives 66.67 + 0.5, which shows as
    // 67%.
    const int ratio = static_cast<int>(s.won * 100.0 / s.played + 0.5);
    ratioValue->SetLabel(padded(ratio, "%"));
    longestWinningValue->SetLabel(CountText(s.longestWinning));
    // longestLosing is negated for display, and a negative streak is shown as a losing streak of
    // -streak.
    longestLosingValue->SetLabel(CountText(-s.longestLosing));
    if (s.streak < 0) {
        streakLabel->SetLabel(statisticsLabels[LosingStreakLabel]);
        streakValue->SetLabel(wxString::Format("%d", -s.streak));
    } else {
        streakLabel->SetLabel(statisticsLabels[WinningStreakLabel]);
        streakValue->SetLabel(wxString::Format("%d", s.streak));
    }

    // table 2 is neither 1 nor the swapped Records form, so in AverageValues it acts as table 0,
    // with time first.
    struct Row {
        int label;
        int table;
        int mode;
    };
    const Row winning{AverageWinningLabel, 2, AveragesWinning};
    const Row overall{AverageOverallLabel, 2, AveragesOverall};
    Row rows[4];
    int n = 0;
    const int W = s.won, P = s.played;
    // The rows depend on wins W and games P. With no wins there is one overall row, headed "Game
    // played:" for a single game. When W is at most the table size, an all-won block gets one
    // winning row, a single win among losses gets a won row and an overall row, and otherwise
    // there are winning and overall rows. Larger W adds best rows.
    if (W == 0) {
        rows[n++] = {P == 1 ? GamePlayedLabel : AverageLabel, 2, AveragesOverall};
    } else if (W <= RecordTableSize) {
        if (W == P) {
            rows[n++] = {W == 1 ? GamePlayedLabel : AverageLabel, 2, AveragesWinning};
        } else if (W == 1) {
            rows[n++] = {GameWonLabel, 2, AveragesWinning};
            rows[n++] = {AverageLabel, 2, AveragesOverall};
        } else {
            rows[n++] = winning;
            rows[n++] = overall;
        }
    } else {
        // The two best averages are compared as formatted text, so values that differ only below
        // the shown precision give one "Average best:" row.
        const bool sameBest =
            FormatAverages(s, levelSize, 0, AveragesBest) == FormatAverages(s, levelSize, 1, AveragesBest);
        if (sameBest) {
            rows[n++] = {AverageBestLabel, 0, AveragesBest};
        } else {
            rows[n++] = {AverageBestTimeLabel, 0, AveragesBest};
            rows[n++] = {AverageBestRateLabel, 1, AveragesBest};
        }
        if (W == P) {
            // When every game is won, the overall averages are the winning ones, so Winning mode
            // fills the "Average overall:" row.
            rows[n++] = {AverageOverallLabel, 2, AveragesWinning};
        } else {
            rows[n++] = winning;
            rows[n++] = overall;
        }
    }
    // Rows beyond n are blanked so that no earlier selection stays visible.
    for (int r = 0; r < 4; r++) {
        if (r < n) {
            averageLabels[r]->SetLabel(statisticsLabels[rows[r].label]);
            FormatAverages(s, levelSize, rows[r].table, rows[r].mode, averageValues[r]);
        } else {
            averageLabels[r]->SetLabel(wxString());
            for (wxStaticText* value : averageValues[r])
                value->SetLabel(wxString());
        }
    }
    statsPanel->Thaw();
    statsPanel->Show();
}

void RecordsDialog::Reselect()
{
    if (suppressRefill)
        return;
    // Every control change comes here, so the block is looked up again from the level, size and
    // three checkboxes as they stand.
    ShowStats(currentBoard->records.FindGameStats(levelId, levelSize, perimeterBox->GetValue(),
                                                  autoMarkBox->GetValue(), autoOpenBox->GetValue()));
}

void RecordsDialog::OnPageChanged(wxBookCtrlEvent&)
{
    Reselect();
}

void RecordsDialog::OnPerimeter(wxCommandEvent&)
{
    Reselect();
}

void RecordsDialog::OnAutoMark(wxCommandEvent& event)
{
    // Both automatic options together keep no records.
    if (event.IsChecked() && autoOpenBox->GetValue())
        autoOpenBox->SetValue(false);
    Reselect();
}

void RecordsDialog::OnAutoOpen(wxCommandEvent& event)
{
    if (event.IsChecked() && autoMarkBox->GetValue())
        autoMarkBox->SetValue(false);
    Reselect();
}

void RecordsDialog::OnGameChoice(wxCommandEvent& event)
{
    const Board& board = *currentBoard;
    const int s = event.GetSelection();
    switch (s) {
    case 0:
        levelSize = board.beginnerSize;
        break;
    case 1:
        levelSize = board.intermediateSize;
        break;
    case 2:
        levelSize = board.expertSize;
        break;
    default: {
        LevelSize size;
        // A layout entry is used only when ParseLayout returns 3. Any other result leaves
        // levelSize, levelId and the pages as they were.
        if (ParseLayout(board.layoutNames, s - 3, size) != 3)
            return;
        levelSize = size;
        break;
    }
    }
    // Every saved layout is a Custom level with its own size.
    levelId = s < 3 ? LevelBeginner + s : LevelCustom;
    Reselect();
}

void ShowRecordsDialog(RecordsStore* store, int levelId, int page)
{
    // The dialog reads the global options, so they are saved here, cleared while both automatic
    // ones are on, and restored after the dialog closes.
    const bool autoMark = optAutoMark, autoOpen = optAutoOpen;
    // The two automatic options together keep no records: show the
    // combination without them.
    if (optAutoMark && optAutoOpen)
        optAutoMark = optAutoOpen = false;
    const Board& board = *currentBoard;
    GameStats* stats = nullptr;
    if (levelId >= LevelBeginner && levelId <= LevelCustom)
        stats = store->FindGameStats(levelId, board.currentSize, optStart == StartPerimeter, optAutoMark, optAutoOpen);
    // A level outside the range, or one with no block, falls back to Beginner at its own size.
    if (!stats) {
        levelId = LevelBeginner;
        stats = store->FindGameStats(LevelBeginner, board.beginnerSize, optStart == StartPerimeter, optAutoMark,
                                     optAutoOpen);
    }
    {
        // The page goes in as -(page + 2). For example, page 1 gives -3, whose halves both fall
        // outside the table positions.
        RecordsDialog dialog(stats, levelId, static_cast<uint32_t>(-(page + 2)));
        dialog.ShowModal();
    }
    // The options are restored only after the dialog's scope has ended.
    optAutoMark = autoMark;
    optAutoOpen = autoOpen;
}

void InstallRecordsDialog()
{
    // The hook is what brings this dialog up when a win makes a new record.
    announceRecordHook = AnnounceRecord;
}

void RecordsDialog::OnClear(wxCommandEvent&)
{
    GameStats* stats = currentBoard->records.FindGameStats(levelId, levelSize, perimeterBox->GetValue(),
                                                           autoMarkBox->GetValue(), autoOpenBox->GetValue());
    // Nothing is asked about a block with no games.
    if (!stats || stats->played == 0)
        return;
    if (!Confirm("Are you sure you want to clear these records?", wxICON_QUESTION))
        return;
    // Records with wins are archived first; they are cleared only once the
    // archive is safely written.
    if (stats->won != 0) {
        // The report section is headed by the level name and the combination name.
        const std::string field = StrFormat("%s %s", LevelName(levelId, levelSize).c_str(),
                                            combinationNames[Combination()]);
        std::unique_ptr<ReportFile> file = OpenReportFile(field.c_str());
        WriteRecordsSection(*stats, file.get(), nullptr, levelSize);
        // When the archive cannot be closed, a message is shown and the block is left as it was.
        if (!CloseReportFile(std::move(file))) {
            ReportNotWritten(false);
            return;
        }
    }
    stats->Reset();
    ShowStats(stats);
}

void RecordsDialog::OnClearGame(wxCommandEvent&)
{
    // first is used as the first of CombinationCount consecutive blocks. ScanLevelStats sets
    // anyWon, and a false result ends the handler.
    GameStats* first = currentBoard->records.FindGameStats(levelId, levelSize, false, false, false);
    bool anyWon = false;
    if (!first || !ScanLevelStats(first, anyWon))
        return;
    if (levelId < LevelBeginner || levelId > LevelCustom)
        return;
    const std::string question =
        StrFormat("Are you sure you want to clear all the %s records?", levelNames[levelId - LevelBeginner]);
    if (!Confirm(question, wxICON_QUESTION))
        return;
    if (anyWon) {
        std::unique_ptr<ReportFile> file = OpenReportFile(LevelName(levelId, levelSize).c_str());
        for (int k = 0; k < CombinationCount; k++)
            WriteRecordsSection(first[k], file.get(), combinationNames[k], levelSize);
        if (!CloseReportFile(std::move(file))) {
            ReportNotWritten(false);
            return;
        }
    }
    // All combinations of the level are reset only after any archive has been written.
    for (int k = 0; k < CombinationCount; k++)
        first[k].Reset();
    ShowStats(first);
}

namespace {

// One level of the store: its six blocks, title and size.
struct StoredLevel {
    // Points at CombinationCount blocks, indexed by Combination().
    GameStats* blocks;
    std::string title;
    LevelSize size;
};

// Beginner, Intermediate, Expert and the saved layouts from the head of the list.
std::vector<StoredLevel> StoredLevels(Board& board)
{
    RecordsStore& store = board.records;
    std::vector<StoredLevel> levels = {
        {store.levels[0], "Beginner", board.beginnerSize},
        {store.levels[1], "Intermediate", board.intermediateSize},
        {store.levels[2], "Expert", board.expertSize},
    };
    // Saved layouts are added in list order, each under its Custom name and size.
    for (CustomLevelRecords* node = store.customHead.get(); node; node = node->next.get())
        levels.push_back({node->stats, LevelName(LevelCustom, node->size), node->size});
    return levels;
}

}  // namespace

void RecordsDialog::OnClearOption(wxCommandEvent&)
{
    const int k = Combination();
    const std::vector<StoredLevel> levels = StoredLevels(*currentBoard);
    bool anyPlayed = false, anyWon = false;
    for (const StoredLevel& level : levels) {
        // Only combination k is looked at, on every stored level.
        anyPlayed = anyPlayed || level.blocks[k].played != 0;
        anyWon = anyWon || level.blocks[k].won != 0;
    }
    if (!anyPlayed)
        return;
    const std::string question = StrFormat("Are you sure you want to clear all the %s records?", combinationNames[k]);
    if (!Confirm(question, wxICON_QUESTION))
        return;
    if (anyWon) {
        // One report holds a section for each level's block of this combination, each under the
        // level's title.
        std::unique_ptr<ReportFile> file = OpenReportFile(combinationNames[k]);
        for (const StoredLevel& level : levels)
            WriteRecordsSection(level.blocks[k], file.get(), level.title.c_str(), level.size);
        if (!CloseReportFile(std::move(file))) {
            ReportNotWritten(false);
            return;
        }
    }
    for (const StoredLevel& level : levels)
        level.blocks[k].Reset();
    ShowStats(&currentBoard->records.levels[0][k]);
}

void RecordsDialog::OnClearAll(wxCommandEvent&)
{
    // This is the only clear that asks before it checks anything, and it uses a warning icon.
    if (!Confirm("Are you sure you want to clear ALL records?", wxICON_WARNING))
        return;
    const std::vector<StoredLevel> levels = StoredLevels(*currentBoard);
    std::vector<bool> played;
    std::unique_ptr<ReportFile> file = OpenReportFile("");
    for (const StoredLevel& level : levels)
        played.push_back(ArchiveLevel(file.get(), level.blocks, level.title, level.size));
    if (!CloseReportFile(std::move(file))) {
        ReportNotWritten(false);
        return;
    }
    for (size_t i = 0; i < levels.size(); i++)
        if (played[i])
            for (int k = 0; k < CombinationCount; k++)
                levels[i].blocks[k].Reset();
    ShowStats(&currentBoard->records.levels[0][0]);
}

void RecordsDialog::OnSaveBest(wxCommandEvent&)
{
    // The best-records report is opened with a null name. A failure is reported both on opening
    // and on closing.
    std::unique_ptr<ReportFile> file = OpenReportFile(nullptr);
    if (!file) {
        ReportNotWritten(true);
        return;
    }
    for (const StoredLevel& level : StoredLevels(*currentBoard))
        WriteBestLevel(file.get(), level.blocks, level.title, level.size);
    if (!CloseReportFile(std::move(file)))
        ReportNotWritten(true);
}
