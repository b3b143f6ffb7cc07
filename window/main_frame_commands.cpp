// What the main frame's menu items, tools, keys and window events do.
#include <algorithm>
#include <cerrno>

#include <wx/aboutdlg.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/toolbar.h>

#include "engine/board.h"
#include "engine/paths.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "records/records_dialog.h"
#include "window/app.h"
#include "window/game_panel.h"
#include "window/main_frame.h"
#include "window/options_dialog.h"
#include "window/sound_dialog.h"

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_CLOSE(MainFrame::OnClose)
    EVT_MENU_RANGE(CmdSquares, CmdHexagonal, MainFrame::OnStyle)
    EVT_MENU_RANGE(CmdClear, CmdCross, MainFrame::OnGameType)
    EVT_MENU_RANGE(CmdNewGame, LevelCustom, MainFrame::OnNewGame)
    EVT_MENU(wxID_EXIT, MainFrame::OnQuit)
    EVT_MENU_RANGE(CmdTimes, CmdStatistics, MainFrame::OnRecords)
    EVT_MENU(CmdTooltips, MainFrame::OnTooltips)
    EVT_MENU(CmdConfiguration, MainFrame::OnOptions)
    EVT_MENU(CmdSound, MainFrame::OnSound)
    EVT_MENU_RANGE(CmdCentreHorizontal, CmdCentreVertical, MainFrame::OnCentre)
    EVT_MENU_RANGE(CmdSmall, CmdLarge, MainFrame::OnCellSize)
    EVT_MENU_RANGE(CmdHelpNone, CmdHelpWhat, MainFrame::OnHelpLevel)
    EVT_MENU(CmdContents, MainFrame::OnContents)
    EVT_MENU(wxID_ABOUT, MainFrame::OnAbout)
    EVT_MENU_RANGE(ToolClear, ToolCross, MainFrame::OnGameType)
    EVT_MENU(ToolAutoMark, MainFrame::OnAutoMark)
    EVT_MENU(ToolAutoOpen, MainFrame::OnAutoOpen)
    EVT_ACTIVATE(MainFrame::OnActivate)
    EVT_CHAR_HOOK(MainFrame::OnKeyDown)
    EVT_MENU_OPEN(MainFrame::OnMenuOpen)
    EVT_MENU_CLOSE(MainFrame::OnMenuClose)
    EVT_DISPLAY_CHANGED(MainFrame::OnDisplayChanged)
    EVT_SIZE(MainFrame::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

void MainFrame::OnClose(wxCloseEvent& event)
{
    const wxPoint position = GetPosition();
    optHPos = position.x;
    optVPos = position.y;
    // Saved while the window still shows, so that a failure is told over it.
    SaveSettingsAndRecords();
    event.Skip();
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    Close(true);
}

void MainFrame::OnStyle(wxCommandEvent& event)
{
    menuBar->Check(currentBoard->levelId, false);
    optStyle = event.GetId() - CmdSquares;
    currentBoard = BoardOfStyle(optStyle);
    Board* board = currentBoard;
    const LevelSize& size = board->currentSize;
    // The new board's level may be too dense for Cross or for Perimeter.
    if (optGame == GameCross && board->MineLimit(size, GameCross, optStart) < size.mines)
        optGame = GameNormal;
    if (PerimeterStart() && board->MineLimit(size, GameNormal, StartPerimeter) < size.mines)
        optStart = optPrevStart;
    board->RelinkPerimeter();
    board->NewGame(LevelNewGame);
    UpdateMenus();
}

void MainFrame::OnGameType(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CmdClear:
        optGame = GameNormal;
        break;
    case CmdCross:
        optGame = GameCross;
        break;
    case ToolClear:
        optWraparound = false;
        optGame = GameNormal;
        optStart = optPrevStart;
        break;
    case ToolPerimeter:
        // Clear and Wrap bring back the start that Perimeter replaced.
        if (optStart != StartPerimeter)
            optPrevStart = optStart;
        optGame = GameNormal;
        optStart = StartPerimeter;
        break;
    case ToolWrap:
        optWraparound = true;
        optGame = GameNormal;
        optStart = optPrevStart;
        break;
    case ToolCross:
        optGame = GameCross;
        break;
    }
    currentBoard->RelinkPerimeter();
    currentBoard->NewGame(LevelNewGame);
    UpdateTypeTool();
}

void MainFrame::OnAutoMark(wxCommandEvent&)
{
    optAutoMark = !optAutoMark;
    UpdateAutoMarkTool();
    if (GamePanel* panel = TheGamePanel())
        panel->ShowIdleFace();
}

void MainFrame::OnAutoOpen(wxCommandEvent&)
{
    optAutoOpen = !optAutoOpen;
    UpdateAutoOpenTool();
    if (GamePanel* panel = TheGamePanel())
        panel->ShowIdleFace();
}

void MainFrame::OnNewGame(wxCommandEvent& event)
{
    const int id = event.GetId();
    Board* board = currentBoard;
    menuBar->Check(board->levelId, false);
    board->NewGame(id);
    UpdateLevelItems();
    // The level may have brought back the cells chosen, or taken smaller ones.
    CheckCellSizeItem();
    // A cancelled custom-size dialog keeps the old level; the toolkit has
    // checked the Custom item all the same.
    if (id == LevelCustom && board->levelId != LevelCustom)
        menuBar->Check(LevelCustom, false);
    // Whether a Hexagons board wraps depends on its height.
    if (optStyle == StyleHexagons && WrapAroundAsked())
        UpdateTypeTool();
}

void MainFrame::OnRecords(wxCommandEvent& event)
{
    // Pages: 0 "Time", 1 "3BV/s", 2 "Statistics".
    ShowRecordsDialog(&currentBoard->records, currentBoard->levelId, event.GetId() - CmdTimes);
}

void MainFrame::OnTooltips(wxCommandEvent&)
{
    optTips = !optTips;
    ApplyToolTips();
}

void MainFrame::OnOptions(wxCommandEvent&)
{
    bool accepted;
    {
        OptionsDialog dialog;
        accepted = dialog.RunModal();
    }
    if (!accepted)
        return;
    if (GamePanel* panel = TheGamePanel())
        panel->ShowIdleFace();
    if (optGame == GameNormal)
        UpdateTypeTool();
    UpdateAutoMarkTool();
    UpdateAutoOpenTool();
}

void MainFrame::OnSound(wxCommandEvent&)
{
    SoundDialog dialog;
    dialog.RunModal();
}

static_assert(int{CentreHorizontal} == int{wxHORIZONTAL} && int{CentreVertical} == int{wxVERTICAL},
              "centring bits are the toolkit's");

void MainFrame::OnCentre(wxCommandEvent& event)
{
    const int id = event.GetId();
    const int direction = id == CmdCentreHorizontal ? CentreHorizontal : CentreVertical;
    optCentre ^= direction;
    const bool on = (optCentre & direction) != 0;
    menuBar->Check(id, on);
    if (on)
        Centre(direction);
}

void MainFrame::OnCellSize(wxCommandEvent& event)
{
    // A new choice; the board keeps it where the screen allows smaller
    // cells only for now.
    currentBoard->chosenTileSize = -1;
    if (currentBoard->SetTileSize(event.GetId() - CmdSmall))
        ShowNewTiles();
    CheckCellSizeItem();
}

void MainFrame::ShowNewTiles()
{
    Board* board = currentBoard;
    int width = 0, height = 0;
    board->PixelSize(&width, &height);
    GamePanel* panel = TheGamePanel();
    if (panel)
        panel->Relayout(width, height);
    board->Redraw();
    if (panel)
        panel->Flush();
}

void MainFrame::OnDisplayChanged(wxDisplayChangedEvent& event)
{
    FollowDisplayWhenIdle();
    event.Skip();
}

void MainFrame::FollowDisplayWhenIdle()
{
    // One change may bring several events: the display is looked at once
    // they are all in.
    if (!displayChanged) {
        displayChanged = true;
        Bind(wxEVT_IDLE, &MainFrame::OnIdleAfterDisplayChange, this);
    }
}

void MainFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // The window manager's title bar and borders become known once the
    // window shows: the largest board must leave room for them.
    GamePanel* panel = TheGamePanel();
    if (panel && IsShown() && !IsIconized() && panel->FramePartsChanged())
        FollowDisplayWhenIdle();
}

// Whether a modal dialog is open: a command may be waiting for it to close.
static bool ModalDialogOpen()
{
    for (const wxWindow* window : wxTopLevelWindows) {
        const wxDialog* dialog = dynamic_cast<const wxDialog*>(window);
        if (dialog && dialog->IsModal())
            return true;
    }
    return false;
}

void MainFrame::OnIdleAfterDisplayChange(wxIdleEvent& event)
{
    event.Skip();
    // Not in the middle of a command; the frame is idle again once the
    // dialog has closed. A minimized window has no size to measure: it
    // follows once it shows again.
    if (ModalDialogOpen() || IsIconized())
        return;
    displayChanged = false;
    Unbind(wxEVT_IDLE, &MainFrame::OnIdleAfterDisplayChange, this);
    FollowDisplay();
}

void MainFrame::FollowDisplay()
{
    GamePanel* panel = TheGamePanel();
    Board* board = currentBoard;
    if (!panel || !board || !panel->FollowDisplay())
        return;
    // Every board's limits follow the new area. Each board goes back to
    // the level and tiles the player chose, and takes smaller tiles, or at
    // the smallest a cut-down size, where they do not fit; the game goes
    // on where the size in play stays.
    const LevelSize size = board->currentSize;
    menuBar->Check(board->levelId, false);
    for (int style = 0; style < 3; style++)
        BoardOfStyle(style)->RefitTiles();
    if (board->currentSize == size)
        ShowNewTiles();
    else
        board->NewGame(LevelNewGame);
    UpdateMenus();
    // A window left where the smaller screen cuts it off is moved onto it.
    const wxRect area = wxDisplay(this).GetClientArea();
    const wxRect shown = GetRect();
    if (!area.Contains(shown))
        Move(std::max(area.x, std::min(shown.x, area.GetRight() + 1 - shown.width)),
             std::max(area.y, std::min(shown.y, area.GetBottom() + 1 - shown.height)));
}

void MainFrame::OnHelpLevel(wxCommandEvent& event)
{
    optClues = event.GetId() - CmdHelpNone;
    menuBar->Check(event.GetId(), true);
    GamePanel* panel = TheGamePanel();
    if (currentBoard->GetState() != GameNotStarted && panel && !panel->paused) {
        currentBoard->ShowHints();
        panel->Flush();
    }
    if (optClues > helpUsed)
        helpUsed = optClues;
    if (panel)
        panel->ShowIdleFace();
}

void MainFrame::OnContents(wxCommandEvent&) {}

void MainFrame::OnAbout(wxCommandEvent&)
{
    wxAboutDialogInfo info;
    info.SetName("Zandrel");
    // The version goes on a line of its own under the name.
    info.SetVersion("\n2.97 WIP (4 August, 2007)");
    info.SetDescription("Find the mines on square and hexagon boards.");
    info.SetCopyright("(C) 2007 The Zandrel authors");
    // A reserved name: the game has no site of its own.
    info.SetWebSite("https://zandrel.example/");
    wxAboutBox(info, this);
}

void MainFrame::OnMenuOpen(wxMenuEvent& event)
{
    openMenus++;
    event.Skip();
}

void MainFrame::OnMenuClose(wxMenuEvent& event)
{
    if (openMenus > 0)
        openMenus--;
    event.Skip();
}

void MainFrame::OnActivate(wxActivateEvent& event)
{
    GamePanel* panel = TheGamePanel();
    // A menu of this window takes the focus for a moment: no reason to pause.
    if (!event.GetActive() && openMenus == 0 && panel && !panel->paused)
        panel->TogglePause();
    event.Skip();
}

void MainFrame::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // The toolkit delivers no accelerator without a modifier key while one
    // of our windows has the focus: the help levels' digit keys come here.
    if (key >= '0' && key <= '3' && event.GetModifiers() == wxMOD_NONE) {
        ChooseMenuItem(CmdHelpNone + key - '0');
        return;
    }
    switch (key) {
    case 'P':
    case WXK_PAUSE:
        if (GamePanel* panel = TheGamePanel())
            panel->TogglePause();
        break;
    case WXK_F12:
        SaveScreenshot();
        break;
    default:
        event.Skip();
        break;
    }
}

void MainFrame::ChooseMenuItem(int id)
{
    if (!menuBar->IsEnabled(id))
        return;
    // As the menu does: a radio item is checked, and then its command runs.
    wxMenuItem* item = menuBar->FindItem(id);
    if (item && item->IsCheckable())
        item->Check(item->IsRadio() || !item->IsChecked());
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    command.SetInt(item && item->IsChecked() ? 1 : 0);
    ProcessWindowEvent(command);
}

void MainFrame::SaveScreenshot()
{
    GamePanel* panel = TheGamePanel();
    if (!panel)
        return;
    wxImage picture = RenderWindow(panel);
    // A window squeezed to nothing by a tiny screen has no picture to save.
    if (!picture.IsOk())
        return;
    const std::string path = currentBoard->ScreenshotName();
    picture.SetOption(wxIMAGE_OPTION_BMP_FORMAT, wxBMP_24BPP);
    wxMemoryOutputStream out;
    {
        wxLogNull quiet;
        if (!picture.SaveFile(out, wxBITMAP_TYPE_BMP))
            return;
    }
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    // Never over a FIFO, a device or a directory, nor where a link points.
    if (!ReplaceFile(path, bytes.data(), bytes.size(), false))
        ShowMessage("Screenshot", StrFormat("The screenshot could not be saved to %s: %s.", path.c_str(),
                                            ErrorText(errno).c_str()));
}
