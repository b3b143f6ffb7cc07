#pragma once

#include <wx/frame.h>

#include "window/display_watch.h"

class wxActivateEvent;
class wxDisplayChangedEvent;
class wxIdleEvent;
class wxSizeEvent;
class wxCloseEvent;
class wxCommandEvent;
class wxImage;
class wxKeyEvent;
class wxMenuEvent;
class wxMenuBar;
class wxToolBar;
class wxWindow;

// Command ids shared by menu items and tools. 0 to 14 are also the level
// ids: 0 a new game, 1 the same layout, 2 to 10 random sizes, 11 to 14 the
// levels Beginner, Intermediate, Expert and Custom.
enum CommandId {
    CmdNewGame = 0,
    CmdSameGame = 1,
    CmdSquares = 15,
    CmdHexagons = 16,
    CmdHexagonal = 17,
    CmdClear = 18,
    CmdCross = 19,
    CmdTimes = 21,
    CmdRates = 22,
    CmdStatistics = 23,
    CmdTooltips = 24,
    CmdConfiguration = 25,
    CmdSound = 26,
    CmdCentreHorizontal = 27,
    CmdCentreVertical = 28,
    CmdSmall = 29,
    CmdMedium = 30,
    CmdLarge = 31,
    CmdHelpNone = 32,
    CmdHelpClues = 33,
    CmdHelpWhere = 34,
    CmdHelpWhat = 35,
    CmdContents = 36,
    ToolClear = 37,
    ToolPerimeter = 38,
    ToolWrap = 39,
    ToolCross = 40,
    ToolAutoMark = 41,
    ToolAutoOpen = 42,
};

// The main window: menus, toolbar and the game panel.
class MainFrame : public wxFrame {
public:
    MainFrame();
    ~MainFrame() override;

    // Checks the cell-size item of the current board's tile size.
    void CheckCellSizeItem();
    // Presses the game type tool of the current rules; the Wrap tool is
    // enabled where the board can wrap.
    void UpdateTypeTool();
    // Checks the current level's item and enables the Perimeter and Cross
    // choices where the level's mines fit their rules.
    void UpdateLevelItems();
    // Brings every menu mark and tool in line with the settings.
    void UpdateMenus();
    // Picture and tooltip of the automatic marking and opening tools.
    void UpdateAutoMarkTool();
    void UpdateAutoOpenTool();
    // Shows the toolbar's tooltips, or hides them, as the tooltips setting
    // says, and checks its menu item to match.
    void ApplyToolTips();

    // Commands, tools, keys and window events.
    void OnClose(wxCloseEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnStyle(wxCommandEvent& event);
    void OnGameType(wxCommandEvent& event);
    void OnAutoMark(wxCommandEvent& event);
    void OnAutoOpen(wxCommandEvent& event);
    void OnNewGame(wxCommandEvent& event);
    void OnRecords(wxCommandEvent& event);
    void OnTooltips(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnSound(wxCommandEvent& event);
    void OnCentre(wxCommandEvent& event);
    void OnCellSize(wxCommandEvent& event);
    void OnHelpLevel(wxCommandEvent& event);
    void OnContents(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnMenuClose(wxMenuEvent& event);
    void OnDisplayChanged(wxDisplayChangedEvent& event);
    void OnIdleAfterDisplayChange(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);

    // Does what choosing a menu item does.
    void ChooseMenuItem(int id);
    // Lays the boards out again when the display's work area changed, so
    // that the window fits on it.
    void FollowDisplay();
    // Saves the game panel's picture as the next numbered screenshot of
    // the size in play.
    void SaveScreenshot();

private:
    void BuildMenus();
    void BuildToolBar();
    // Presses one tool of the group first..last and releases the others.
    void PressOnly(int first, int last, int id);
    // Sets a tool's tooltip, or none while tooltips are off.
    void SetToolHelp(int id, const wxString& text);
    // Shows the current board with the tiles it has now.
    void ShowNewTiles();
    // Follows the display at the next idle time with no dialog open.
    void FollowDisplayWhenIdle();

    // Menus of this window open: losing the focus to them is no reason to pause.
    int openMenus = 0;
    // Tells of display changes the toolkit does not send.
    DisplayWatch displayWatch;
    // A display change waits for an idle time with no modal dialog open.
    bool displayChanged = false;

    wxDECLARE_EVENT_TABLE();
};

// The frame's menu bar and toolbar; valid while the frame exists.
extern wxMenuBar* menuBar;
extern wxToolBar* toolBar;

// Enables or disables the automatic marking and opening tools.
void EnableAutoTools(bool enable);

// Draws a window and its children as they would show on the screen, into
// an image of its client size; the toolkit renders them afresh rather than
// reading the screen.
wxImage RenderWindow(wxWindow* window);
