#pragma once

#include <cstdint>

#include <wx/dialog.h>

#include "records/records_store.h"

class wxBookCtrlEvent;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxPanel;
class wxStaticBitmap;
class wxStaticText;

// The records and statistics of one level and option combination of the
// current board: the best times, the best 3BV/s and the statistics, each on
// a tab. A level choice and three option boxes pick the block shown; five
// buttons clear records or save the best ones to a text file.
class RecordsDialog : public wxDialog {
public:
    // stats is the block shown first, of level levelId (11 to 14). code is
    // either a RecordWin result (new entries are highlighted and the title
    // names the record) or a page code -(page + 2).
    RecordsDialog(GameStats* stats, int levelId, uint32_t code);

    // Fills the selected tab from a block.
    void ShowStats(GameStats* stats);
    // Shows the block of the chosen level and option boxes.
    void Reselect();

    void OnPageChanged(wxBookCtrlEvent& event);
    void OnPerimeter(wxCommandEvent& event);
    void OnAutoMark(wxCommandEvent& event);
    void OnAutoOpen(wxCommandEvent& event);
    void OnGameChoice(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnClearGame(wxCommandEvent& event);
    void OnClearOption(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnSaveBest(wxCommandEvent& event);

    // The option combination of the three boxes.
    int Combination() const;

    // One table tab ("Time" or "3BV/s"): a header row, ten record rows and
    // an averages row, or the "No games won." panel instead.
    struct TablePage {
        wxPanel* recordsPanel = nullptr;
        wxPanel* noWinsPanel = nullptr;
        wxStaticText* headerTexts[7] = {};
        wxStaticText* averageTexts[7] = {};
        wxStaticText* rowTexts[RecordTableSize][6] = {};
        wxStaticBitmap* rowIcons[RecordTableSize][5] = {};
    };
    TablePage tables[2];

    wxPanel* statsPanel = nullptr;
    wxPanel* noGamesPanel = nullptr;
    wxStaticText* oneClickLabel = nullptr;
    wxStaticText* oneClickValue = nullptr;
    wxStaticText* wonValue = nullptr;
    wxStaticText* longestWinningValue = nullptr;
    wxStaticText* playedValue = nullptr;
    wxStaticText* longestLosingValue = nullptr;
    wxStaticText* ratioValue = nullptr;
    wxStaticText* streakLabel = nullptr;
    wxStaticText* streakValue = nullptr;
    wxStaticText* averageHeaders[5] = {};
    wxStaticText* averageLabels[4] = {};
    wxStaticText* averageValues[4][5] = {};

    wxNotebook* notebook = nullptr;
    wxChoice* levelChoice = nullptr;
    wxCheckBox* perimeterBox = nullptr;
    wxCheckBox* autoMarkBox = nullptr;
    wxCheckBox* autoOpenBox = nullptr;
    wxButton* buttons[5] = {};  // Clear, Clear Game, Clear Option, Clear All, Save Best

    int32_t levelId = LevelBeginner;
    LevelSize levelSize;
    int32_t newTimePos = RecordTableSize;
    int32_t newRatePos = RecordTableSize;

    // Control ids.
    enum {
        IdPerimeter = 5999,
        IdAutoMark = 6000,
        IdAutoOpen = 6001,
        IdClear = 6002,
        IdClearGame = 6003,
        IdClearOption = 6004,
        IdClearAll = 6005,
        IdSaveBest = 6006,
    };
    // Tabs.
    enum { TimeTab = 0, RateTab = 1, StatisticsTab = 2 };

    // True while a dialog is being built: its own change events do not refill it.
    static bool suppressRefill;

private:
    wxWindow* CreateRecordsPage(int tab);
    wxWindow* CreateStatisticsPage();
    void ShowTable(int tab, const GameStats& stats);
    void ShowStatistics(const GameStats& stats);
    void ShowIcons(wxStaticBitmap* const icons[5], const GameRecord& entry);

    wxDECLARE_EVENT_TABLE();
};

// Shows the records of the current settings on a page (0 "Time", 1 "3BV/s",
// 2 "Statistics"): the level's block of store, or Beginner's when the level
// has none. Both automatic options read false while it is open.
void ShowRecordsDialog(RecordsStore* store, int levelId, int page);

// Makes new records open the dialog after a win (announceRecordHook). The
// application calls it at start-up.
void InstallRecordsDialog();

// "-" for 0, else the number.
wxString CountText(int32_t n);
