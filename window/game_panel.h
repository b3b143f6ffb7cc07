#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include "engine/services.h"

class Board;
class DigitDisplay;
class FaceButton;
class wxFrame;
class wxStaticText;
struct Cell;

// The game's stopwatch: a pausable clock in milliseconds. Tests give the
// panel one whose time they set themselves.
class GameClock {
public:
    virtual ~GameClock() = default;
    virtual void Start(long milliseconds) { watch.Start(milliseconds); }
    virtual void Pause() { watch.Pause(); }
    virtual void Resume() { watch.Resume(); }
    virtual long Time() const { return watch.Time(); }

private:
    wxStopWatch watch;
};

// Faces of the face button.
enum Face { FacePressed, FaceWon, FaceLost, FacePaused, FaceIdle, FaceIdleNotCounted };

// The window under the toolbar: a header with the face, the time, the
// counters and the statistics texts, and the board below it. The board is
// kept in an off-screen bitmap; the board engine draws into it and the
// panel copies what changed to the screen.
class GamePanel : public wxPanel, public PanelServices {
public:
    explicit GamePanel(wxFrame* parent);
    ~GamePanel() override;

    // Board services.
    void DrawTile(int x, int y, const wxBitmap& tile) override;
    void Flush() override;
    bool IsPaused() const override { return paused; }
    void NewGame(int width, int height, int minesLeft, int safeClosed) override;
    void StartTiming() override;
    int StopTiming(bool lost) override;
    void SetCounters(int left, int right) override;
    void SetHintCount(int count) override;

    // Makes a new board bitmap for a board of this pixel size and fits the
    // frame around it.
    void Relayout(int width, int height);
    // Shows the idle face by whether the game can count for the records.
    void ShowIdleFace();
    // Pauses or resumes a running game.
    void TogglePause();
    // Shows the seconds, and the milliseconds too when asked.
    void ShowTime(bool withFraction);
    // The statistics texts of a new game or of its end.
    void ShowStats(bool atEnd);
    // Shows the result of a board action; files the game when it ended.
    void AfterMove(int result);
    // Puts in another clock; the panel owns it.
    void SetClock(std::unique_ptr<GameClock> clock);

    // Event handlers.
    void OnMouseDown(wxMouseEvent& event);
    // A press on a part of the header, passed on to OnMouseDown.
    void OnHeaderPress(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnFaceClick(wxCommandEvent& event);
    void OnFaceRightClick(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    FaceButton* faceButton = nullptr;
    DigitDisplay* secondsDisplay = nullptr;
    DigitDisplay* fractionDisplay = nullptr;
    DigitDisplay* leftCounter = nullptr;
    DigitDisplay* rightCounter = nullptr;
    wxStaticText* boardText = nullptr;
    wxStaticText* rightEfficiencyText = nullptr;
    wxStaticText* rateText = nullptr;
    wxStaticText* leftEfficiencyText = nullptr;
    wxStaticText* hintText = nullptr;
    wxStaticText* totalEfficiencyText = nullptr;
    // Place of the board's first pixel in the panel.
    int boardX = 0;
    int headerHeight = 0;
    // The changed part of the board bitmap, edges included; empty while
    // dirtyRight is -1.
    int dirtyLeft = 0;
    int dirtyTop = 0;
    int dirtyRight = -1;
    int dirtyBottom = -1;
    int shownSeconds = 0;
    int shownMilliseconds = 0;
    std::unique_ptr<GameClock> stopwatch;
    wxTimer timer;
    int lastSecond = 0;
    // The fraction display follows the progress rather than the milliseconds.
    bool percentMode = true;
    int shownHintCount = 0;
    int leftClickCount = 1;
    int rightClickCount = 0;
    int leftUsefulCount = 0;
    int rightUsefulCount = 0;
    wxSize lastPixelSize{0, 0};
    Cell* heldCell = nullptr;
    // The button whose press hit the board: 0 none, 1 left, 2 right.
    int heldButton = 0;
    bool paused = false;
    // The board picture with a one-pixel frame; null until the first layout.
    wxBitmap* boardBitmap = nullptr;
    // The board whose border the bitmap holds.
    const Board* layoutBoard = nullptr;

    // Measures the largest board area again when the display's work area
    // or the frame around the client area changed since it was last
    // measured; whether it did.
    bool FollowDisplay();
    // Whether the frame around the client area is no longer what the
    // largest board area was measured with.
    bool FramePartsChanged() const;

private:
    void BuildHeader();
    void MeasureLargestBoard(wxFrame* frame);
    // What the frame puts around its client area, across and down.
    wxSize FrameParts(wxFrame* frame) const;
    // The work area and the frame's parts the largest board area was
    // measured with.
    wxRect measuredArea;
    wxSize frameParts = wxDefaultSize;
};

// The game panel of the main frame, or null when there is none.
GamePanel* TheGamePanel();

// Ids of the panel's own parts.
constexpr int GameTimerId = 1001;

