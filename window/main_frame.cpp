/*
 * Builds the main window's menus and toolbar, and keeps their checks, pressed tools, enabled
 * states and tooltips in step with the settings and the current board. The menu bar and toolbar
 * live in globals, set while building and cleared by the destructor. UpdateMenus runs the level,
 * cell-size, style and type updates together. PressOnly makes groups of check tools behave as
 * radio groups.
 */
#include "window/main_frame.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

#include "engine/board.h"
#include "engine/settings.h"
#include "window/game_panel.h"
#include "window/images.h"

// Null before the frame builds them and after it is destroyed; EnableAutoTools tests toolBar for
// null.
wxMenuBar* menuBar = nullptr;
wxToolBar* toolBar = nullptr;

namespace {

// Tooltips of the tools whose text never changes.
const struct {
    int id;
    const char* text;
} fixedToolTips[] = {
    {CmdSquares, "Squares"}, {CmdHexagons, "Hexagons"}, {CmdHexagonal, "Hexagonal"}, {ToolClear, "Clear"},
    {ToolPerimeter, "Perimeter"}, {ToolWrap, "Wrap"}, {ToolCross, "Cross"},
};

// Indexed by the setting as 0 or 1, like the picture offsets 10 + 0/1 and 12 + 0/1.
const char* const autoMarkTips[2] = {"Manual marking", "Automatic marking"};
const char* const autoOpenTips[2] = {"Manual opening", "Automatic opening"};

}  // namespace

// The style has no resize border and no maximize box, so only the code sets the frame's size.
MainFrame::MainFrame()
    : wxFrame(nullptr, wxID_ANY, "Zandrel", wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX, "frame"),
      displayWatch(this)
{
    SetIcon(ProgramIcon());
    BuildMenus();
    BuildToolBar();
    // The panel measures the frame, toolbar included, so it comes last.
    new GamePanel(this);
}

MainFrame::~MainFrame()
{
    // Cleared so that EnableAutoTools, called after the frame is gone, returns instead of using a
    // destroyed toolbar.
    menuBar = nullptr;
    toolBar = nullptr;
}

void MainFrame::BuildMenus()
{
    // The style and type items act as two radio groups, but as check items:
    // the toolkit's radio item sends nothing when the checked one is chosen
    // again, and that starts a new game here. UpdateMenus and UpdateTypeTool
    // keep one item of each group checked.
    wxMenu* style = new wxMenu;
    style->AppendCheckItem(CmdSquares, "&Squares\tCtrl+R");
    style->AppendCheckItem(CmdHexagons, "&Hexagons\tCtrl+H");
    style->AppendCheckItem(CmdHexagonal, "He&xagonal\tCtrl+G");

    wxMenu* type = new wxMenu;
    type->AppendCheckItem(CmdClear, "C&lear\tCtrl+L");
    type->AppendCheckItem(CmdCross, "Cr&oss\tCtrl+X");

    wxMenu* random = new wxMenu;
    // Each item's id is its level number n, with label n and shortcut Ctrl+n; the last item takes
    // Ctrl+0, written out on its own.
    for (int n = LevelRandomFirst; n < LevelRandomLast; n++)
        random->AppendCheckItem(n, wxString::Format("&%d\tCtrl+%d", n, n));
    random->AppendCheckItem(LevelRandomLast, "1&0\tCtrl+0");

    wxMenu* game = new wxMenu;
    game->Append(CmdNewGame, "&New Game\tF2");
    game->Append(CmdSameGame, "Same &Game\tShift+F2");
    game->AppendSeparator();
    game->AppendSubMenu(style, "&Style");
    game->AppendSubMenu(type, "&Type");
    game->AppendSeparator();
    // The ids are the level ids, so Check(board->levelId) marks the level in play and OnNewGame
    // unchecks the old one by the same id.
    game->AppendCheckItem(LevelBeginner, "&Beginner\tCtrl+B");
    game->AppendCheckItem(LevelIntermediate, "&Intermediate\tCtrl+I");
    game->AppendCheckItem(LevelExpert, "&Expert\tCtrl+E");
    game->AppendCheckItem(LevelCustom, "&Custom...\tCtrl+C");
    game->AppendSubMenu(random, "&Random");
    game->AppendSeparator();
    game->Append(wxID_EXIT, "E&xit\tCtrl+Q");

    wxMenu* view = new wxMenu;
    view->Append(CmdTimes, "&Times\tCtrl+T");
    view->Append(CmdRates, "&3BV/s\tCtrl+V");
    view->Append(CmdStatistics, "&Statistics\tCtrl+S");
    view->AppendSeparator();
    view->AppendCheckItem(CmdTooltips, "Toolti&ps\tF8");

    wxMenu* options = new wxMenu;
    options->Append(CmdConfiguration, "&Configuration...\tCtrl+O");
    options->Append(CmdSound, "So&und...\tCtrl+W");
    options->AppendSeparator();
    options->AppendCheckItem(CmdCentreHorizontal, "Centre &Horizontal\tF3");
    options->AppendCheckItem(CmdCentreVertical, "Centre &Vertical\tF4");
    options->AppendSeparator();
    // The ids run consecutively, so CheckCellSizeItem reaches the item as CmdSmall plus the tile
    // size index: 1 gives CmdMedium, 30.
    options->AppendRadioItem(CmdSmall, "Small\tF5");
    options->AppendRadioItem(CmdMedium, "Medium\tF6");
    options->AppendRadioItem(CmdLarge, "Large\tF7");

    wxMenu* help = new wxMenu;
    // The ids run consecutively, so OnKeyDown maps digit d to CmdHelpNone + d.
    help->AppendRadioItem(CmdHelpNone, "None\t0");
    help->AppendRadioItem(CmdHelpClues, "Clues\t1");
    help->AppendRadioItem(CmdHelpWhere, "Where\t2");
    help->AppendRadioItem(CmdHelpWhat, "What\t3");
    help->AppendSeparator();
    help->Append(CmdContents, "&Contents\tF1");
    help->AppendSeparator();
    help->Append(wxID_ABOUT, "&About\tCtrl+A");

    menuBar = new wxMenuBar;
    menuBar->Append(game, "&Game");
    menuBar->Append(view, "&View");
    menuBar->Append(options, "&Options");
    menuBar->Append(help, "&Help");
    SetMenuBar(menuBar);
}

void MainFrame::BuildToolBar()
{
    toolBar = CreateToolBar(wxTB_DEFAULT_STYLE, wxID_ANY, "toolbar");
    toolBar->SetToolBitmapSize(wxSize(17, 17));
    // Given an empty disabled picture, the toolkit greys the normal one itself; Perimeter, Wrap
    // and Cross supply their own disabled pictures.
    const wxBitmap none;
    // The style and type tools act as two radio groups, but as check tools:
    // the toolkit's radio tool sends nothing when the pressed one is
    // pressed again, and that starts a new game here. PressOnly keeps one
    // tool of each group pressed.
    toolBar->AddTool(CmdSquares, "", toolBitmaps[0], none, wxITEM_CHECK, "Squares", "");
    toolBar->AddTool(CmdHexagons, "", toolBitmaps[1], none, wxITEM_CHECK, "Hexagons", "");
    toolBar->AddTool(CmdHexagonal, "", toolBitmaps[2], none, wxITEM_CHECK, "Hexagonal", "");
    toolBar->AddSeparator();
    toolBar->AddTool(ToolClear, "", toolBitmaps[3], none, wxITEM_CHECK, "Clear", "");
    toolBar->AddTool(ToolPerimeter, "", toolBitmaps[4], toolBitmaps[5], wxITEM_CHECK, "Perimeter", "");
    toolBar->AddTool(ToolWrap, "", toolBitmaps[6], toolBitmaps[7], wxITEM_CHECK, "Wrap", "");
    toolBar->AddTool(ToolCross, "", toolBitmaps[8], toolBitmaps[9], wxITEM_CHECK, "Cross", "");
    toolBar->AddSeparator();
    // Disabled, the automatic tools keep their look.
    toolBar->AddTool(ToolAutoMark, "", toolBitmaps[10], toolBitmaps[10], wxITEM_NORMAL, "", "");
    toolBar->AddTool(ToolAutoOpen, "", toolBitmaps[12], toolBitmaps[12], wxITEM_NORMAL, "", "");
    // The tools added show only once Realize has laid them out.
    toolBar->Realize();
}

void MainFrame::PressOnly(int first, int last, int id)
{
    // Relies on each group's ids being consecutive: PressOnly(ToolClear, ToolCross, ToolWrap)
    // presses 39 and releases 37, 38 and 40.
    for (int tool = first; tool <= last; tool++)
        toolBar->ToggleTool(tool, tool == id);
}

void MainFrame::CheckCellSizeItem()
{
    menuBar->Check(CmdSmall + currentBoard->tileSizeIndex, true);
}

void MainFrame::UpdateTypeTool()
{
    // Cross goes before Perimeter, and Perimeter before Wrap; for example, a wrapping board with
    // the Perimeter start presses Perimeter.
    int tool = ToolClear;
    if (optGame == GameCross)
        tool = ToolCross;
    else if (optStart == StartPerimeter)
        tool = ToolPerimeter;
    else if (currentBoard->IsWrapping())
        tool = ToolWrap;
    // Whatever tool is pressed, Wrap stays usable only where the board can wrap.
    toolBar->EnableTool(ToolWrap, currentBoard->CanWrap());
    PressOnly(ToolClear, ToolCross, tool);
    // The menu has only Clear and Cross, so Perimeter and Wrap games check Clear.
    menuBar->Check(CmdClear, optGame != GameCross);
    menuBar->Check(CmdCross, optGame == GameCross);
}

void MainFrame::UpdateLevelItems()
{
    const Board* board = currentBoard;
    const LevelSize& size = board->currentSize;
    menuBar->Check(board->levelId, true);
    // MineLimit gives the most mines the rules allow on this size; a choice is enabled only when
    // the level's mines fit, so a limit of 40 against 99 mines disables it.
    toolBar->EnableTool(ToolPerimeter, board->MineLimit(size, GameNormal, StartPerimeter) >= size.mines);
    const bool cross = board->MineLimit(size, GameCross, optStart) >= size.mines;
    toolBar->EnableTool(ToolCross, cross);
    // Cross alone has a menu item, which follows the tool.
    menuBar->Enable(CmdCross, cross);
    if (optStyle == StyleHexagons)
        toolBar->EnableTool(ToolWrap, board->CanWrap());
}

void MainFrame::UpdateMenus()
{
    UpdateLevelItems();
    CheckCellSizeItem();
    // Any style other than Hexagons or Hexagonal counts as Squares, so the offset from CmdSquares
    // stays within 0 to 2.
    const int style = optStyle == StyleHexagons || optStyle == StyleHexagonal ? optStyle : StyleSquares;
    PressOnly(CmdSquares, CmdHexagonal, CmdSquares + style);
    for (int id = CmdSquares; id <= CmdHexagonal; id++)
        menuBar->Check(id, id == CmdSquares + style);
    UpdateTypeTool();
}

void MainFrame::SetToolHelp(int id, const wxString& text)
{
    // An empty short help removes the tooltip while tips are off.
    toolBar->SetToolShortHelp(id, optTips ? text : wxString());
}

void MainFrame::UpdateAutoMarkTool()
{
    // Pictures 10 and 11 show marking off and on. The same picture goes in as the disabled one, so
    // disabling the tool leaves its look.
    const wxBitmap& picture = toolBitmaps[10 + (optAutoMark ? 1 : 0)];
    toolBar->SetToolNormalBitmap(ToolAutoMark, picture);
    toolBar->SetToolDisabledBitmap(ToolAutoMark, picture);
    SetToolHelp(ToolAutoMark, autoMarkTips[optAutoMark ? 1 : 0]);
}

void MainFrame::UpdateAutoOpenTool()
{
    const wxBitmap& picture = toolBitmaps[12 + (optAutoOpen ? 1 : 0)];
    toolBar->SetToolNormalBitmap(ToolAutoOpen, picture);
    toolBar->SetToolDisabledBitmap(ToolAutoOpen, picture);
    SetToolHelp(ToolAutoOpen, autoOpenTips[optAutoOpen ? 1 : 0]);
}

void MainFrame::ApplyToolTips()
{
    menuBar->Check(CmdTooltips, optTips);
    // The toolkit reads the no-tooltips style only when a tool is added;
    // the tools already there lose their tooltips with their texts.
    long style = toolBar->GetWindowStyleFlag();
    if (optTips)
        style &= ~wxTB_NO_TOOLTIPS;
    else
        style |= wxTB_NO_TOOLTIPS;
    toolBar->SetWindowStyleFlag(style);
    // Each tooltip is set again so that it follows the new setting, the automatic tools' tips
    // included.
    for (const auto& tip : fixedToolTips)
        SetToolHelp(tip.id, tip.text);
    UpdateAutoMarkTool();
    UpdateAutoOpenTool();
}

// Can be called from outside the frame; returns without acting while no toolbar exists.
void EnableAutoTools(bool enable)
{
    if (!toolBar)
        return;
    toolBar->EnableTool(ToolAutoMark, enable);
    toolBar->EnableTool(ToolAutoOpen, enable);
}
