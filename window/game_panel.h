#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>

#include "engine/services.h"

class wxFrame;
class wxStaticText;
class wxWindow;

// The window under the toolbar: a header with the face and the counters,
// and the board below it, kept in an off-screen bitmap.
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
    void SetCounters(int mines, int safeCells) override;
    void SetHintCount(int count) override;

    // Makes a new board bitmap for a board of this pixel size and fits the
    // frame around it.
    void Relayout(int width, int height);

    // Place of the board's first pixel in the panel.
    int boardX = 0;
    int headerHeight = 0;
    // The changed part of the board bitmap, edges included; empty while
    // dirtyRight is -1.
    int dirtyLeft = 0;
    int dirtyTop = 0;
    int dirtyRight = -1;
    int dirtyBottom = -1;
    wxSize lastPixelSize{0, 0};
    bool paused = false;
    // The board picture with a one-pixel frame; null until the first layout.
    wxBitmap* boardBitmap = nullptr;
    wxStopWatch stopwatch;

    wxWindow* faceButton = nullptr;
    wxWindow* secondsDisplay = nullptr;
    wxWindow* fractionDisplay = nullptr;
    wxWindow* leftCounter = nullptr;
    wxWindow* rightCounter = nullptr;
    wxStaticText* boardText = nullptr;
    wxStaticText* rightEfficiencyText = nullptr;
    wxStaticText* rateText = nullptr;
    wxStaticText* leftEfficiencyText = nullptr;
    wxStaticText* hintText = nullptr;
    wxStaticText* totalEfficiencyText = nullptr;

private:
    void BuildHeader();
    void MeasureLargestBoard(wxFrame* frame);
    void OnPaint(wxPaintEvent& event);
};

// The game panel of the main frame, or null when there is none.
GamePanel* TheGamePanel();
