// Whole games played with real mouse clicks on the real window.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "records/records_store.h"
#include "game_runner.h"
#include "window/digit_display.h"
#include "window/face_button.h"
#include "window/game_panel.h"
#include "window/main_frame.h"

namespace {

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetStoredSettings();
        game = std::make_unique<GameRunner>();
        ASSERT_TRUE(game->started);
        panel = TheGamePanel();
        ASSERT_NE(panel, nullptr);
        board = currentBoard;
        savedAnnounce = announceRecordHook;
        game->frame->Raise();
        PumpEvents(200);
    }
    void TearDown() override
    {
        announceRecordHook = savedAnnounce;
        game.reset();
        ResetSettings();
    }

    // Waits, handling events, until the condition holds; false after two seconds.
    static bool WaitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 200; i++) {
            if (done())
                return true;
            PumpEvents(10);
        }
        return done();
    }

    // Moves the real pointer over a point of a window and clicks.
    void RealClick(wxWindow* window, wxPoint at, int button = wxMOUSE_BTN_LEFT)
    {
        sim.MouseMove(window->ClientToScreen(at));
        PumpEvents(15);
        sim.MouseClick(button);
        PumpEvents(15);
    }
    void ClickCell(const Cell* cell, int button = wxMOUSE_BTN_LEFT)
    {
        const wxPoint at(panel->boardX + cell->pixelX + board->tileWidth / 2,
                         panel->headerHeight + cell->pixelY + board->tileHeight / 2);
        RealClick(panel, at, button);
    }
    void ClickFace(int button = wxMOUSE_BTN_LEFT) { RealClick(panel->faceButton, wxPoint(12, 12), button); }

    // Pixels of the board as the panel shows them that differ from the bitmap.
    int BoardPixelsOff()
    {
        panel->Update();
        PumpEvents(30);
        const wxSize size = panel->GetClientSize();
        wxBitmap shot(size.x, size.y, 24);
        {
            wxMemoryDC mem(shot);
            wxWindowDC dc(panel);
            mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
        }
        const wxImage screen = shot.ConvertToImage();
        const wxImage bitmap = panel->boardBitmap->ConvertToImage();
        int off = 0;
        for (int y = 0; y < bitmap.GetHeight(); y++)
            for (int x = 0; x < bitmap.GetWidth(); x++) {
                const int sx = panel->boardX - 1 + x, sy = panel->headerHeight - 1 + y;
                off += bitmap.GetRed(x, y) != screen.GetRed(sx, sy) ||
                       bitmap.GetGreen(x, y) != screen.GetGreen(sx, sy) ||
                       bitmap.GetBlue(x, y) != screen.GetBlue(sx, sy);
            }
        return off;
    }

    // Leaves a picture of the window for people to look at.
    void Save(const std::string& name)
    {
        GrabFrame(game->frame).SaveFile(wxString::FromUTF8(PictureDir() + "/" + name + ".png"), wxBITMAP_TYPE_PNG);
    }

    int OpenCells() const
    {
        int open = 0;
        for (int i = 0; i < board->cellCount; i++)
            open += board->cells[i].state == CellOpen;
        return open;
    }

    std::unique_ptr<GameRunner> game;
    GamePanel* panel = nullptr;
    Board* board = nullptr;
    wxUIActionSimulator sim;
    void (*savedAnnounce)(GameStats&, int, int) = nullptr;
};

// Records announced while a test runs: level id and places taken.
std::vector<std::pair<int, int>> announced;

TEST_F(PlayTest, AGameWonWithTheMouse)
{
    announced.clear();
    announceRecordHook = [](GameStats&, int levelId, int result) { announced.push_back({levelId, result}); };
    // The first click opens an empty area.
    optStart = StartBlank;
    SeedRand(2024);
    board->NewGame(LevelNewGame);
    ClickCell(board->GridAt(4, 4));
    ASSERT_TRUE(WaitFor([&] { return board->GetState() == GameRunning; }));
    EXPECT_GT(OpenCells(), 1);
    EXPECT_EQ(BoardPixelsOff(), 0);
    Save("play-opened");
    EXPECT_EQ(panel->rightCounter->digitValue, board->safeClosed);
    EXPECT_EQ(panel->leftCounter->digitValue, 10);

    for (int i = 0; i < board->cellCount && board->GetState() == GameRunning; i++) {
        Cell* cell = &board->cells[i];
        if (cell->mine || cell->state != CellClosed)
            continue;
        ClickCell(cell);
        ASSERT_TRUE(WaitFor([&] { return cell->state == CellOpen; })) << "cell " << i;
        EXPECT_EQ(panel->rightCounter->digitValue, board->safeClosed);
    }
    ASSERT_TRUE(WaitFor([&] { return board->GetState() == GameOver; }));
    EXPECT_EQ(board->endState, EndWon);
    EXPECT_EQ(panel->faceButton->face, FaceWon);
    EXPECT_EQ(panel->leftCounter->digitValue, 0);
    EXPECT_EQ(panel->rightCounter->digitValue, 0);
    // The time of the game, as the board keeps it for the records.
    EXPECT_EQ(panel->secondsDisplay->digitValue, board->gameTimeMs / 1000);
    EXPECT_EQ(panel->fractionDisplay->digitValue, board->gameTimeMs % 1000);
    EXPECT_TRUE(panel->boardText->GetLabel().StartsWith(wxString::Format("%d (", board->Count3BV(false))));
    EXPECT_FALSE(panel->rateText->GetLabel().empty());
    EXPECT_FALSE(panel->totalEfficiencyText->GetLabel().empty());
    EXPECT_EQ(BoardPixelsOff(), 0);
    Save("play-won");
    // The first win of the level takes first place in both tables.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].first, LevelBeginner);
    EXPECT_EQ(announced[0].second, 0);
    const GameStats* stats = board->records.FindGameStats(LevelBeginner, board->currentSize, false, false, false);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->won, 1);
    EXPECT_EQ(stats->played, 1);
}

TEST_F(PlayTest, AGameLostWithTheMousePausedOnTheWay)
{
    // A new game from the face.
    ClickFace();
    ASSERT_EQ(board->GetState(), GameNotStarted);
    ClickCell(board->GridAt(0, 0));
    ASSERT_TRUE(WaitFor([&] { return board->GetState() == GameRunning; }));

    // A right press on the face pauses, another resumes.
    ClickFace(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return panel->paused; }));
    EXPECT_EQ(panel->faceButton->face, FacePaused);
    EXPECT_EQ(BoardPixelsOff(), 0);
    Save("play-paused");
    const int open = OpenCells();
    ClickCell(board->GridAt(8, 8));
    EXPECT_EQ(OpenCells(), open);  // ignored while paused
    ClickFace(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return !panel->paused; }));
    EXPECT_EQ(panel->faceButton->face, FaceIdle);

    Cell* mine = nullptr;
    for (int i = 0; i < board->cellCount && !mine; i++)
        if (board->cells[i].mine && board->cells[i].state == CellClosed && !board->HasNoOpenNeighbour(&board->cells[i]))
            mine = &board->cells[i];
    ASSERT_NE(mine, nullptr);
    // Displace moves a mine only from under a cell without open neighbours;
    // the mine clicked next to an open cell stays.
    ClickCell(mine);
    ASSERT_TRUE(WaitFor([&] { return board->GetState() == GameOver; }));
    EXPECT_EQ(board->endState, EndLost);
    EXPECT_EQ(panel->faceButton->face, FaceLost);
    EXPECT_EQ(BoardPixelsOff(), 0);
    Save("play-lost");
    // The loss is filed.
    const GameStats* stats = board->records.FindGameStats(LevelBeginner, board->currentSize, false, false, false);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->played, 1);
    EXPECT_EQ(stats->won, 0);
}

}  // namespace
