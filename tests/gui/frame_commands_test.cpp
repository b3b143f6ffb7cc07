// The main frame's commands, tools, keys and window events, driven through
// the events the toolkit would send.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/testing.h>
#include <wx/toolbar.h>

#include "engine/board.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "file_kinds.h"
#include "frame_support.h"
#include "game_runner.h"
#include "screen_size.h"
#include "records/records_dialog.h"
#include "window/app.h"
#include "window/custom_size_dialog.h"
#include "window/face_button.h"
#include "window/game_panel.h"
#include "window/main_frame.h"
#include "window/options_dialog.h"
#include "window/sound_dialog.h"

namespace {

// Drives the main frame with the command ids, key presses and activation events the toolkit would
// deliver, then reads back the shared option globals, the current board's state and size, the menu
// checks, the toolbar states and the panel's bitmap. The fixture supplies a running frame, and
// helpers such as Send, StartGame, PressKey and WaitFor let it react before a test checks
// anything. A test usually writes globals such as optGame or optStart first, then sends one
// command and compares. The two local helpers turn the toolbar and menu bar into values a test can
// compare: the one pressed game-type tool, and the sorted list of checked level items. Screen and
// work-area tests swap in a smaller screen or an announced work area for one scope, wait for the
// frame to follow, and then wait for it to recover when the scope ends.
const int typeTools[] = {ToolClear, ToolPerimeter, ToolWrap, ToolCross};

// The type tool shown pressed, or 0 for none or more than one.
int PressedTypeTool()
{
    // Holds the first pressed tool found, and a second pressed one returns 0 at once. For example,
    // with Clear and Cross both down the loop stores ToolClear, then meets ToolCross with pressed
    // already set and returns 0.
    int pressed = 0;
    for (int tool : typeTools) {
        if (toolBar->GetToolState(tool)) {
            if (pressed)
                return 0;
            pressed = tool;
        }
    }
    return pressed;
}

// The checked level items (2 to 14) as a list of ids.
std::vector<int> CheckedLevels()
{
    // The ids are scanned in ascending order, so the list comes out sorted and a test can compare
    // it with a one-element vector to prove that only one level carries a check mark.
    std::vector<int> out;
    for (int id = LevelRandomFirst; id <= LevelCustom; id++)
        if (menuBar->IsChecked(id))
            out.push_back(id);
    return out;
}

// Each case writes the type options, starts a running game, sends its commands in order and checks
// the options, the pressed tool, the Cross check mark, and that a new unstarted game replaced the
// running one. The rows separate items from tools: the Clear item keeps StartBlank and wrap as
// they were, while the Clear tool clears wrap and puts back the remembered start, StartDisplace.
TEST_F(FrameCommandsTest, GameTypeToolsAndItems)
{
    const struct {
        const char* what;
        int game, start, prevStart;
        bool wrap;
        std::vector<int> commands;
        int expectGame, expectStart, expectPrev;
        bool expectWrap;
        int pressed;
    } cases[] = {
        {"Clear item", GameCross, StartBlank, StartDisplace, true, {CmdClear}, GameNormal, StartBlank, StartDisplace,
         true, ToolWrap},
        {"Cross item", GameNormal, StartPerimeter, StartDisplace, false, {CmdCross}, GameCross, StartPerimeter,
         StartDisplace, false, ToolCross},
        {"Clear tool", GameCross, StartBlank, StartDisplace, true, {ToolClear}, GameNormal, StartDisplace,
         StartDisplace, false, ToolClear},
        {"Wrap tool", GameNormal, StartBlank, StartNone, false, {ToolWrap}, GameNormal, StartNone, StartNone, true,
         ToolWrap},
        {"Cross tool", GameNormal, StartBlank, StartDisplace, true, {ToolCross}, GameCross, StartBlank, StartDisplace,
         true, ToolCross},
        {"Perimeter tool", GameCross, StartDisplace, StartDisplace, true, {ToolPerimeter}, GameNormal, StartPerimeter,
         StartDisplace, true, ToolPerimeter},
        {"Perimeter, Clear", GameNormal, StartDisplace, StartDisplace, false, {ToolPerimeter, ToolClear}, GameNormal,
         StartDisplace, StartDisplace, false, ToolClear},
        {"Perimeter, Wrap", GameNormal, StartDisplace, StartDisplace, false, {ToolPerimeter, ToolWrap}, GameNormal,
         StartDisplace, StartDisplace, true, ToolWrap},
        // Perimeter remembers the start it replaced.
        {"Blank, Perimeter, Clear", GameNormal, StartBlank, StartDisplace, false, {ToolPerimeter, ToolClear},
         GameNormal, StartBlank, StartBlank, false, ToolClear},
        {"Perimeter twice", GameNormal, StartNone, StartBlank, false, {ToolPerimeter, ToolPerimeter, ToolWrap},
         GameNormal, StartNone, StartNone, true, ToolWrap},
        // The type already in play starts a new game all the same.
        {"Clear tool again", GameNormal, StartNone, StartBlank, false, {ToolClear}, GameNormal, StartBlank, StartBlank,
         false, ToolClear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        optGame = c.game;
        optStart = c.start;
        optPrevStart = c.prevStart;
        optWraparound = c.wrap;
        // Runs after the options are written and before NewGame, so each case's board is laid out
        // for its own options and not for those the previous case left behind.
        currentBoard->RelinkPerimeter();
        currentBoard->NewGame(LevelNewGame);
        // The game is running when the commands arrive, so the GameNotStarted check below shows
        // that every type command starts a new game.
        StartGame();
        ASSERT_EQ(currentBoard->GetState(), GameRunning);
        // Sent in order, with the options carried from one command to the next. In "Perimeter
        // twice" the first Perimeter records StartNone as the previous start and the second does
        // not overwrite it with StartPerimeter, so Wrap then restores StartNone.
        for (int id : c.commands)
            Send(id);
        EXPECT_EQ(optGame, c.expectGame);
        EXPECT_EQ(optStart, c.expectStart);
        EXPECT_EQ(optPrevStart, c.expectPrev);
        EXPECT_EQ(optWraparound, c.expectWrap);
        EXPECT_EQ(PressedTypeTool(), c.pressed);
        // The Cross item is the only type item with a check mark, and it must follow the game type
        // whichever way the type was changed.
        EXPECT_EQ(menuBar->IsChecked(CmdCross), c.expectGame == GameCross);
        EXPECT_EQ(currentBoard->GetState(), GameNotStarted);
        // The rim cells follow wrap-around: a corner has a full list only
        // when the board wraps.
        const bool wraps = c.expectWrap && c.expectGame == GameNormal && c.expectStart != StartPerimeter;
        // For example, the "Wrap tool" row expects 9. The "Cross tool" row keeps wrap set but
        // expects 4, because its game is Cross.
        EXPECT_EQ(NeighbourCount(currentBoard->cells[0]), wraps ? 9 : 4);
    }
}

// Each case starts on the Hexagonal board at Intermediate, gives the Squares board a 9 x 9 custom
// level with the case's mine count, and then switches style. The switch must drop Cross or
// Perimeter when the count passes the limit in the field's comment: 40 keeps Cross and 45 drops
// it, 49 keeps Perimeter and 50 drops it. The tool for whatever type remains is then the pressed
// one.
TEST_F(FrameCommandsTest, StyleChangeDropsWhatTheNewLevelCannotHave)
{
    const struct {
        const char* what;
        int game, start, prevStart;
        int mines;  // on the 9 x 9 squares board: Cross takes 40, Perimeter 49
        int expectGame, expectStart, pressed;
    } cases[] = {
        {"Cross kept", GameCross, StartDisplace, StartDisplace, 40, GameCross, StartDisplace, ToolCross},
        {"Cross dropped", GameCross, StartDisplace, StartDisplace, 45, GameNormal, StartDisplace, ToolClear},
        {"Perimeter kept", GameNormal, StartPerimeter, StartBlank, 49, GameNormal, StartPerimeter, ToolPerimeter},
        {"Perimeter dropped", GameNormal, StartPerimeter, StartBlank, 50, GameNormal, StartBlank, ToolClear},
        {"Cross dropped, Perimeter kept", GameCross, StartPerimeter, StartBlank, 45, GameNormal, StartPerimeter,
         ToolPerimeter},
        {"Cross and Perimeter dropped", GameCross, StartPerimeter, StartBlank, 50, GameNormal, StartBlank, ToolClear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // From the Hexagonal board at Intermediate to a dense Squares level.
        Send(CmdHexagonal);
        Send(LevelIntermediate);
        ASSERT_EQ(currentBoard, hexagonalBoard);
        ASSERT_TRUE(menuBar->IsChecked(LevelIntermediate));
        // Written to squaresBoard rather than the current board, so these are the values the style
        // change finds when it arrives.
        squaresBoard->customSize = squaresBoard->currentSize = LevelSize{9, 9, c.mines};
        squaresBoard->levelId = LevelCustom;
        optGame = c.game;
        optStart = c.start;
        optPrevStart = c.prevStart;
        // When Perimeter is dropped the start falls back to prevStart: the "Perimeter dropped" row
        // expects StartBlank, the previous start it was given.
        Send(CmdSquares);
        EXPECT_EQ(currentBoard, squaresBoard);
        EXPECT_EQ(optStyle, StyleSquares);
        EXPECT_EQ(optGame, c.expectGame);
        EXPECT_EQ(optStart, c.expectStart);
        EXPECT_EQ(PressedTypeTool(), c.pressed);
        EXPECT_TRUE(toolBar->GetToolState(CmdSquares));
        EXPECT_TRUE(menuBar->IsChecked(CmdSquares));
        // Only Custom may be checked, so the Intermediate mark set on the Hexagonal board does not
        // linger after the switch.
        EXPECT_EQ(CheckedLevels(), std::vector<int>{LevelCustom});
        // A new game on the new board at its own size.
        EXPECT_EQ(currentBoard->GetState(), GameNotStarted);
        EXPECT_EQ(currentBoard->currentSize, (LevelSize{9, 9, c.mines}));
        EXPECT_EQ(currentBoard->minesLeft, c.mines);
    }
}

// The style doubles as an index into boards and as an offset from CmdSquares, so the three style
// ids must be consecutive. The sequence ends with a repeated 0, so a switch to the style already
// in use must still end the running game.
TEST_F(FrameCommandsTest, EachStyleMakesItsBoardCurrent)
{
    Board* const boards[] = {squaresBoard, hexagonsBoard, hexagonalBoard};
    for (int style : {1, 2, 0, 0}) {
        StartGame();
        Send(CmdSquares + style);
        EXPECT_EQ(currentBoard, boards[style]);
        EXPECT_EQ(optStyle, style);
        EXPECT_EQ(currentBoard->GetState(), GameNotStarted) << style;
        // Exactly one style tool may show pressed: the one for the style just sent.
        for (int id = CmdSquares; id <= CmdHexagonal; id++)
            EXPECT_EQ(toolBar->GetToolState(id), id == CmdSquares + style);
        // The panel shows the new board.
        int w = 0, h = 0;
        currentBoard->PixelSize(&w, &h);
        // The panel must rebuild its bitmap for the new board, two pixels wider and taller than
        // the board's own pixel size.
        EXPECT_EQ(panel->boardBitmap->GetSize(), wxSize(w + 2, h + 2));
    }
}

TEST_F(FrameCommandsTest, LevelItemsKeepOneLevelChecked)
{
    // A plain level item sets both the level id and the board's stored size for that level.
    Send(LevelIntermediate);
    EXPECT_EQ(currentBoard->levelId, LevelIntermediate);
    EXPECT_EQ(currentBoard->currentSize, currentBoard->intermediateSize);
    EXPECT_EQ(CheckedLevels(), std::vector<int>{LevelIntermediate});

    // A random level: New Game keeps its size; the level's own item draws a new one.
    Send(7);
    EXPECT_EQ(CheckedLevels(), std::vector<int>{7});
    const LevelSize first = currentBoard->currentSize;
    // Integer division, so a board of 100 cells would get 14 mines.
    EXPECT_EQ(first.mines, currentBoard->CellCount(first) / 7);
    // Five restarts of a started game must each keep the drawn size and return the game to not
    // started.
    for (int i = 0; i < 5; i++) {
        StartGame();
        Send(CmdNewGame);
        EXPECT_EQ(currentBoard->currentSize, first);
        EXPECT_EQ(currentBoard->GetState(), GameNotStarted);
    }
    bool changed = false;
    // Each resend draws again. Up to 20 draws allow for a draw that repeats the same size by
    // chance, and the loop stops at the first change.
    for (int i = 0; i < 20 && !changed; i++) {
        Send(7);
        changed = currentBoard->currentSize != first;
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(CheckedLevels(), std::vector<int>{7});

    // Custom cancelled: the old level stays, and so does its check mark,
    // though the toolkit checked the Custom item when it was chosen.
    Send(LevelExpert);
    StartGame();
    // Checking Custom by hand does what the toolkit does when the radio item is clicked, so the
    // test can show that the frame puts the mark back on Expert after the cancel.
    menuBar->Check(LevelCustom, true);
    wxTEST_DIALOG(Send(LevelCustom), wxExpectDismissableModal<CustomSizeDialog>(wxID_CANCEL));
    EXPECT_EQ(currentBoard->levelId, LevelExpert);
    EXPECT_EQ(CheckedLevels(), std::vector<int>{LevelExpert});
    // A cancelled Custom still ends the game started above.
    EXPECT_EQ(currentBoard->GetState(), GameNotStarted);

    // Custom accepted.
    wxTEST_DIALOG(Send(LevelCustom), wxExpectDismissableModal<CustomSizeDialog>(wxID_OK));
    EXPECT_EQ(currentBoard->levelId, LevelCustom);
    // The dialog is accepted unchanged, so the stored custom size becomes the size in play.
    EXPECT_EQ(currentBoard->currentSize, currentBoard->customSize);
    EXPECT_EQ(CheckedLevels(), std::vector<int>{LevelCustom});
}

// Records each cell's mine flag after the first click has laid the mines. Same Game must lay out
// the same mines and set sameGame, and a later New Game must clear that flag.
TEST_F(FrameCommandsTest, SameGameReplaysTheLayout)
{
    StartGame();
    std::vector<bool> mines;
    for (int i = 0; i < currentBoard->cellCount; i++)
        mines.push_back(currentBoard->cells[i].mine);
    Send(CmdSameGame);
    EXPECT_TRUE(currentBoard->sameGame);
    EXPECT_EQ(currentBoard->GetState(), GameNotStarted);
    for (int i = 0; i < currentBoard->cellCount; i++)
        EXPECT_EQ(currentBoard->cells[i].mine, mines[i]) << i;
    Send(CmdNewGame);
    EXPECT_FALSE(currentBoard->sameGame);
}

// With wrap-around on, each accepted custom size rebuilds the Hexagons board. The Wrap tool is
// enabled only for even heights. The 12 row follows the odd 9 row and expects Wrap pressed again,
// so an odd height hides wrap without losing the choice.
TEST_F(FrameCommandsTest, OnTheHexagonsBoardANewLevelReconsidersWrap)
{
    Send(CmdHexagons);
    optWraparound = true;
    // The same board wraps at an even height and cannot at an odd one.
    const struct {
        LevelSize size;
        bool canWrap;
    } cases[] = {{{10, 8, 10}, true}, {{10, 9, 10}, false}, {{10, 12, 10}, true}};
    for (const auto& c : cases) {
        currentBoard->customSize = c.size;
        // The custom size is set before the dialog opens and the dialog is accepted as it stands,
        // so this is the size the board takes.
        wxTEST_DIALOG(Send(LevelCustom), wxExpectDismissableModal<CustomSizeDialog>(wxID_OK));
        ASSERT_EQ(currentBoard->currentSize.height, c.size.height);
        EXPECT_EQ(toolBar->GetToolEnabled(ToolWrap), c.canWrap) << c.size.height;
        EXPECT_EQ(PressedTypeTool(), c.canWrap ? ToolWrap : ToolClear) << c.size.height;
    }
}

TEST_F(FrameCommandsTest, CommandsThatLeaveTheGameRunning)
{
    // Includes a cell-size change and both help levels, none of which may end the game or open
    // cells.
    const int commands[] = {CmdTooltips, CmdCentreHorizontal, CmdCentreVertical, CmdMedium,
                            CmdHelpClues, CmdHelpNone,       CmdContents,       ToolAutoMark};
    StartGame();
    // Read once. It is compared after every command, so a command that opened cells would show up
    // even if a later one did not.
    const int opened = OpenCount();
    for (int id : commands) {
        Send(id);
        EXPECT_EQ(currentBoard->GetState(), GameRunning) << id;
        EXPECT_EQ(OpenCount(), opened) << id;
    }
    // Both dialogs are cancelled, and cancelling must leave the running game untouched as well.
    wxTEST_DIALOG(Send(CmdConfiguration), wxExpectDismissableModal<OptionsDialog>(wxID_CANCEL));
    wxTEST_DIALOG(Send(CmdSound), wxExpectDismissableModal<SoundDialog>(wxID_CANCEL));
    EXPECT_EQ(currentBoard->GetState(), GameRunning);
    EXPECT_EQ(OpenCount(), opened);
}

TEST_F(FrameCommandsTest, TogglesFollowTheirItems)
{
    const struct {
        int id;
        bool* flag;
    } cases[] = {{CmdTooltips, &optTips}, {ToolAutoMark, &optAutoMark}, {ToolAutoOpen, &optAutoOpen}};
    // Each toggle is sent twice and must flip its option each time, so it ends where it began.
    for (const auto& c : cases) {
        for (int round = 0; round < 2; round++) {
            const bool before = *c.flag;
            Send(c.id);
            EXPECT_NE(*c.flag, before) << c.id;
        }
    }
    // Both automatic options: the game cannot count.
    Send(ToolAutoMark);
    // Automatic marking alone keeps the counted idle face.
    EXPECT_EQ(panel->faceButton->face, FaceIdle);
    Send(ToolAutoOpen);
    // With both automatic options on, the face turns to the not-counted face.
    EXPECT_EQ(panel->faceButton->face, FaceIdleNotCounted);
    Send(ToolAutoMark);
    EXPECT_EQ(panel->faceButton->face, FaceIdle);
    // Turns automatic opening off again, so both options end as they began.
    Send(ToolAutoOpen);

    // Turning tooltips off empties the tools' short help and adds wxTB_NO_TOOLTIPS to the
    // toolbar's style.
    Send(CmdTooltips);
    EXPECT_FALSE(optTips);
    EXPECT_FALSE(menuBar->IsChecked(CmdTooltips));
    EXPECT_EQ(toolBar->GetToolShortHelp(CmdHexagons), "");
    EXPECT_NE(toolBar->GetWindowStyleFlag() & wxTB_NO_TOOLTIPS, 0);
    // Automatic marking is switched on while tips are off, so the help restored below must
    // describe the state changed in between and not text saved when tips went off.
    Send(ToolAutoMark);
    Send(CmdTooltips);
    EXPECT_TRUE(optTips);
    EXPECT_EQ(toolBar->GetWindowStyleFlag() & wxTB_NO_TOOLTIPS, 0);
    EXPECT_EQ(toolBar->GetToolShortHelp(ToolAutoMark), "Automatic marking");
    // Automatic opening is still off, so its tool offers the opposite action.
    EXPECT_EQ(toolBar->GetToolShortHelp(ToolAutoOpen), "Manual opening");
}

TEST_F(FrameCommandsTest, CellSizes)
{
    StartGame();
    const int opened = OpenCount();
    const struct {
        int id;
        int expected;
    } cases[] = {{CmdSmall, 0}, {CmdLarge, 2}, {CmdMedium, 1}};
    for (const auto& c : cases) {
        // The toolkit checks the chosen radio item itself.
        menuBar->Check(c.id, true);
        Send(c.id);
        EXPECT_EQ(currentBoard->tileSizeIndex, c.expected);
        EXPECT_TRUE(menuBar->IsChecked(c.id));
        int w = 0, h = 0;
        currentBoard->PixelSize(&w, &h);
        EXPECT_EQ(panel->boardBitmap->GetSize(), wxSize(w + 2, h + 2));
        // The panel's height is its header plus the board plus the same 2-pixel margin plus 11.
        // For example, a 60-pixel header and a 144-pixel board give 217.
        EXPECT_EQ(panel->GetClientSize().y, panel->headerHeight + h + 2 + 11);
        // The game goes on, redrawn at the new size.
        EXPECT_EQ(currentBoard->GetState(), GameRunning);
        EXPECT_EQ(OpenCount(), opened);
        EXPECT_TRUE(BoardBitmapShowsCells());
    }
    // The size in use: nothing changes.
    const wxBitmap* bitmap = panel->boardBitmap;
    Send(CmdMedium);
    EXPECT_EQ(panel->boardBitmap, bitmap);

    // A level that fits the Medium cells but not the Large ones keeps Medium,
    // and the menu says so.
    wxTEST_DIALOG(Send(LevelCustom), wxExpectDismissableModal<CustomSizeDialog>(wxID_OK));
    // maxWidth is read while Medium cells are in use. The dialog is accepted first so that the
    // level is Custom, then the size is written directly and the board rebuilt.
    currentBoard->customSize = currentBoard->currentSize = LevelSize{currentBoard->maxWidth, 10, 10};
    currentBoard->BuildCells();
    currentBoard->NewGame(LevelNewGame);
    // The toolkit would check Large on the click. The frame must take that mark back when it keeps
    // Medium.
    menuBar->Check(CmdLarge, true);
    Send(CmdLarge);
    EXPECT_EQ(currentBoard->tileSizeIndex, 1);
    EXPECT_TRUE(menuBar->IsChecked(CmdMedium));
    EXPECT_FALSE(menuBar->IsChecked(CmdLarge));
}

// The screen gets smaller while the game runs: the board in play takes
// smaller tiles, and new random sizes keep the centred window on the screen.
TEST_F(FrameCommandsTest, TheWindowFitsAScreenThatGotSmaller)
{
    const struct {
        const char* name;
        int centre;
    } cases[] = {
        {"centred", wxBOTH},
        {"left where it was put", 0},
    };
    // Each case starts at Expert with Large cells, and the frame is moved so that part of it lies
    // beyond this area.
    const wxRect screen(0, 0, 640, 480);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        optCentre = c.centre;
        Send(LevelExpert);
        Send(CmdLarge);
        ASSERT_EQ(currentBoard->tileSizeIndex, 2);
        // Puts the frame's corner at 540, 380, so a frame of any real size crosses the edges of
        // the 640 x 480 screen once it shrinks.
        frame->Move(screen.width - 100, screen.height - 100);
        PumpEvents(50);
        {
            // The smaller screen lasts for this block. Leaving the block restores the screen,
            // which the wait at the end of the loop relies on.
            SmallerScreen small(screen.width, screen.height);
            ASSERT_TRUE(small.Done());
            EXPECT_TRUE(WaitFor([&] { return screen.Contains(frame->GetRect()); })) << frame->GetRect().height;
            EXPECT_EQ(currentBoard->levelId, LevelExpert);
            // The level stays Expert and the cells shrink instead, with the menu check following
            // the new index.
            EXPECT_LT(currentBoard->tileSizeIndex, 2);
            EXPECT_TRUE(menuBar->IsChecked(CmdSmall + currentBoard->tileSizeIndex));
            // New sizes fit too; only a centred window is moved to show them whole.
            for (int draw = 0; draw < 5; draw++) {
                Send(LevelRandomFirst);
                const wxRect shown = frame->GetRect();
                if (c.centre) {
                    EXPECT_TRUE(screen.Contains(shown)) << draw << ": " << shown.height;
                }
                EXPECT_LE(shown.width, screen.width) << draw;
                EXPECT_LE(shown.height, screen.height) << draw;
            }
        }
        // Back at the old size, larger boards are allowed again.
        EXPECT_TRUE(WaitFor([] { return maxBoardHeight > 480; }));
    }
}

// A panel that takes part of the screen changes the work area alone: the
// window manager says so on the root window, and nothing else changes.
TEST_F(FrameCommandsTest, AWorkAreaChangeAloneIsNoticed)
{
    const wxRect full(0, 0, 1280, 1024);
    const wxRect small(0, 120, 1280, 480);
    const struct {
        const char* name;
        // One rectangle per desktop in the announced list, as the second case shows: the full area
        // first, then the small one.
        std::vector<wxRect> areas;
        // The desktop shown before the change; -1: the areas are set then.
        int desktopBefore;
    } cases[] = {
        {"the work area set", {small}, -1},
        {"another desktop shown", {full, small}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Send(LevelExpert);
        Send(CmdLarge);
        ASSERT_EQ(currentBoard->tileSizeIndex, 2);
        frame->Move(300, 0);
        PumpEvents(50);
        // Taken after the frame settles at Expert with Large cells, so the wait after the block
        // can tell when the full screen is back.
        const int heightBefore = maxBoardHeight;
        {
            AnnouncedWorkArea panelShown;
            ASSERT_TRUE(panelShown.Done());
            // The second case first shows desktop 0 with the full area, where the largest board
            // must not move. Only switching to the next desktop brings the small area in.
            if (c.desktopBefore >= 0) {
                panelShown.ShowDesktop(c.desktopBefore);
                panelShown.SetAreas(c.areas);
                PumpEvents(200);
                ASSERT_EQ(maxBoardHeight, heightBefore);
                panelShown.ShowDesktop(c.desktopBefore + 1);
            } else {
                panelShown.SetAreas(c.areas);
            }
            EXPECT_TRUE(WaitFor([&] { return small.Contains(frame->GetRect()); })) << frame->GetRect().y;
            // The largest board must now be lower than the 480-pixel work area itself.
            EXPECT_LT(maxBoardHeight, small.height);
            EXPECT_EQ(currentBoard->levelId, LevelExpert);
            EXPECT_LT(currentBoard->tileSizeIndex, 2);
        }
        // With the panel gone the whole screen is there again.
        EXPECT_TRUE(WaitFor([&] { return maxBoardHeight == heightBefore; })) << maxBoardHeight;
    }
}

// A dialog may be open in the middle of a command: the board waits for it
// to close before it follows the display.
TEST_F(FrameCommandsTest, ADisplayChangeUnderADialogIsFollowedWhenItCloses)
{
    Send(LevelExpert);
    Send(CmdLarge);
    PumpEvents(50);
    const int heightBefore = maxBoardHeight;
    AnnouncedWorkArea panelShown;
    ASSERT_TRUE(panelShown.Done());
    wxDialog dialog(frame, wxID_ANY, "Busy");
    // Starts as true, so if the callback never ran the check below fails rather than passing.
    bool followedUnderDialog = true;
    // The callback runs once the modal loop is running. The area change and 300 ms of events
    // therefore all happen while the dialog is open, and ending the dialog lets ShowModal return.
    dialog.CallAfter([&] {
        panelShown.SetAreas({wxRect(0, 120, 1280, 480)});
        PumpEvents(300);
        followedUnderDialog = maxBoardHeight != heightBefore || currentBoard->tileSizeIndex != 2;
        dialog.EndModal(wxID_OK);
    });
    dialog.ShowModal();
    EXPECT_FALSE(followedUnderDialog);
    // Only after the dialog closes does the board follow: the largest board shrinks and the cells
    // get smaller.
    EXPECT_TRUE(WaitFor([&] { return maxBoardHeight < heightBefore; }));
    EXPECT_LT(currentBoard->tileSizeIndex, 2);
}

TEST_F(FrameCommandsTest, CentringMovesTheFrameOnlyWhenSwitchedOn)
{
    const wxRect area = ScreenArea();
    // The rows toggle each axis off and then on again, so the fixture must start with wxBOTH.
    const struct {
        int id;
        int expectCentre;
        bool moveX, moveY;
    } cases[] = {
        {CmdCentreHorizontal, wxVERTICAL, false, false},  // off: stays
        {CmdCentreHorizontal, wxBOTH, true, false},
        {CmdCentreVertical, wxHORIZONTAL, false, false},
        {CmdCentreVertical, wxBOTH, false, true},
    };
    for (const auto& c : cases) {
        frame->Move(3, 5);
        PumpEvents(50);
        // Each case starts from the same spot, so an axis that is not centred must keep 3 or 5
        // exactly.
        ASSERT_EQ(frame->GetPosition(), wxPoint(3, 5));
        Send(c.id);
        PumpEvents(50);
        EXPECT_EQ(optCentre, c.expectCentre);
        // Each axis item's check mark follows its own bit of optCentre.
        EXPECT_EQ(menuBar->IsChecked(c.id), (optCentre & (c.id == CmdCentreHorizontal ? wxHORIZONTAL : wxVERTICAL)) != 0);
        const wxRect shown = frame->GetScreenRect();
        // Centred means equal margins within a pixel. For example, with an area at 0 of width 1280
        // and a frame at 490 of width 300, GetRight gives 789 and 1279, so both margins are 490.
        if (c.moveX)
            EXPECT_NEAR(shown.x - area.x, area.GetRight() - shown.GetRight(), 1);
        else
            EXPECT_EQ(shown.x, 3);
        if (c.moveY)
            EXPECT_NEAR(shown.y - area.y, area.GetBottom() - shown.GetBottom(), 1);
        else
            EXPECT_EQ(shown.y, 5);
    }
    // From now on a new layout centres both ways.
    frame->Move(3, 5);
    Send(LevelExpert);
    PumpEvents(50);
    const wxRect shown = frame->GetScreenRect();
    EXPECT_NEAR(shown.x - area.x, area.GetRight() - shown.GetRight(), 1);
}

// helpUsed keeps the highest help level raised after the first click. Raising and lowering before
// the click leaves nothing behind. "raised before it" shows that a level still raised when the
// click comes counts: HelpWhat is raised first, and after the click helpUsed is HelpWhat. Clues
// count as no help, so the face stays idle.
TEST_F(FrameCommandsTest, HelpLevelRaisesHelpUsedAfterTheFirstClickOnly)
{
    const struct {
        const char* what;
        bool clickFirst;
        std::vector<int> commands;
        int faceAfterCommands;
        int expectClues, expectUsed, faceAtEnd;
    } cases[] = {
        {"raised and lowered in the game", true, {CmdHelpWhere, CmdHelpNone}, FaceIdleNotCounted, HelpNone, HelpWhere,
         FaceIdleNotCounted},
        {"raised and lowered before it", false, {CmdHelpWhere, CmdHelpNone}, FaceIdle, HelpNone, HelpNone, FaceIdle},
        {"raised before it", false, {CmdHelpWhat}, FaceIdleNotCounted, HelpWhat, HelpWhat, FaceIdleNotCounted},
        {"raised to Where before it", false, {CmdHelpWhere}, FaceIdleNotCounted, HelpWhere, HelpWhere,
         FaceIdleNotCounted},
        {"clues in the game", true, {CmdHelpClues}, FaceIdle, HelpClues, HelpClues, FaceIdle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no help and a new game, with the menu check set to match.
        optClues = HelpNone;
        menuBar->Check(CmdHelpNone, true);
        Send(CmdNewGame);
        if (c.clickFirst)
            StartGame();
        for (int id : c.commands)
            Send(id);
        EXPECT_EQ(panel->faceButton->face, c.faceAfterCommands);
        if (!c.clickFirst)
            StartGame();
        EXPECT_EQ(optClues, c.expectClues);
        EXPECT_EQ(helpUsed, c.expectUsed);
        EXPECT_EQ(panel->faceButton->face, c.faceAtEnd);
        // The help ids follow the level order, so the expected item is an offset from CmdHelpNone.
        EXPECT_TRUE(menuBar->IsChecked(CmdHelpNone + c.expectClues));
    }
}

TEST_F(FrameCommandsTest, HelpLevelRedrawsHintsUnlessPaused)
{
    StartGame();
    // A cell that logic would call safe, as the hint solver marks it.
    Cell* hinted = ClosedSafeCell();
    ASSERT_NE(hinted, nullptr);
    hinted->hint = HintSafe;
    const wxImage before = panel->boardBitmap->ConvertToImage();

    panel->TogglePause();
    ASSERT_TRUE(panel->paused);
    const wxImage blank = panel->boardBitmap->ConvertToImage();
    Send(CmdHelpWhere);
    // While paused, the blank picture stays even though the help level changed.
    EXPECT_TRUE(SameImage(panel->boardBitmap->ConvertToImage(), blank));
    EXPECT_EQ(optClues, HelpWhere);

    // Shown once the game goes on.
    panel->TogglePause();
    const wxImage resumed = panel->boardBitmap->ConvertToImage();
    // On resume the hint shows, so the hinted cell no longer matches the picture taken before.
    EXPECT_FALSE(SameCellPicture(resumed, before, *hinted));

    // Not paused: at once.
    Send(CmdHelpNone);
    // Not paused, the change is drawn at once: no help gives back the original cell and Where
    // gives back the hinted one.
    EXPECT_TRUE(SameCellPicture(panel->boardBitmap->ConvertToImage(), before, *hinted));
    Send(CmdHelpWhere);
    EXPECT_TRUE(SameCellPicture(panel->boardBitmap->ConvertToImage(), resumed, *hinted));
}

// Whatever shows the idle face while the game is paused leaves the paused
// face; resuming brings the idle face back.
TEST_F(FrameCommandsTest, PausedFaceStaysUntilTheGameResumes)
{
    // Each of these would redraw the face as idle. The face must stay paused until the pause is
    // lifted.
    for (const int id : {CmdHelpWhat, CmdHelpNone, ToolAutoMark}) {
        SCOPED_TRACE(id);
        StartGame();
        panel->TogglePause();
        Send(id);
        EXPECT_EQ(panel->faceButton->face, FacePaused);
        panel->TogglePause();
        EXPECT_NE(panel->faceButton->face, FacePaused);
    }
}

// Which keys pause, and in which states of the game.
TEST_F(FrameCommandsTest, PauseKeys)
{
    const struct {
        int key;
        int modifiers;
        bool pauses;
    } keys[] = {
        {'P', wxMOD_NONE, true},       {'P', wxMOD_SHIFT, true}, {'P', wxMOD_CONTROL, true},
        {WXK_PAUSE, wxMOD_NONE, true}, {'Q', wxMOD_NONE, false}, {WXK_F11, wxMOD_NONE, false},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        Send(CmdNewGame);
        // Not started: nothing to pause.
        EXPECT_EQ(PressKey(k.key, k.modifiers), !k.pauses);
        EXPECT_FALSE(panel->paused);
        StartGame();
        // Taken keys are not passed on; the others are.
        EXPECT_EQ(PressKey(k.key, k.modifiers), !k.pauses);
        EXPECT_EQ(panel->paused, k.pauses);
        if (k.pauses) {
            // A paused game shows a blank board, and the same key resumes it.
            EXPECT_TRUE(BoardBitmapIsBlank());
            PressKey(k.key, k.modifiers);
            EXPECT_FALSE(panel->paused);
            EXPECT_FALSE(BoardBitmapIsBlank());
        }
        LoseGame();
        // After a lost game the key no longer pauses.
        PressKey(k.key, k.modifiers);
        EXPECT_FALSE(panel->paused);
    }
}

// The help levels' digit keys: the toolkit's menus do not take keys without
// a modifier, so the frame does.
TEST_F(FrameCommandsTest, DigitKeysChooseTheHelpLevel)
{
    const struct {
        int key;
        int modifiers;
        bool taken;
        int clues;
    } keys[] = {
        {'2', wxMOD_NONE, true, HelpWhere},     {'3', wxMOD_NONE, true, HelpWhat},  {'0', wxMOD_NONE, true, HelpNone},
        {'1', wxMOD_NONE, true, HelpClues},     {'4', wxMOD_NONE, false, HelpClues}, {'2', wxMOD_CONTROL, false,
         HelpClues},
        {'3', wxMOD_SHIFT, false, HelpClues},   {'0', wxMOD_ALT, false, HelpClues},
    };
    for (const auto& k : keys) {
        // PressKey returns whether the key was passed on, so a taken key gives false.
        EXPECT_EQ(PressKey(k.key, k.modifiers), !k.taken) << k.key << " " << k.modifiers;
        EXPECT_EQ(optClues, k.clues) << k.key << " " << k.modifiers;
        for (int id = CmdHelpNone; id <= CmdHelpWhat; id++)
            EXPECT_EQ(menuBar->IsChecked(id), id == CmdHelpNone + k.clues) << k.key;
    }
}

TEST_F(FrameCommandsTest, DeactivationPausesARunningGameOnly)
{
    const struct {
        const char* what;
        // The states are given by the state constants, and GameOver is reached below by losing a
        // running game.
        int state;  // 0 not started, 1 running, 2 over
        bool pausedBefore;
        std::vector<bool> events;  // activation changes, true for activation
        bool pausedAfter;
    } cases[] = {
        {"running", GameRunning, false, {false}, true},
        {"running, back again", GameRunning, false, {false, true}, true},
        {"paused", GameRunning, true, {false}, true},
        {"paused, twice", GameRunning, true, {false, true, false}, true},
        {"activation alone", GameRunning, false, {true}, false},
        {"not started", GameNotStarted, false, {false}, false},
        {"over", GameOver, false, {false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Send(CmdNewGame);
        // Reaching GameOver first needs a running game to lose.
        if (c.state >= GameRunning)
            StartGame();
        if (c.state == GameOver)
            LoseGame();
        if (c.pausedBefore)
            panel->TogglePause();
        for (bool active : c.events) {
            // Built with the frame's id and object and handed straight to the frame's handlers, as
            // the toolkit would deliver an activation change.
            wxActivateEvent event(wxEVT_ACTIVATE, active, frame->GetId());
            event.SetEventObject(frame);
            frame->ProcessWindowEvent(event);
        }
        EXPECT_EQ(panel->paused, c.pausedAfter);
        EXPECT_EQ(currentBoard->GetState(), c.state);
    }
}

TEST_F(FrameCommandsTest, F12SavesNumberedPicturesOfThePanel)
{
    // The pictures are named after this stem with a two-digit number and .bmp.
    const std::string stem = UserDataDir() + "/sqr-09x09x010-";
    // Pictures of a paused game and of a lost one: their clocks stand still.
    StartGame();
    PressKey('P', wxMOD_NONE);
    ASSERT_TRUE(panel->paused);
    std::vector<wxImage> shots;
    for (int n = 1; n <= 3; n++) {
        // The second and third shots are of a lost game. So shot 1 (paused) must differ from shot
        // 2, while shots 2 and 3 must match.
        if (n == 2) {
            PressKey('P', wxMOD_NONE);
            LoseGame();
        }
        panel->Refresh();
        PumpEvents(100);
        // F12 is taken, so PressKey reports false.
        EXPECT_FALSE(PressKey(WXK_F12, wxMOD_NONE));
        char name[16];
        std::snprintf(name, sizeof name, "%02d.bmp", n);
        const std::string path = stem + name;
        ASSERT_TRUE(wxFileName::FileExists(path)) << path;
        // The file must be written as a 24-bit BMP.
        EXPECT_EQ(BmpBitsPerPixel(path), 24);
        wxImage saved(wxString::FromUTF8(path), wxBITMAP_TYPE_BMP);
        ASSERT_TRUE(saved.IsOk());
        // The picture is what the panel shows on the screen.
        EXPECT_TRUE(SameImage(saved, GrabClient(panel))) << path;
        shots.push_back(saved);
    }
    EXPECT_FALSE(SameImage(shots[0], shots[1]));
    EXPECT_TRUE(SameImage(shots[1], shots[2]));
}

TEST_F(FrameCommandsTest, F12NumbersPastTheLast)
{
    const std::string stem = UserDataDir() + "/sqr-09x09x010-";
    auto name = [&](int n) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d.bmp", n);
        return stem + buffer;
    };
    // With 02 and 99 there, the smallest free number.
    for (int n : {2, 99})
        Touch(name(n));
    PressKey(WXK_F12, wxMOD_NONE);
    // The first free number is 01, not the one after the highest taken number.
    EXPECT_GT(FileSize(name(1)), 0);
    // With every number taken: 00, after a warning.
    for (int n = 1; n <= 99; n++)
        Touch(name(n));
    wxString caption, message;
    wxTEST_DIALOG(PressKey(WXK_F12, wxMOD_NONE), AnswerMessage(wxID_OK, &caption, &message));
    EXPECT_EQ(caption, "Warning");
    EXPECT_EQ(message, "Too many bitmaps: using\nsqr-09x09x010-00.bmp");
    EXPECT_GT(FileSize(name(0)), 0);
    for (int n = 1; n <= 99; n++)
        EXPECT_EQ(FileSize(name(n)), 0) << n;
}

// A panel sized to 0 x 0 must leave no .bmp at all. The size is restored before the check, and a
// directory that cannot be opened also passes.
TEST_F(FrameCommandsTest, F12OnAPanelSqueezedToNothingSavesNothing)
{
    GamePanel* panel = TheGamePanel();
    ASSERT_NE(panel, nullptr);
    const wxSize size = panel->GetSize();
    panel->SetSize(wxSize(0, 0));
    ASSERT_EQ(panel->GetClientSize(), wxSize(0, 0));
    PressKey(WXK_F12, wxMOD_NONE);
    panel->SetSize(size);
    wxDir dir(wxString::FromUTF8(UserDataDir()));
    wxString found;
    EXPECT_FALSE(dir.IsOpened() && dir.GetFirst(&found, "*.bmp")) << found;
}

// The messages shown while it lives, as "caption|text".
class MessageRecorder {
public:
    // Saves the hook in force and installs a lambda without captures, which converts to the same
    // function-pointer type. The shared list is cleared so that each recorder starts empty.
    MessageRecorder() : old(showMessageHook)
    {
        told.clear();
        showMessageHook = [](const std::string& caption, const std::string& text) {
            told.push_back(caption + "|" + text);
        };
    }
    // Puts back the hook saved at construction, so recorders must end in the reverse order of
    // their creation.
    ~MessageRecorder() { showMessageHook = old; }
    // Not copyable: a copy would restore the saved hook a second time.
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    // A static member, so the capture-free hook can reach it.
    static inline std::vector<std::string> told;

private:
    void (*old)(const std::string&, const std::string&);
};

TEST_F(FrameCommandsTest, F12PassesOverANumberWhoseNameIsThereInAnyForm)
{
    using namespace file_kinds;
    const std::string stem = UserDataDir() + "/sqr-09x09x010-";
    const std::string taken = stem + "01.bmp";
    const std::string next = stem + "02.bmp";
    MessageRecorder messages;
    // For each kind of entry a file can be, 01 is made in that form. F12 must pass over it to 02
    // without any message and leave 01 as it was. 02 must be a regular file that is not empty, and
    // nothing may appear where a link would point.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Make sets EPERM for kinds the user may not create, and only those rows are skipped. Any
        // other failure stops the test.
        if (!Make(row.kind, taken)) {
            ASSERT_EQ(errno, EPERM) << std::strerror(errno);
            continue;  // device nodes need root
        }
        const Shape before = ShapeOf(taken);
        {
            HangGuard guard(10);
            EXPECT_FALSE(PressKey(WXK_F12, wxMOD_NONE));
        }
        EXPECT_EQ(MessageRecorder::told, std::vector<std::string>{});
        EXPECT_EQ(ShapeOf(taken), before);
        EXPECT_EQ(ShapeOf(next).type, S_IFREG);
        EXPECT_GT(FileSize(next), 0);
        EXPECT_EQ(ShapeOf(taken + ".absent").type, 0u) << "written where a link points";
        // Both files are removed and the messages cleared, so the next row starts with 01 free
        // again.
        Remove(taken);
        Remove(next);
        MessageRecorder::told.clear();
    }
    // With every number taken, 00 is not written through a link either.
    char name[16];
    for (int n = 1; n <= 99; n++) {
        std::snprintf(name, sizeof name, "%02d.bmp", n);
        Touch(stem + name);
    }
    const std::string last = stem + "00.bmp";
    // 00 is made a link that points nowhere. The two messages must come in this order: the
    // overwrite warning, then the refusal.
    ASSERT_TRUE(Make(Kind::DanglingLink, last));
    PressKey(WXK_F12, wxMOD_NONE);
    EXPECT_EQ(MessageRecorder::told,
              (std::vector<std::string>{"Warning|Too many bitmaps: overwriting\nsqr-09x09x010-00.bmp",
                                        "Screenshot|The screenshot could not be saved to " + last +
                                            ": it is not a regular file."}));
    EXPECT_EQ(ShapeOf(last + ".absent").type, 0u);
}

// Cancel must change nothing. OK sets marking, opening and wrap, updates the tool help and shows
// the not-counted face, since both automatic options are on.
TEST_F(FrameCommandsTest, OptionsAcceptedUpdateTheTools)
{
    // Automatic marking and opening and wrap-around set in the dialog.
    auto answer = [](OptionsDialog* dialog) {
        dialog->markingCheck->SetValue(true);
        dialog->openingCheck->SetValue(true);
        dialog->wrapCheck->SetValue(true);
    };
    // The same changes are made before each answer, so only the answer differs between the two
    // calls.
    wxTEST_DIALOG(Send(CmdConfiguration), ChangeAndAnswer<OptionsDialog>(wxID_CANCEL, answer));
    EXPECT_FALSE(optAutoMark);
    EXPECT_EQ(PressedTypeTool(), ToolClear);
    wxTEST_DIALOG(Send(CmdConfiguration), ChangeAndAnswer<OptionsDialog>(wxID_OK, answer));
    EXPECT_TRUE(optAutoMark);
    EXPECT_TRUE(optWraparound);
    EXPECT_EQ(PressedTypeTool(), ToolWrap);
    EXPECT_EQ(toolBar->GetToolShortHelp(ToolAutoMark), "Automatic marking");
    EXPECT_EQ(toolBar->GetToolShortHelp(ToolAutoOpen), "Automatic opening");
    // Both automatic options are now on, which is what the not-counted face shows.
    EXPECT_EQ(panel->faceButton->face, FaceIdleNotCounted);
    // No new game: the board is as it was.
    EXPECT_EQ(currentBoard->GetState(), GameNotStarted);
}

TEST_F(FrameCommandsTest, RecordsItemsOpenTheirPages)
{
    // Intermediate is chosen first, so each dialog must open on the level in play.
    Send(LevelIntermediate);
    const struct {
        int id;
        int page;
    } cases[] = {{CmdTimes, RecordsDialog::TimeTab},
                 {CmdRates, RecordsDialog::RateTab},
                 {CmdStatistics, RecordsDialog::StatisticsTab}};
    for (const auto& c : cases) {
        int page = -1, level = -1;
        auto look = [&](RecordsDialog* dialog) {
            page = dialog->notebook->GetSelection();
            level = dialog->levelId;
        };
        // The lambda reads the page and level while the dialog is open, then the dialog is
        // cancelled.
        wxTEST_DIALOG(Send(c.id), ChangeAndAnswer<RecordsDialog>(wxID_CANCEL, look));
        EXPECT_EQ(page, c.page) << c.id;
        EXPECT_EQ(level, LevelIntermediate) << c.id;
    }
}

TEST_F(FrameCommandsTest, SoundDialogStoresOnlyWhenAccepted)
{
    // The fixture's default has the win sound on. Cancel must keep it, and OK must store the
    // cleared box.
    auto answer = [](SoundDialog* dialog) { dialog->winCheck->SetValue(false); };
    wxTEST_DIALOG(Send(CmdSound), ChangeAndAnswer<SoundDialog>(wxID_CANCEL, answer));
    EXPECT_TRUE(optWinSound);
    wxTEST_DIALOG(Send(CmdSound), ChangeAndAnswer<SoundDialog>(wxID_OK, answer));
    EXPECT_FALSE(optWinSound);
}

TEST_F(FrameCommandsTest, AboutBox)
{
    Send(wxID_ABOUT);
    PumpEvents(100);
    const AboutBoxTexts about = TakeAboutBox();
    ASSERT_TRUE(about.found);
    EXPECT_EQ(about.name, "Zandrel");
    EXPECT_EQ(about.version, "\n2.97 WIP (4 August, 2007)");
    EXPECT_FALSE(about.description.empty());
    EXPECT_NE(about.authors.find("Zandrel"), std::string::npos) << about.authors;
    // The link's text is its address, on a name reserved for examples.
    EXPECT_EQ(about.webSiteLabel, about.webSite);
    const wxString host = wxString::FromUTF8(about.webSite).AfterFirst('/').AfterFirst('/').BeforeFirst('/');
    EXPECT_TRUE(host.EndsWith(".example")) << about.webSite;
    EXPECT_FALSE(about.hasLicence);
    EXPECT_FALSE(about.hasCredits);
}

// The box is modeless: About again while it is open brings it forward, and
// one close takes it away.
TEST_F(FrameCommandsTest, AboutTwiceLeavesOneBoxThatCloses)
{
    Send(wxID_ABOUT);
    PumpEvents(100);
    // A second About while the first box is open must not add a box.
    Send(wxID_ABOUT);
    PumpEvents(100);
    EXPECT_EQ(OpenAboutBoxes(), 1);
    ASSERT_TRUE(TakeAboutBox().found);
    // Waits up to 1000 ms for the box to go after one close.
    EXPECT_TRUE(WaitFor([] { return OpenAboutBoxes() == 0; }, 1000)) << OpenAboutBoxes();
}

TEST_F(FrameCommandsTest, CloseAndExitStoreThePosition)
{
    // No centring, so nothing moves the frame away from the position given.
    optCentre = 0;
    frame->Move(57, 83);
    PumpEvents(50);
    Send(wxID_EXIT);
    // Exit and then close must both leave the stored position as it was set.
    game->Close();
    EXPECT_EQ(optHPos, 57);
    EXPECT_EQ(optVPos, 83);
    // The run wrote them.
    ResetSettings();
    game = std::make_unique<GameRunner>();
    EXPECT_EQ(optHPos, 57);
    EXPECT_EQ(optVPos, 83);
    EXPECT_EQ(game->frame->GetPosition(), wxPoint(57, 83));
}

}  // namespace
