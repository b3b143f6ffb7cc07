// Real key presses and clicks, through the X server, reaching the frame's
// accelerators, menus and toolbar.
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "engine/board.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "frame_support.h"
#include "window/app.h"
#include "window/digit_display.h"
#include "window/game_panel.h"
#include "window/main_frame.h"

namespace {

class RealInputTest : public FrameCommandsTest {
protected:
    void SetUp() override
    {
        FrameCommandsTest::SetUp();
        frame->Raise();
        panel->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return frame->IsActive(); }));
        PumpEvents(100);
    }

    void Key(int key, int modifiers = wxMOD_NONE)
    {
        sim.Char(key, modifiers);
        PumpEvents(100);
    }

    void Click(const wxPoint& screen, int button = wxMOUSE_BTN_LEFT)
    {
        sim.MouseMove(screen);
        PumpEvents(50);
        sim.MouseClick(button);
        PumpEvents(150);
    }

    // A click in the middle of a tool.
    void ClickTool(int id)
    {
        const wxRect tool = ToolScreenRect(id);
        ASSERT_FALSE(tool.IsEmpty()) << id;
        Click(tool.GetPosition() + wxSize(tool.width / 2, tool.height / 2));
    }

    // Opens the first menu of the menu bar with a click on its title.
    void OpenGameMenu()
    {
        wxMenuBar* bar = frame->GetMenuBar();
        Click(bar->ClientToScreen(wxPoint(12, bar->GetSize().y / 2)));
    }

    wxUIActionSimulator sim;
};

TEST_F(RealInputTest, AcceleratorKeys)
{
    const struct {
        int key;
        int modifiers;
        std::function<bool()> done;
    } cases[] = {
        {'I', wxMOD_CONTROL, [] { return currentBoard->levelId == LevelIntermediate; }},
        {WXK_F5, wxMOD_NONE, [] { return currentBoard->tileSizeIndex == 0; }},
        {'2', wxMOD_NONE, [] { return optClues == HelpWhere; }},
        {WXK_F8, wxMOD_NONE, [] { return !optTips && !menuBar->IsChecked(CmdTooltips); }},
        {'H', wxMOD_CONTROL, [] { return currentBoard == hexagonsBoard; }},
        {'X', wxMOD_CONTROL, [] { return optGame == GameCross && toolBar->GetToolState(ToolCross); }},
        {WXK_F3, wxMOD_NONE, [] { return (optCentre & wxHORIZONTAL) == 0; }},
        {'5', wxMOD_CONTROL, [] { return currentBoard->levelId == 5; }},
        {'0', wxMOD_NONE, [] { return optClues == HelpNone; }},
    };
    for (const auto& c : cases) {
        Key(c.key, c.modifiers);
        EXPECT_TRUE(WaitFor(c.done)) << "key " << c.key;
    }
    // F2 starts the game anew, Shift+F2 replays it.
    StartGame();
    Key(WXK_F2);
    EXPECT_TRUE(WaitFor([] { return currentBoard->GetState() == GameNotStarted && !currentBoard->sameGame; }));
    StartGame();
    Key(WXK_F2, wxMOD_SHIFT);
    EXPECT_TRUE(WaitFor([] { return currentBoard->GetState() == GameNotStarted && currentBoard->sameGame; }));
}

TEST_F(RealInputTest, PauseAndScreenshotKeys)
{
    StartGame();
    Key('P');
    EXPECT_TRUE(WaitFor([&] { return panel->paused; }));
    Key('P', wxMOD_SHIFT);
    EXPECT_TRUE(WaitFor([&] { return !panel->paused; }));
    Key(WXK_F12);
    const std::string path = UserDataDir() + "/sqr-09x09x010-01.bmp";
    EXPECT_TRUE(WaitFor([&] { return FileSize(path) > 0; })) << path;
    EXPECT_FALSE(panel->paused);
}

TEST_F(RealInputTest, MenusByMouseAndKeys)
{
    StartGame();
    // Opening a menu takes the focus for a while; the game goes on.
    OpenGameMenu();
    Key(WXK_ESCAPE);
    PumpEvents(200);
    EXPECT_FALSE(panel->paused);
    EXPECT_EQ(currentBoard->GetState(), GameRunning);

    // Game: New Game, Same Game, Style, Type, Beginner, Intermediate.
    OpenGameMenu();
    for (int i = 0; i < 6; i++)
        Key(WXK_DOWN);
    Key(WXK_RETURN);
    EXPECT_TRUE(WaitFor([] { return currentBoard->levelId == LevelIntermediate; }));
    EXPECT_TRUE(menuBar->IsChecked(LevelIntermediate));
    EXPECT_FALSE(menuBar->IsChecked(LevelBeginner));

    // Options, two menus on: Configuration, Sound, Centre Horizontal,
    // Centre Vertical, Small.
    OpenGameMenu();
    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    for (int i = 0; i < 5; i++)
        Key(WXK_DOWN);
    Key(WXK_RETURN);
    EXPECT_TRUE(WaitFor([] { return currentBoard->tileSizeIndex == 0; }));
    EXPECT_TRUE(menuBar->IsChecked(CmdSmall));
}

TEST_F(RealInputTest, ToolbarClicks)
{
    const auto newGame = [] { return currentBoard->GetState() == GameNotStarted; };
    const struct {
        int id;
        std::function<void()> before;
        std::function<bool()> done;
    } cases[] = {
        {CmdHexagonal, nullptr, [] { return currentBoard == hexagonalBoard && optStyle == StyleHexagonal; }},
        {ToolCross, nullptr, [] { return optGame == GameCross; }},
        {ToolPerimeter, nullptr, [] { return optGame == GameNormal && optStart == StartPerimeter; }},
        {ToolAutoMark, nullptr, [] { return optAutoMark; }},
        {CmdSquares, nullptr, [] { return currentBoard == squaresBoard && optStyle == StyleSquares; }},
        {ToolWrap, nullptr, [] { return optWraparound && optStart == optPrevStart; }},
        {ToolAutoMark, nullptr, [] { return !optAutoMark; }},
        // The pressed tool, pressed again: a new game all the same.
        {CmdSquares, StartGame, [&] { return newGame() && currentBoard == squaresBoard; }},
        {ToolClear,
         [this] {
             ClickTool(ToolClear);
             optStart = StartBlank;
             StartGame();
         },
         [&] { return newGame() && optStart == StartDisplace; }},
    };
    for (const auto& c : cases) {
        if (c.before)
            c.before();
        ClickTool(c.id);
        EXPECT_TRUE(WaitFor(c.done)) << "tool " << c.id;
        if (c.id != ToolAutoMark) {
            // One tool of the group is pressed: this one.
            const int first = c.id <= CmdHexagonal ? CmdSquares : ToolClear;
            const int last = c.id <= CmdHexagonal ? CmdHexagonal : ToolCross;
            for (int id = first; id <= last; id++)
                EXPECT_EQ(toolBar->GetToolState(id), id == c.id) << c.id << " " << id;
        }
    }
}

// Presses on the header's texts and displays count as presses that miss
// the board, as presses on the panel's own background do.
TEST_F(RealInputTest, PressesOnTheHeaderCount)
{
    StartGame();
    const wxWindow* parts[] = {panel->secondsDisplay, panel->fractionDisplay, panel->leftCounter,
                               panel->rightCounter,   panel->boardText,       panel->rateText,
                               panel->hintText,       panel->totalEfficiencyText};
    std::vector<wxPoint> places{panel->ClientToScreen(wxPoint(5, 5))};
    for (const wxWindow* part : parts)
        places.push_back(part->ClientToScreen(wxPoint(part->GetSize().x / 2, part->GetSize().y / 2)));
    for (size_t i = 0; i < places.size(); i++) {
        const int left = panel->leftClickCount;
        const int right = panel->rightClickCount;
        Click(places[i], wxMOUSE_BTN_LEFT);
        Click(places[i], wxMOUSE_BTN_RIGHT);
        EXPECT_EQ(panel->leftClickCount, left + 1) << i;
        EXPECT_EQ(panel->rightClickCount, right + 1) << i;
    }
    EXPECT_EQ(currentBoard->GetState(), 1);
}

TEST_F(RealInputTest, AnotherWindowTakingTheFocusPausesTheGame)
{
    StartGame();
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(0, 0), wxSize(200, 100));
    other->Show();
    other->Raise();
    EXPECT_TRUE(WaitFor([&] { return panel->paused; }));
    // Coming back does not resume.
    other->Destroy();
    frame->Raise();
    WaitFor([&] { return frame->IsActive(); });
    PumpEvents(100);
    EXPECT_TRUE(panel->paused);
    Key('P');
    EXPECT_TRUE(WaitFor([&] { return !panel->paused; }));
}

// Cancels the first modal dialog that shows, once it has the focus. (With
// no window manager the server gives a new window no focus: it is raised
// here as a window manager would.)
class DialogCloser : public wxTimer {
public:
    DialogCloser() { Start(50); }
    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (!dialog || !dialog->IsModal())
                continue;
            if (ticks++ == 0)
                dialog->Raise();
            if (dialog->IsActive() || ticks > 40) {
                shown = true;
                dialog->EndModal(wxID_CANCEL);
                Stop();
                return;
            }
        }
    }
    bool shown = false;
    int ticks = 0;
};

TEST_F(RealInputTest, ADialogOpeningInAGamePausesIt)
{
    // By its accelerator, and from the menu: Options, Configuration, Sound.
    for (bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu);
        StartGame();
        ASSERT_FALSE(panel->paused);
        DialogCloser closer;
        if (fromMenu) {
            OpenGameMenu();
            Key(WXK_RIGHT);
            Key(WXK_RIGHT);
            Key(WXK_DOWN);
            Key(WXK_DOWN);
            Key(WXK_RETURN);
        } else {
            Key('W', wxMOD_CONTROL);
        }
        EXPECT_TRUE(WaitFor([&] { return closer.shown; }));
        EXPECT_TRUE(panel->paused);
        // Closing it does not resume.
        frame->Raise();
        WaitFor([&] { return frame->IsActive(); });
        PumpEvents(100);
        EXPECT_TRUE(panel->paused);
        Send(CmdNewGame);
    }
}

}  // namespace

// The style or game type in play, chosen again by its key or from the menu:
// a new game all the same, and its item stays the one checked.
TEST_F(RealInputTest, TheStyleOrTypeInPlayChosenAgainStartsANewGame)
{
    const struct {
        const char* name;
        std::function<void()> choose;
        int checked;
        int unchecked;
    } cases[] = {
        {"Ctrl+R on Squares", [this] { Key('R', wxMOD_CONTROL); }, CmdSquares, CmdHexagons},
        {"Ctrl+L in the Clear game", [this] { Key('L', wxMOD_CONTROL); }, CmdClear, CmdCross},
        // Game menu, Style, Squares.
        {"Squares from the menu",
         [this] {
             OpenGameMenu();
             Key(WXK_DOWN);
             Key(WXK_DOWN);
             Key(WXK_DOWN);
             Key(WXK_RIGHT);
             Key(WXK_RETURN);
         },
         CmdSquares, CmdHexagonal},
    };
    for (const auto& c : cases) {
        StartGame();
        ASSERT_EQ(currentBoard->GetState(), GameRunning) << c.name;
        c.choose();
        EXPECT_TRUE(WaitFor([] { return currentBoard->GetState() == GameNotStarted; })) << c.name;
        EXPECT_EQ(currentBoard, squaresBoard) << c.name;
        EXPECT_EQ(optGame, GameNormal) << c.name;
        EXPECT_TRUE(menuBar->IsChecked(c.checked)) << c.name;
        EXPECT_FALSE(menuBar->IsChecked(c.unchecked)) << c.name;
    }
}
