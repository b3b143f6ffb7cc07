// The game under a window manager while the screen or the desktop's free
// area changes: it goes on, keeps what the player chose where it fits and
// brings it back when the screen allows it.
#include <memory>

#include <wx/display.h>
#include <wx/dialog.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "engine/board.h"
#include "engine/hexagon_board.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "frame_support.h"
#include "screen_size.h"
#include "window/custom_size_dialog.h"
#include "window/game_panel.h"
#include "window/main_frame.h"

namespace {

class DisplayFollowTest : public FrameCommandsTest {
protected:
    void SetUp() override
    {
        manager = std::make_unique<FramingWindowManager>(left, right, top, bottom);
        ASSERT_TRUE(manager->Done());
        // The toolkit hears of the manager's work area before the game starts.
        PumpEvents(100);
        FrameCommandsTest::SetUp();
        ASSERT_TRUE(WaitFor([&] { return !Framed().IsEmpty(); }));
        // The toolkit hears of the borders once the window shows.
        ASSERT_TRUE(WaitFor([&] { return frame->GetSize().y - frame->GetClientSize().y > top; }));
        PumpEvents(100);
    }
    void TearDown() override
    {
        FrameCommandsTest::TearDown();
        // The toolkit keeps the last borders it was told of for the windows
        // it makes later, and the tests after these run with no manager:
        // windows framed with none tell it so.
        manager->SetBorders(0, 0, 0, 0);
        {
            wxFrame window(nullptr, wxID_ANY, "Zandrel", wxDefaultPosition, wxSize(200, 100),
                           wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX);
            wxDialog dialog(nullptr, wxID_ANY, "Dialog", wxDefaultPosition, wxSize(200, 100));
            for (wxTopLevelWindow* shown : {static_cast<wxTopLevelWindow*>(&window),
                                            static_cast<wxTopLevelWindow*>(&dialog)}) {
                shown->Show();
                EXPECT_TRUE(WaitFor([&] { return shown->GetSize() == shown->GetClientSize(); }));
            }
        }
        manager.reset();
        PumpEvents(100);
    }

    // The main window with its frame, as the manager shows it.
    wxRect Framed() const { return manager->FrameOf("Zandrel"); }

    // Chooses a level and a cell size as the player does.
    void Choose(int level, int cells)
    {
        Send(level);
        menuBar->Check(cells, true);
        Send(cells);
        PumpEvents(50);
    }

    // Lets the window be minimized, or shown again, and waits for it.
    bool Minimize(bool minimize)
    {
        frame->Iconize(minimize);
        return WaitFor([&] { return frame->IsIconized() == minimize; });
    }

    std::unique_ptr<FramingWindowManager> manager;
    // Title bar and borders as a common window manager draws them.
    int left = 1, right = 1, top = 20, bottom = 1;
};

// A theme with a tall title bar and wide borders.
class TallTitleBarTest : public DisplayFollowTest {
protected:
    TallTitleBarTest()
    {
        left = right = bottom = 4;
        top = 48;
    }
};

// One change of the display while the window shows or is minimized: the
// game goes on with a board of at least the smallest size, and keeps its
// level, and the game in progress, where the level fits the new area at
// some cell size.
TEST_F(DisplayFollowTest, TheGameGoesOnThroughAnyDisplayChange)
{
    enum Change { SmallerScreen640, SmallerWorkArea, ScreenBelowTheSmallestBoard };
    const struct {
        const char* name;
        Change change;
        bool levelFits;
    } changes[] = {
        {"screen 640 x 480", SmallerScreen640, true},
        {"work area 1280 x 480", SmallerWorkArea, true},
        {"screen 100 x 80", ScreenBelowTheSmallestBoard, false},
    };
    const struct {
        int level, cells;
    } choices[] = {{LevelExpert, CmdLarge}, {LevelIntermediate, CmdMedium}};
    const wxRect workArea(0, 120, 1280, 480);
    for (const bool minimized : {false, true}) {
        for (const auto& choice : choices) {
            for (const auto& c : changes) {
                SCOPED_TRACE(testing::Message() << c.name << (minimized ? ", minimized" : ", shown") << ", level "
                                                << choice.level << ", cells " << choice.cells - CmdSmall);
                Choose(choice.level, choice.cells);
                ASSERT_EQ(currentBoard->tileSizeIndex, choice.cells - CmdSmall);
                StartGame();
                const int opened = OpenCount();
                const wxSize largestBefore(maxBoardWidth, maxBoardHeight);
                if (minimized) {
                    ASSERT_TRUE(Minimize(true));
                }
                std::unique_ptr<SmallerScreen> screen;
                wxRect area;
                if (c.change == SmallerWorkArea) {
                    manager->SetWorkArea(workArea);
                    area = workArea;
                } else {
                    const wxSize size = c.change == SmallerScreen640 ? wxSize(640, 480) : wxSize(100, 80);
                    screen = std::make_unique<SmallerScreen>(size.x, size.y);
                    ASSERT_TRUE(screen->Done());
                    manager->SetWorkArea(wxRect(wxPoint(0, 0), size));
                    area = wxRect(wxPoint(0, 0), size);
                }
                PumpEvents(200);
                if (minimized) {
                    ASSERT_TRUE(Minimize(false));
                }
                EXPECT_TRUE(WaitFor([&] { return wxSize(maxBoardWidth, maxBoardHeight) != largestBefore; }));
                PumpEvents(200);

                // Still playing, on a board the rules can lay out.
                ASSERT_TRUE(wxTopLevelWindows.Find(frame));
                Board* board = currentBoard;
                EXPECT_GE(board->currentSize.width, board->minWidth);
                EXPECT_GE(board->currentSize.height, board->minHeight);
                EXPECT_GE(board->currentSize.mines, 1);
                EXPECT_EQ(board->cellCount, board->CellCount(board->currentSize));
                EXPECT_TRUE(menuBar->IsChecked(CmdSmall + board->tileSizeIndex));
                if (c.levelFits) {
                    // The game in progress goes on, with smaller cells where need be.
                    EXPECT_EQ(board->levelId, choice.level);
                    EXPECT_EQ(board->GetState(), GameRunning);
                    EXPECT_EQ(OpenCount(), opened);
                    EXPECT_TRUE(WaitFor([&] { return area.Contains(Framed()); })) << Framed().y;
                } else {
                    // Nothing fits: the smallest board at the smallest cells.
                    EXPECT_EQ(board->tileSizeIndex, 0);
                    EXPECT_EQ(board->currentSize.width, board->minWidth);
                    EXPECT_EQ(board->currentSize.height, board->minHeight);
                }
                // Play goes on.
                StartGame();
                EXPECT_NE(board->GetState(), GameNotStarted);

                screen.reset();
                manager->SetWorkArea(wxRect(0, 0, 1280, 1024));
                EXPECT_TRUE(WaitFor([] { return maxBoardHeight > 480; }));
                PumpEvents(100);
            }
        }
    }
}

// A screen that was smaller for a while takes nothing away: the level and
// the cells come back once they fit again, and the settings written while
// the screen is small keep what the player chose.
TEST_F(DisplayFollowTest, TheChosenLevelAndCellsComeBackWhenTheScreenGrows)
{
    const struct {
        const char* name;
        int level, cells;
        LevelSize custom;
    } cases[] = {
        {"Expert, Large", LevelExpert, CmdLarge, {}},
        // Cut down to a smaller custom size at the Small cells, for now.
        {"Custom 60 x 40, Medium", LevelCustom, CmdMedium, {60, 40, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.level == LevelCustom) {
            // The dialog offers what the Small cells allow.
            Choose(LevelBeginner, CmdSmall);
            currentBoard->customSize = c.custom;
            wxTEST_DIALOG(Send(LevelCustom), wxExpectDismissableModal<CustomSizeDialog>(wxID_OK));
            ASSERT_EQ(currentBoard->currentSize, c.custom);
            menuBar->Check(c.cells, true);
            Send(c.cells);
        } else {
            Choose(c.level, c.cells);
        }
        const LevelSize chosen = currentBoard->currentSize;
        ASSERT_EQ(currentBoard->levelId, c.level);
        ASSERT_EQ(currentBoard->tileSizeIndex, c.cells - CmdSmall);
        {
            SmallerScreen small(640, 480);
            ASSERT_TRUE(small.Done());
            manager->SetWorkArea(wxRect(0, 0, 640, 480));
            ASSERT_TRUE(WaitFor([] { return currentBoard->tileSizeIndex == 0; }));
            if (c.level == LevelCustom) {
                EXPECT_TRUE(WaitFor([&] { return currentBoard->currentSize.width < chosen.width; }));
            }
        }
        manager->SetWorkArea(wxRect(0, 0, 1280, 1024));
        EXPECT_TRUE(WaitFor([&] { return currentBoard->tileSizeIndex == c.cells - CmdSmall; }))
            << currentBoard->tileSizeIndex;
        EXPECT_EQ(currentBoard->levelId, c.level);
        EXPECT_EQ(currentBoard->currentSize, chosen);
        EXPECT_TRUE(menuBar->IsChecked(c.cells));
        EXPECT_TRUE(menuBar->IsChecked(c.level));
    }

    // Closed while the screen is small: the choice is written, not what
    // the small screen made of it.
    {
        SmallerScreen small(640, 480);
        ASSERT_TRUE(small.Done());
        manager->SetWorkArea(wxRect(0, 0, 640, 480));
        ASSERT_TRUE(
            WaitFor([] { return currentBoard->tileSizeIndex == 0 && currentBoard->levelId == LevelCustom; }));
        game->Close();
    }
    PumpEvents(100);
    wxFileConfig stored(wxEmptyString, wxEmptyString, wxString::FromUTF8(ConfigFilePath()), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(stored.ReadLong("Squares/Level", -1), LevelCustom);
    EXPECT_EQ(stored.ReadLong("Squares/Size", -1), 1);
    EXPECT_EQ(stored.ReadLong("Squares/Custom.Width", -1), 60);
    EXPECT_EQ(stored.ReadLong("Squares/Custom.Height", -1), 40);
}

// The largest board of each style leaves room for the window manager's
// title bar and borders: the whole window fits the work area.
TEST_F(TallTitleBarTest, TheLargestBoardFitsWithItsFrame)
{
    const wxRect area = ScreenArea();
    for (int style = StyleSquares; style <= StyleHexagonal; style++) {
        SCOPED_TRACE(style);
        Send(CmdSquares + style);
        menuBar->Check(CmdSmall, true);
        Send(CmdSmall);
        Board* board = currentBoard;
        LevelSize largest{board->maxWidth, board->maxHeight, 10};
        if (style == StyleHexagonal)
            largest.width = static_cast<HexagonalBoard*>(board)->MaxWidthForHeight(largest.height);
        board->customSize = board->currentSize = largest;
        board->levelId = LevelCustom;
        board->BuildCells();
        board->NewGame(LevelNewGame);
        frame->Move(area.GetPosition());
        EXPECT_TRUE(WaitFor([&] { return Framed().GetPosition() == area.GetPosition(); }));
        PumpEvents(100);
        const wxRect framed = Framed();
        EXPECT_TRUE(area.Contains(framed)) << framed.width << " x " << framed.height;
        // The square board is the largest: one more row would not fit.
        if (style == StyleSquares) {
            EXPECT_GT(framed.height + board->tileHeight, area.height);
        }
    }
}

}  // namespace
