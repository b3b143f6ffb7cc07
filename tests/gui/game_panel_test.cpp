// The game panel during play: layout, board view, clock, counters, texts,
// faces and the mouse, driven through its handlers with a clock the test
// sets.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "engine/board.h"
#include "engine/settings.h"
#include "engine/square_board.h"
#include "game_runner.h"
#include "records/texts.h"
#include "window/digit_display.h"
#include "window/face_button.h"
#include "window/game_panel.h"
#include "window/main_frame.h"

namespace {

// A clock that shows the time the test gives it, and notes whether the
// busy cursor was up when a game started.
class FakeClock : public GameClock {
public:
    explicit FakeClock(long* now_, bool* busyAtStart_ = nullptr) : now(now_), busyAtStart(busyAtStart_) {}
    void Start(long milliseconds) override
    {
        *now = milliseconds;
        if (busyAtStart)
            *busyAtStart = wxIsBusy();
    }
    void Pause() override {}
    void Resume() override {}
    long Time() const override { return *now; }

private:
    long* now;
    bool* busyAtStart;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetStoredSettings();
        game = std::make_unique<GameRunner>();
        ASSERT_TRUE(game->started);
        panel = TheGamePanel();
        ASSERT_NE(panel, nullptr);
        panel->SetClock(std::make_unique<FakeClock>(&now, &busyAtStart));
        board = currentBoard;
    }
    void TearDown() override
    {
        game.reset();
        ResetSettings();
    }

    // Lays out a picture of mines ('*') as a Custom level and starts a game
    // that replays it from its first cell.
    void Plant(const std::vector<std::string>& rows)
    {
        int mines = 0;
        for (const std::string& row : rows)
            for (char ch : row)
                mines += ch == '*';
        board->customSize = {static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), mines};
        board->SelectLevel(LevelCustom, true);
        board->ApplyTileSize(board->tileSizeIndex);
        board->NewGame(LevelNewGame);
        for (int i = 0; i < board->cellCount; i++) {
            Cell* c = &board->cells[i];
            c->mine = rows[c->y][c->x] == '*';
        }
        board->firstCell = &board->cells[0];
        board->NewGame(LevelSameGame);
        ASSERT_TRUE(board->sameGame);
    }

    // Where a cell lies in the panel.
    wxPoint At(const Cell* cell) const
    {
        return wxPoint(panel->boardX + cell->pixelX + board->tileWidth / 2,
                       panel->headerHeight + cell->pixelY + board->tileHeight / 2);
    }
    wxPoint At(int x, int y) const { return At(board->GridAt(x, y)); }

    void Send(wxEventType type, wxPoint at)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    }
    // A press and a release of the left (1) or right (2) button.
    void Click(wxPoint at, int button = 1)
    {
        Send(button == 1 ? wxEVT_LEFT_DOWN : wxEVT_RIGHT_DOWN, at);
        Send(button == 1 ? wxEVT_LEFT_UP : wxEVT_RIGHT_UP, at);
    }
    void Click(int x, int y, int button = 1) { Click(At(x, y), button); }

    wxString Text(wxStaticText* text) const { return text->GetLabel(); }

    std::unique_ptr<GameRunner> game;
    GamePanel* panel = nullptr;
    Board* board = nullptr;
    long now = 0;
    bool busyAtStart = false;
};

// Nine mines on the odd rows and columns of a 7 x 7 field: no safe cell has
// an empty neighbourhood, so each of the 40 safe cells is one click of 3BV.
const std::vector<std::string> grid7 = {
    ".......", ".*.*.*.", ".......", ".*.*.*.", ".......", ".*.*.*.", ".......",
};

TEST_F(PanelTest, LostGameStatistics)
{
    optStart = StartNone;
    Plant(grid7);
    // Ten safe cells open, one at a time.
    const int opened[][2] = {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {0, 2}, {2, 2}, {4, 2}, {6, 2}, {0, 4}, {2, 4}};
    for (const auto& cell : opened)
        Click(cell[0], cell[1]);
    // Fourteen right presses mark and unmark a mine.
    for (int i = 0; i < 14; i++)
        Click(1, 1, 2);
    EXPECT_EQ(board->GetState(), GameRunning);
    now = 12345;
    Click(3, 3);  // a mine
    ASSERT_EQ(board->GetState(), GameOver);
    ASSERT_EQ(board->endState, EndLost);
    EXPECT_EQ(board->leftClicks + board->rightClicks, 25);
    EXPECT_EQ(Text(panel->boardText), "40 (2.50)");
    EXPECT_EQ(Text(panel->rateText), "0.810");
    // 11 left presses (the first stands in the count from the start), 10 of
    // them opened a cell; 14 right presses gained nothing.
    EXPECT_EQ(Text(panel->leftEfficiencyText), "90%");
    EXPECT_EQ(Text(panel->rightEfficiencyText), "0%");
    EXPECT_EQ(Text(panel->totalEfficiencyText), "40%");
    EXPECT_EQ(panel->faceButton->face, FaceLost);
    EXPECT_EQ(panel->secondsDisplay->digitValue, 12);
    // After a loss the fraction shows the progress again.
    EXPECT_EQ(panel->fractionDisplay->digitValue, board->Progress());
    EXPECT_FALSE(panel->fractionDisplay->leadingZeros);
    EXPECT_EQ(panel->leftCounter->digitValue, board->minesLeft);
    EXPECT_EQ(panel->rightCounter->digitValue, board->safeClosed);
}

TEST_F(PanelTest, WonGameStatistics)
{
    optStart = StartNone;
    Plant(grid7);
    std::vector<Cell*> safe;
    for (int i = 0; i < board->cellCount; i++)
        if (!board->cells[i].mine)
            safe.push_back(&board->cells[i]);
    ASSERT_EQ(safe.size(), 40u);
    int chords = 0;
    for (size_t i = 0; i < safe.size(); i++) {
        if (i + 1 == safe.size())
            now = 12345;
        Click(At(safe[i]));
        // Twelve presses on open numbers that open nothing.
        if (i > 0 && chords < 12) {
            Click(At(safe[0]));
            chords++;
        }
    }
    ASSERT_EQ(board->endState, EndWon);
    EXPECT_EQ(board->leftClicks + board->rightClicks, 52);
    EXPECT_EQ(Text(panel->boardText), "40 (1.30)");
    EXPECT_EQ(Text(panel->rateText), "3.240");
    EXPECT_EQ(panel->fractionDisplay->digitValue, 345);
    EXPECT_TRUE(panel->fractionDisplay->leadingZeros);
    EXPECT_EQ(panel->secondsDisplay->digitValue, 12);
    // No right press: only the total efficiency, 40 useful of 52 presses.
    EXPECT_EQ(Text(panel->totalEfficiencyText), "76%");
    EXPECT_EQ(Text(panel->leftEfficiencyText), "");
    EXPECT_EQ(Text(panel->rightEfficiencyText), "");
    EXPECT_EQ(panel->leftCounter->digitValue, 0);
    EXPECT_EQ(panel->rightCounter->digitValue, 0);
    EXPECT_EQ(panel->faceButton->face, FaceWon);
}

TEST_F(PanelTest, NewGameTexts)
{
    EXPECT_EQ(Text(panel->boardText), "9 x 9");
    EXPECT_EQ(Text(panel->rateText), "8.1");
    EXPECT_EQ(Text(panel->hintText), "");
    EXPECT_EQ(panel->leftCounter->digitValue, 10);
    EXPECT_EQ(panel->rightCounter->digitValue, 71);
    EXPECT_EQ(panel->secondsDisplay->digitValue, 0);
    EXPECT_EQ(panel->fractionDisplay->digitValue, 0);
    board->customSize = {30, 16, 99};
    board->SelectLevel(LevelCustom, true);
    board->ApplyTileSize(board->tileSizeIndex);
    board->NewGame(LevelNewGame);
    EXPECT_EQ(Text(panel->boardText), "30 x 16");
    EXPECT_EQ(Text(panel->rateText), "4.85");
}

TEST_F(PanelTest, StopTimingReportsAtLeastOneMillisecond)
{
    const struct {
        long time;
        int ms, seconds, fraction;
    } cases[] = {{0, 1, 0, 1}, {1, 1, 0, 1}, {2, 2, 0, 2}, {5, 5, 0, 5}, {12345, 12345, 12, 345}, {999999, 999999, 999, 999}};
    for (const auto& c : cases) {
        board->NewGame(LevelNewGame);
        panel->StartTiming();
        now = c.time;
        EXPECT_EQ(panel->StopTiming(false), c.ms) << c.time;
        EXPECT_EQ(panel->shownSeconds, c.ms / 1000);
        EXPECT_EQ(panel->fractionDisplay->digitValue, c.fraction);
        EXPECT_EQ(DigitDisplay::DigitText(panel->fractionDisplay->digitValue, panel->fractionDisplay->leadingZeros),
                  wxString::Format("%03d", c.fraction));
        // The stopwatch now measures the time since the end.
        EXPECT_EQ(now, 0);
    }
}

TEST_F(PanelTest, ARightPressStartsANewGameOnlyAQuarterSecondAfterALoss)
{
    optStart = StartNone;
    Plant(grid7);
    Click(0, 0);
    Click(1, 1);  // a mine
    ASSERT_EQ(board->GetState(), GameOver);
    const struct {
        long after;
        int button;
        int state;
    } cases[] = {{200, 2, GameOver}, {249, 2, GameOver}, {5000, 1, GameOver}, {250, 2, GameNotStarted}};
    for (const auto& c : cases) {
        now = c.after;
        Click(3, 3, c.button);
        EXPECT_EQ(board->GetState(), c.state) << c.after << " ms, button " << c.button;
    }
}

TEST_F(PanelTest, TimerShowsWholeSeconds)
{
    Click(4, 4);
    ASSERT_EQ(board->GetState(), GameRunning);
    EXPECT_TRUE(panel->timer.IsRunning());
    wxTimerEvent tick(panel->timer);
    const struct {
        long time;
        int shown;
    } ticks[] = {{250, 0}, {999, 0}, {1000, 1}, {1750, 1}, {62100, 62}};
    for (const auto& t : ticks) {
        now = t.time;
        panel->OnTimer(tick);
        EXPECT_EQ(panel->secondsDisplay->digitValue, t.shown) << t.time;
    }
}

TEST_F(PanelTest, PauseHidesTheBoardAndResumeShowsItAgain)
{
    Click(4, 4);
    ASSERT_EQ(board->GetState(), GameRunning);
    const wxImage before = panel->boardBitmap->ConvertToImage();
    // The face's own right press pauses a running game.
    wxCommandEvent right(faceClickEventType, FaceButtonId);
    panel->faceButton->ProcessWindowEvent(right);
    EXPECT_TRUE(panel->paused);
    EXPECT_EQ(panel->faceButton->face, FacePaused);
    // The clock stands still, so nothing ticks; resuming starts it again.
    EXPECT_FALSE(panel->timer.IsRunning());
    // Paused: every cell an empty open tile; presses are ignored.
    const wxImage blank = panel->boardBitmap->ConvertToImage();
    const wxImage open = board->tiles[1].ConvertToImage();
    for (int i = 0; i < board->cellCount; i++) {
        const Cell& c = board->cells[i];
        ASSERT_EQ(blank.GetRed(c.pixelX + 1, c.pixelY + 1), open.GetRed(0, 0)) << i;
        ASSERT_EQ(blank.GetRed(c.pixelX + 5, c.pixelY + 5), open.GetRed(4, 4)) << i;
    }
    const int left = board->leftClicks;
    Click(0, 0);
    EXPECT_EQ(board->leftClicks, left);
    panel->faceButton->ProcessWindowEvent(right);
    EXPECT_FALSE(panel->paused);
    EXPECT_EQ(panel->faceButton->face, FaceIdle);
    EXPECT_TRUE(panel->timer.IsRunning());
    const wxImage after = panel->boardBitmap->ConvertToImage();
    int differ = 0;
    for (int y = 0; y < before.GetHeight(); y++)
        for (int x = 0; x < before.GetWidth(); x++)
            differ += before.GetRed(x, y) != after.GetRed(x, y) || before.GetBlue(x, y) != after.GetBlue(x, y);
    EXPECT_EQ(differ, 0);
}

TEST_F(PanelTest, FaceClicks)
{
    // The face's left click chooses the current level again: a new game.
    Click(4, 4);
    ASSERT_EQ(board->GetState(), GameRunning);
    wxCommandEvent click(wxEVT_BUTTON, FaceButtonId);
    panel->faceButton->ProcessWindowEvent(click);
    EXPECT_EQ(board->GetState(), GameNotStarted);
    EXPECT_TRUE(menuBar->IsChecked(LevelBeginner));
    // Not started: a right press on the face does nothing.
    wxCommandEvent right(faceClickEventType, FaceButtonId);
    panel->faceButton->ProcessWindowEvent(right);
    EXPECT_EQ(board->GetState(), GameNotStarted);
    EXPECT_FALSE(panel->paused);
    // Over: it replays the layout.
    optStart = StartNone;
    Plant(grid7);
    Click(0, 0);
    Click(1, 1);
    ASSERT_EQ(board->GetState(), GameOver);
    panel->faceButton->ProcessWindowEvent(right);
    EXPECT_EQ(board->GetState(), GameNotStarted);
    EXPECT_TRUE(board->sameGame);
    EXPECT_TRUE(board->cells[8].mine);
}

TEST_F(PanelTest, IdleFaceTellsWhetherTheGameCounts)
{
    const struct {
        int game;
        bool same, autoMark, autoOpen;
        int level;
        bool saved;
        bool running;
        int clues, helpUsed;
        int face;
    } cases[] = {
        {GameNormal, false, false, false, LevelBeginner, false, false, HelpNone, HelpNone, FaceIdle},
        {GameCross, false, false, false, LevelBeginner, false, false, HelpNone, HelpNone, FaceIdleNotCounted},
        {GameNormal, true, false, false, LevelBeginner, false, false, HelpNone, HelpNone, FaceIdleNotCounted},
        {GameNormal, false, true, false, LevelBeginner, false, false, HelpNone, HelpNone, FaceIdle},
        {GameNormal, false, true, true, LevelBeginner, false, false, HelpNone, HelpNone, FaceIdleNotCounted},
        {GameNormal, false, false, false, 5, false, false, HelpNone, HelpNone, FaceIdleNotCounted},
        {GameNormal, false, false, false, LevelExpert, false, false, HelpNone, HelpNone, FaceIdle},
        {GameNormal, false, false, false, LevelCustom, false, false, HelpNone, HelpNone, FaceIdleNotCounted},
        {GameNormal, false, false, false, LevelCustom, true, false, HelpNone, HelpNone, FaceIdle},
        {GameNormal, false, false, false, LevelBeginner, false, false, HelpClues, HelpNone, FaceIdle},
        {GameNormal, false, false, false, LevelBeginner, false, false, HelpWhere, HelpNone, FaceIdleNotCounted},
        // Running: the highest help level used counts, not the one in force.
        {GameNormal, false, false, false, LevelBeginner, false, true, HelpWhere, HelpClues, FaceIdle},
        {GameNormal, false, false, false, LevelBeginner, false, true, HelpNone, HelpWhere, FaceIdleNotCounted},
    };
    board->currentSize = {12, 7, 11};
    for (const auto& c : cases) {
        optGame = c.game;
        board->sameGame = c.same;
        optAutoMark = c.autoMark;
        optAutoOpen = c.autoOpen;
        board->levelId = c.level;
        board->layoutNames.clear();
        if (c.saved)
            board->layoutNames.push_back(LevelText(board->currentSize, true));
        board->started = c.running;
        board->endState = EndRunning;
        optClues = c.clues;
        helpUsed = c.helpUsed;
        panel->faceButton->SetFace(FacePressed);
        panel->ShowIdleFace();
        EXPECT_EQ(panel->faceButton->face, c.face) << "case " << (&c - cases);
    }
    // Once the game is over the won or lost face stays.
    board->started = true;
    board->endState = EndWon;
    panel->faceButton->SetFace(FaceWon);
    panel->ShowIdleFace();
    EXPECT_EQ(panel->faceButton->face, FaceWon);
    board->layoutNames.clear();
    board->started = false;
    board->endState = EndRunning;
    board->levelId = LevelBeginner;
}

TEST_F(PanelTest, CrossGameCountersShowTheActions)
{
    optGame = GameCross;
    board->NewGame(LevelNewGame);
    EXPECT_EQ(panel->leftCounter->digitValue, board->minesLeft);
    EXPECT_EQ(panel->rightCounter->digitValue, board->safeClosed);
    Click(4, 4);
    ASSERT_EQ(board->GetState(), GameRunning);
    EXPECT_EQ(panel->leftCounter->digitValue, 0);
    EXPECT_EQ(panel->rightCounter->digitValue, 1);
    // The fraction follows the distance to the far corner.
    EXPECT_EQ(panel->fractionDisplay->digitValue, board->crossDistance);
}

// The first click that makes a layout logic must finish shows the busy
// cursor until the layout is made; a plain random layout and a replay do not.
TEST_F(PanelTest, BusyCursorWhileTheFirstClickMakesASolvableLayout)
{
    struct Case {
        int game, start;
        bool logical, sameGame, busy;
    } cases[] = {
        {GameNormal, StartBlank, true, false, true},
        {GameNormal, StartPerimeter, true, false, true},
        {GameCross, StartNone, false, false, true},
        {GameNormal, StartBlank, false, false, false},
        {GameNormal, StartDisplace, true, false, false},
        {GameNormal, StartBlank, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " start " << c.start << " logical " << c.logical
                                        << " same game " << c.sameGame);
        optGame = c.game;
        optStart = c.start;
        optLogical = c.logical;
        board->NewGame(LevelExpert);
        if (c.sameGame) {
            Click(15, 8);
            board->NewGame(LevelSameGame);
        }
        busyAtStart = !c.busy;
        Click(15, 8);
        ASSERT_EQ(board->GetState(), GameRunning);
        EXPECT_EQ(busyAtStart, c.busy);
        EXPECT_FALSE(wxIsBusy());
    }
}

TEST_F(PanelTest, TrackingActsOnEachNewCellWithoutCountingPresses)
{
    optTracking = true;
    optStart = StartNone;
    Plant(grid7);
    Send(wxEVT_LEFT_DOWN, At(0, 0));
    ASSERT_EQ(board->GetState(), GameRunning);
    const int presses = panel->leftClickCount;
    const int actions = board->leftClicks;
    for (int x : {2, 2, 4, 6})  // the same cell twice acts once
        Send(wxEVT_MOTION, At(x, 0));
    EXPECT_EQ(board->leftClicks, actions + 3);
    EXPECT_EQ(panel->leftClickCount, presses);
    for (int x : {2, 4, 6})
        EXPECT_EQ(board->GridAt(x, 0)->state, CellOpen) << x;
    Send(wxEVT_LEFT_UP, At(6, 0));
    EXPECT_EQ(panel->heldButton, 0);
    Send(wxEVT_MOTION, At(0, 2));
    EXPECT_EQ(board->GridAt(0, 2)->state, CellClosed);

    // Both buttons: the later press takes over, so letting go of it stops
    // the tracking.
    Send(wxEVT_LEFT_DOWN, At(0, 6));
    Send(wxEVT_RIGHT_DOWN, At(0, 6));
    Send(wxEVT_RIGHT_UP, At(0, 6));
    EXPECT_EQ(panel->heldButton, 0);
    Send(wxEVT_MOTION, At(2, 6));
    EXPECT_EQ(board->GridAt(2, 6)->state, CellClosed);
    Send(wxEVT_LEFT_UP, At(2, 6));
}

TEST_F(PanelTest, ReleasingAButtonWhilePausedLetsItGo)
{
    optTracking = true;
    optStart = StartNone;
    Plant(grid7);
    Click(0, 0);
    Send(wxEVT_LEFT_DOWN, At(2, 0));
    ASSERT_EQ(panel->heldButton, 1);
    panel->TogglePause();
    Send(wxEVT_LEFT_UP, At(2, 0));
    panel->TogglePause();
    // No button is held: moving the pointer opens nothing.
    Send(wxEVT_MOTION, At(4, 0));
    Send(wxEVT_MOTION, At(6, 0));
    EXPECT_EQ(board->GridAt(4, 0)->state, CellClosed);
    EXPECT_EQ(board->GridAt(6, 0)->state, CellClosed);
    EXPECT_EQ(panel->heldButton, 0);
}

TEST_F(PanelTest, ChangedAreaAndFlush)
{
    const wxBitmap tile = board->tiles[4];  // 20 x 20 at the Medium size
    ASSERT_EQ(tile.GetWidth(), 20);
    panel->Flush();
    EXPECT_EQ(panel->dirtyRight, -1);
    panel->DrawTile(0, 0, tile);
    EXPECT_EQ(panel->dirtyLeft, 1);
    EXPECT_EQ(panel->dirtyTop, 1);
    EXPECT_EQ(panel->dirtyRight, 20);
    EXPECT_EQ(panel->dirtyBottom, 20);
    panel->DrawTile(40, 20, tile);
    EXPECT_EQ(panel->dirtyLeft, 1);
    EXPECT_EQ(panel->dirtyTop, 1);
    EXPECT_EQ(panel->dirtyRight, 60);
    EXPECT_EQ(panel->dirtyBottom, 40);
    panel->Flush();
    EXPECT_EQ(panel->dirtyRight, -1);
    EXPECT_EQ(panel->dirtyBottom, -1);
    EXPECT_EQ(panel->dirtyLeft, panel->boardBitmap->GetWidth());
    EXPECT_EQ(panel->dirtyTop, panel->boardBitmap->GetHeight());
    panel->Flush();
    EXPECT_EQ(panel->dirtyRight, -1);

    // The screen shows the board bitmap once the flushed area is painted.
    panel->Update();
    PumpEvents(50);
    const wxImage bitmap = panel->boardBitmap->ConvertToImage();
    wxBitmap shot(panel->GetClientSize().x, panel->GetClientSize().y, 24);
    {
        wxMemoryDC mem(shot);
        wxWindowDC dc(panel);
        mem.Blit(0, 0, shot.GetWidth(), shot.GetHeight(), &dc, 0, 0);
    }
    const wxImage screen = shot.ConvertToImage();
    int differ = 0;
    for (int y = 1; y <= 40; y++)
        for (int x = 1; x <= 60; x++)
            differ += bitmap.GetRed(x, y) != screen.GetRed(panel->boardX - 1 + x, panel->headerHeight - 1 + y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(screen.GetRed(panel->boardX + 45, panel->headerHeight + 25), 255);  // the white tile
}

TEST_F(PanelTest, RelayoutPlacesNarrowAndWideBoards)
{
    optCentre = 0;
    const int m = panel->GetMinSize().x;
    const struct {
        int width, height;
        int boardX, clientWidth;
    } cases[] = {
        {m - 24, 100, (m - (m - 22)) / 2, m},
        {m - 60, 40, (m - (m - 58)) / 2, m},
        {m - 23, 100, 12, m + 1},
        {m + 300, 200, 12, m + 324},
    };
    for (const auto& c : cases) {
        panel->Relayout(c.width, c.height);
        PumpEvents(30);
        EXPECT_EQ(panel->boardX, c.boardX) << c.width;
        EXPECT_EQ(game->frame->GetClientSize(), wxSize(c.clientWidth, panel->headerHeight + c.height + 2 + 11))
            << c.width;
        EXPECT_EQ(panel->boardBitmap->GetSize(), wxSize(c.width + 2, c.height + 2));
        EXPECT_EQ(panel->dirtyRight, -1);
    }
}

TEST_F(PanelTest, RelayoutCentresOnlyAsAsked)
{
    const wxRect area = wxDisplay(game->frame).GetClientArea();
    optCentre = 0;
    game->frame->Move(30, 40);
    panel->Relayout(300, 200);
    EXPECT_EQ(game->frame->GetPosition(), wxPoint(30, 40));
    optCentre = CentreHorizontal;
    panel->Relayout(320, 200);
    wxRect r = game->frame->GetScreenRect();
    EXPECT_NEAR(r.x - area.x, area.GetRight() - r.GetRight(), 1);
    EXPECT_EQ(r.y, 40);
    optCentre = CentreHorizontal | CentreVertical;
    panel->Relayout(200, 100);
    r = game->frame->GetScreenRect();
    EXPECT_NEAR(r.x - area.x, area.GetRight() - r.GetRight(), 1);
    EXPECT_NEAR(r.y - area.y, area.GetBottom() - r.GetBottom(), 1);
}

// A square board framed in red, to tell its border from the others'.
class RedBorderBoard : public SquareBoard {
public:
    void DrawBorder(wxDC& dc, int width, int) override
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxRED_BRUSH);
        dc.DrawRectangle(0, 0, width, 1);
        dc.SetBrush(wxNullBrush);
    }
};

TEST_F(PanelTest, NewGameLaysOutAgainWhenTheBitmapDoesNotFit)
{
    // The first game of a size, then a tile-size change that lays the
    // panel out for another size: a new game of the first size needs its
    // own bitmap again.
    panel->NewGame(180, 180, 10, 71);
    panel->Relayout(144, 144);
    panel->NewGame(180, 180, 10, 71);
    EXPECT_EQ(panel->boardBitmap->GetSize(), wxSize(182, 182));
    PumpEvents(30);
    EXPECT_EQ(game->frame->GetClientSize().y, panel->headerHeight + 182 + 11);

    // Another style at the same pixel size brings its own border.
    RedBorderBoard red;
    red.SelectLevel(LevelBeginner, true);
    red.SetTileSize(1);
    Board* saved = currentBoard;
    currentBoard = &red;
    panel->NewGame(180, 180, 10, 71);
    const wxImage bitmap = panel->boardBitmap->ConvertToImage();
    EXPECT_EQ(bitmap.GetRed(5, 0), 255);
    EXPECT_EQ(bitmap.GetGreen(5, 0), 0);
    currentBoard = saved;
}

}  // namespace
