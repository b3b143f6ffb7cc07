// The real program, started twice on one fresh home: played, set up and
// quit through real clicks and keys, then found as it was left.
#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/time.h>

#include "driver.h"
#include "window/app.h"
#include "engine/paths.h"
#include "gui_support.h"
#include "mine_solver.h"
#include "records/records_store.h"
#include "window/images.h"

namespace {

const char* const styleNames[] = {"Squares", "Hexagons", "Hexagonal"};
// Style keys: Ctrl+R, Ctrl+H, Ctrl+G.
const int styleKeys[] = {'R', 'H', 'G'};
// The custom size set through the dialog, on Squares.
const LevelSize customSize{12, 8, 15};

// A won game as the driver saw it.
struct Win {
    int threeBV = 0;
    long milliseconds = 0;
};

// The records file of a style, read with the game's own reader.
struct StoredRecords {
    explicit StoredRecords(int style) : board(MakeBoard(style))
    {
        Board* old = currentBoard;
        currentBoard = board.get();
        result = board->records.Load(board->recordsPath);
        currentBoard = old;
    }
    const GameStats& Beginner() const { return board->records.levels[0][0]; }
    std::unique_ptr<Board> board;
    LoadResult result = LoadResult::NoFile;
};

class EndToEnd : public ::testing::Test {
protected:
    void TearDown() override { ReleasePictures(); }

    // Waits for the main window and gives it the focus.
    void WaitFrame()
    {
        ASSERT_TRUE(d.WaitWindow("Zandrel", &frame, 30000)) << "no main window: " << d.WindowList();
        d.Focus(frame);
    }

    void FocusFrame()
    {
        ASSERT_TRUE(d.FindWindow("Zandrel", &frame)) << d.WindowList();
        d.Focus(frame);
    }

    // Waits for a dialog, gives it the focus and returns it.
    XScreen::Window WaitDialog(const std::string& name)
    {
        XScreen::Window dialog;
        EXPECT_TRUE(d.WaitWindow(name, &dialog, 15000)) << "no window '" << name << "': " << d.WindowList();
        d.Focus(dialog);
        // Keys go to it once it has the focus; give the toolkit a moment.
        d.WaitFor([] { return false; }, 300);
        return dialog;
    }

    // Opens the Game menu with a click on its title and clicks its last
    // item, "Exit".
    void QuitFromMenu(Program& program)
    {
        FocusFrame();
        d.Click(frame.rect.GetPosition() + wxPoint(15, 12));
        XScreen::Window menu;
        ASSERT_TRUE(d.WaitFor(
            [&] {
                for (const XScreen::Window& w : d.screen.TopWindows())
                    if (w.popup && w.rect.height > 100) {
                        menu = w;
                        return true;
                    }
                return false;
            },
            10000))
            << "the Game menu did not open: " << d.WindowList();
        d.WaitFor([] { return false; }, 200);
        d.SavePicture("game-menu");
        d.Click(wxPoint(menu.rect.x + menu.rect.width / 2, menu.rect.GetBottom() - 13));
        ASSERT_TRUE(program.WaitExit(30000)) << "the program did not end after Exit; " << d.WindowList();
        EXPECT_EQ(program.Ending(), "exit 0");
    }

    // Waits for a board of a style and size on the screen.
    void WaitBoard(const BoardView& view, const char* what)
    {
        ASSERT_TRUE(d.WaitBoard(view, &at)) << "no closed " << what << " board on the screen; see "
                                            << d.SavePicture(std::string("missing-") + what);
    }

    void CheckSettings()
    {
        wxFileConfig config("Zandrel", "Vostrel", wxString::FromUTF8(ConfigFilePath()), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(config.ReadLong("Start", -1), 2) << "the Blank start chosen in the Options dialog";
        EXPECT_EQ(config.ReadLong("Style", -1), 0);
        EXPECT_EQ(config.ReadLong("Squares/Level", -1), LevelCustom);
        EXPECT_EQ(config.ReadLong("Squares/Custom.Width", -1), customSize.width);
        EXPECT_EQ(config.ReadLong("Squares/Custom.Height", -1), customSize.height);
        EXPECT_EQ(config.ReadLong("Squares/Custom.Mines", -1), customSize.mines);
        EXPECT_EQ(config.ReadLong("Hexagonal/Level", -1), LevelBeginner);
    }

    // The records of every style: one win each with the time and 3BV seen,
    // and the one loss on Hexagonal; the saved layout on Squares.
    void CheckRecords()
    {
        for (int style = 0; style < 3; style++) {
            SCOPED_TRACE(styleNames[style]);
            StoredRecords stored(style);
            ASSERT_EQ(stored.result, LoadResult::Read);
            const GameStats& stats = stored.Beginner();
            EXPECT_EQ(stats.won, 1);
            EXPECT_EQ(stats.played, style == 2 ? 2 : 1);
            EXPECT_EQ(stats.streak, style == 2 ? -1 : 1);
            const GameRecord& best = stats.bestTimes[0];
            EXPECT_GT(best.timeMs, 0);
            EXPECT_LE(best.timeMs, wins[style].milliseconds + 50) << "the driver saw the game end sooner";
            EXPECT_EQ(best.threeBV, wins[style].threeBV);
            EXPECT_EQ(best.start, 2);
            EXPECT_EQ(stats.bestRates[0], best);
            EXPECT_TRUE(stats.bestTimes[1].IsEmpty());
            const bool hasLayout = FindLayout(stored.board->layoutNames, customSize) >= 0;
            EXPECT_EQ(hasLayout, style == 0);
            Board* old = currentBoard;
            currentBoard = stored.board.get();
            GameStats* layout = stored.board->records.FindGameStats(LevelCustom, customSize, false, false, false);
            currentBoard = old;
            EXPECT_EQ(layout != nullptr, style == 0);
            if (layout) {
                EXPECT_EQ(layout->played, 0);
            }
        }
    }

    // Notes how long the run took to get here.
    void Step(const std::string& what)
    {
        std::printf("%6ld ms  %s\n", static_cast<long>((wxGetLocalTimeMillis() - begun).GetValue()), what.c_str());
        std::fflush(stdout);
    }

    wxLongLong begun = wxGetLocalTimeMillis();
    Driver d;
    XScreen::Window frame;
    wxPoint at;
    Win wins[3];
};

TEST_F(EndToEnd, PlaysSetsUpQuitsAndFindsItAllAgain)
{
    ASSERT_TRUE(d.Ready()) << "no X display";
    const std::string screenshot = UserDataDir() + "/sqr-12x08x015-01.bmp";
    wxRect frameAtShot;
    wxPoint boardAtShot;
    {
        Program program(ZANDREL_PROGRAM);
        ASSERT_TRUE(program.Started());
        ASSERT_NO_FATAL_FAILURE(WaitFrame());
        const BoardView squares(0, BoardView::Beginner(0));
        ASSERT_NO_FATAL_FAILURE(WaitBoard(squares, "Squares"));

        Step("started");
        // Options: the Blank start, whose boards logic alone can finish.
        d.Key('O', wxMOD_CONTROL);
        WaitDialog("Options");
        d.Key('B', wxMOD_ALT);
        d.Key(WXK_RETURN);
        ASSERT_TRUE(d.WaitGone("Options")) << d.SavePicture("options-open");
        ASSERT_NO_FATAL_FAILURE(FocusFrame());

        // A Beginner game won on each style; the first win is a new record.
        for (int style = 0; style < 3; style++) {
            SCOPED_TRACE(styleNames[style]);
            if (style > 0)
                d.Key(styleKeys[style], wxMOD_CONTROL);
            const BoardView view(style, BoardView::Beginner(style));
            ASSERT_NO_FATAL_FAILURE(WaitBoard(view, styleNames[style]));
            PlayedGame game = PlayGame(d, view, at, false);
            ASSERT_TRUE(game.failure.empty()) << game.failure << "see " << d.SavePicture("failed-game");
            wins[style].milliseconds = game.milliseconds;

            // The win opens the Records dialog over the board.
            std::string title = game.window;
            ASSERT_TRUE(d.WaitFor([&] { return !(title = d.WindowNamed("New Record")).empty(); }, 15000))
                << "no new-record window: " << d.WindowList();
            EXPECT_EQ(title, "New Record Time & 3BV/s!");
            WaitDialog(title);
            d.SavePicture(std::string("record-") + styleNames[style]);
            d.Key(WXK_ESCAPE);
            ASSERT_TRUE(d.WaitGone(title)) << d.WindowList();
            ASSERT_NO_FATAL_FAILURE(FocusFrame());

            // Under it, the won board.
            ASSERT_TRUE(d.WaitFor([&] { return IsWon(view, game.seen = d.Read(view, at)); }, 5000))
                << view.Text(game.seen) << "see " << d.SavePicture("not-won");
            wins[style].threeBV = ThreeBV(game.seen, view.Neighbours());
            d.SavePicture(std::string("won-") + styleNames[style]);
        }

        Step("won on every style");
        // A lost game on Hexagonal: a cell the numbers prove mined.
        {
            d.Key(WXK_F2);
            const BoardView view(2, BoardView::Beginner(2));
            ASSERT_NO_FATAL_FAILURE(WaitBoard(view, "new Hexagonal"));
            const PlayedGame game = PlayGame(d, view, at, true);
            ASSERT_TRUE(game.lost) << game.failure << "see " << d.SavePicture("failed-loss");
            d.SavePicture("lost");
            // Losing opens no window.
            d.WaitFor([] { return false; }, 300);
            XScreen::Window none;
            EXPECT_FALSE(d.FindWindow("Records", &none));
            EXPECT_EQ(d.WindowNamed("New Record"), "");
        }

        Step("lost");
        // A custom size on Squares, saved as a layout.
        d.Key('R', wxMOD_CONTROL);
        ASSERT_NO_FATAL_FAILURE(WaitBoard(squares, "Squares again"));
        d.Key('C', wxMOD_CONTROL);
        WaitDialog("Custom");
        // The OK button has the focus; the choice, then Width.
        d.Key(WXK_TAB);
        d.Key(WXK_TAB);
        for (int value : {customSize.width, customSize.height, customSize.mines}) {
            for (char digit : std::to_string(value))
                d.Key(digit);
            d.Key(WXK_TAB);
        }
        d.SavePicture("custom-1");
        // Save has the focus.
        d.Key(WXK_SPACE);
        d.WaitFor([] { return false; }, 300);
        d.SavePicture("custom-2");
        d.Key(WXK_RETURN);
        ASSERT_TRUE(d.WaitGone("Custom")) << d.SavePicture("custom-open");
        const BoardView custom(0, customSize);
        ASSERT_NO_FATAL_FAILURE(WaitBoard(custom, "custom"));
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        frameAtShot = frame.rect;
        boardAtShot = at;

        Step("custom size set");
        // F12: a picture of the game panel, numbered, in the data directory.
        ASSERT_EQ(FileSize(screenshot), -1);
        d.Key(WXK_F12);
        EXPECT_TRUE(d.WaitFor([&] { return FileSize(screenshot) > 0; }, 10000)) << screenshot;
        d.SavePicture("custom-board");

        ASSERT_NO_FATAL_FAILURE(QuitFromMenu(program));
    }

    ASSERT_NO_FATAL_FAILURE(CheckSettings());
    ASSERT_NO_FATAL_FAILURE(CheckRecords());

    // The screenshot: the panel under the menu bar and toolbar, as wide as
    // the window, showing the closed custom board where the screen did.
    {
        wxImage shot;
        ASSERT_TRUE(shot.LoadFile(wxString::FromUTF8(screenshot), wxBITMAP_TYPE_BMP)) << screenshot;
        EXPECT_EQ(shot.GetWidth(), frameAtShot.width);
        EXPECT_GT(shot.GetHeight(), frameAtShot.height / 2);
        EXPECT_LT(shot.GetHeight(), frameAtShot.height);
        const BoardView custom(0, customSize);
        wxPoint inShot;
        ASSERT_TRUE(custom.Find(shot, &inShot)) << "the screenshot does not show the custom board";
        EXPECT_EQ(inShot.x, boardAtShot.x - frameAtShot.x);
        EXPECT_EQ(inShot.y, boardAtShot.y - (frameAtShot.GetBottom() + 1 - shot.GetHeight()));
    }

    Step("quit and checked");
    // The second start finds the style and the custom size on the screen.
    {
        Program program(ZANDREL_PROGRAM);
        ASSERT_TRUE(program.Started());
        ASSERT_NO_FATAL_FAILURE(WaitFrame());
        const BoardView custom(0, customSize);
        ASSERT_NO_FATAL_FAILURE(WaitBoard(custom, "custom after the restart"));
        d.SavePicture("restarted");

        // The records and the statistics open on request.
        for (int key : {'T', 'S'}) {
            ASSERT_NO_FATAL_FAILURE(FocusFrame());
            d.Key(key, wxMOD_CONTROL);
            WaitDialog("Records");
            d.SavePicture(key == 'T' ? "times" : "statistics");
            d.Key(WXK_ESCAPE);
            ASSERT_TRUE(d.WaitGone("Records")) << d.WindowList();
        }
        ASSERT_NO_FATAL_FAILURE(QuitFromMenu(program));
    }
    Step("second run quit");
    // Nothing was lost by the second run.
    ASSERT_NO_FATAL_FAILURE(CheckSettings());
    ASSERT_NO_FATAL_FAILURE(CheckRecords());
    EXPECT_EQ(FileSize(UserDataDir() + "/sqr-12x08x015-02.bmp"), -1);
}

}  // namespace
