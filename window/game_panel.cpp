#include "window/game_panel.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "engine/board.h"
#include "engine/settings.h"
#include "window/images.h"

namespace {
// What the board draws on when there is no panel.
NullPanel noPanel;

// A box of a fixed size standing in for a counter.
wxWindow* MakeCounter(wxWindow* parent, int width, int height)
{
    wxWindow* box = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(width, height), wxBORDER_NONE);
    box->SetBackgroundColour(*wxBLACK);
    box->SetInitialSize(wxSize(width, height));
    return box;
}

wxStaticText* MakeText(wxWindow* parent, const char* label, long style)
{
    return new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style | wxST_NO_AUTORESIZE,
                            "staticText");
}
}  // namespace

GamePanel* TheGamePanel()
{
    return dynamic_cast<GamePanel*>(gamePanel);
}

GamePanel::GamePanel(wxFrame* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, "panel")
{
    gamePanel = this;
    SetBackgroundColour(*wxLIGHT_GREY);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &GamePanel::OnPaint, this);
    BuildHeader();
    MeasureLargestBoard(parent);
}

GamePanel::~GamePanel()
{
    if (gamePanel == this)
        gamePanel = &noPanel;
    delete boardBitmap;
}

void GamePanel::BuildHeader()
{
    faceButton = new wxStaticBitmap(this, wxID_ANY, faceBitmaps[4], wxDefaultPosition, wxSize(24, 24));
    secondsDisplay = MakeCounter(this, 41, 25);
    fractionDisplay = MakeCounter(this, 28, 18);
    leftCounter = MakeCounter(this, 41, 25);
    rightCounter = MakeCounter(this, 41, 25);
    boardText = MakeText(this, "888 (8.88)", 0);
    rightEfficiencyText = MakeText(this, "100%", 0);
    rateText = MakeText(this, "888 (8.88)", wxALIGN_RIGHT);
    leftEfficiencyText = MakeText(this, "100%", wxALIGN_RIGHT);
    hintText = MakeText(this, "100%", wxALIGN_RIGHT);
    totalEfficiencyText = MakeText(this, "100%", 0);

    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    left->Add(boardText, 0, wxFIXED_MINSIZE);
    left->AddStretchSpacer();
    left->Add(rightEfficiencyText, 0, wxFIXED_MINSIZE | wxBOTTOM, 2);
    left->Add(leftCounter);

    wxBoxSizer* time = new wxBoxSizer(wxHORIZONTAL);
    time->Add(secondsDisplay);
    // The small display lies one pixel over the large one's right edge.
    time->Add(fractionDisplay, 0, wxALIGN_BOTTOM | wxLEFT, -1);

    wxBoxSizer* face = new wxBoxSizer(wxHORIZONTAL);
    face->Add(hintText, 0, wxFIXED_MINSIZE | wxALIGN_BOTTOM | wxLEFT, 3);
    face->Add(faceButton, 0, wxLEFT | wxRIGHT, 3);
    face->Add(totalEfficiencyText, 0, wxFIXED_MINSIZE | wxALIGN_BOTTOM | wxRIGHT, 3);

    wxBoxSizer* centre = new wxBoxSizer(wxVERTICAL);
    centre->Add(time, 0, wxALIGN_CENTER_HORIZONTAL);
    centre->AddStretchSpacer();
    centre->Add(face, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 4);

    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    right->Add(rateText, 0, wxFIXED_MINSIZE | wxALIGN_RIGHT);
    right->AddStretchSpacer();
    right->Add(leftEfficiencyText, 0, wxFIXED_MINSIZE | wxALIGN_RIGHT | wxBOTTOM, 2);
    right->Add(rightCounter, 0, wxALIGN_RIGHT);

    // The three columns take the same height.
    const int leftHeight = left->CalcMin().y;
    const int centreHeight = centre->CalcMin().y;
    if (leftHeight > centreHeight) {
        centre->SetMinSize(-1, leftHeight);
    } else {
        left->SetMinSize(-1, centreHeight);
        right->SetMinSize(-1, centreHeight);
    }

    // Horizontal alignment in a row comes from the stretching spaces.
    wxBoxSizer* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(left, 0, wxTOP | wxBOTTOM | wxLEFT, 11);
    header->AddStretchSpacer();
    header->Add(centre, 0, wxTOP | wxBOTTOM, 11);
    header->AddStretchSpacer();
    header->Add(right, 0, wxTOP | wxBOTTOM | wxRIGHT, 11);
    SetSizer(header);

    wxSize min = header->GetMinSize();
    if (wxToolBar* tools = static_cast<wxFrame*>(GetParent())->GetToolBar())
        min.x = std::max(min.x, tools->GetBestSize().x);
    SetMinSize(min);
    headerHeight = min.y - 2;
}

void GamePanel::MeasureLargestBoard(wxFrame* frame)
{
    const wxSize outer = frame->GetSize();
    const wxSize client = frame->GetClientSize();
    int decorWidth = outer.x - client.x;
    int decorHeight = outer.y - client.y;
    // Before the frame is shown the toolkit may not count the menu bar and
    // the toolbar yet.
    int bars = 0;
    if (wxMenuBar* menus = frame->GetMenuBar())
        bars += menus->GetBestSize().y;
    if (wxToolBar* tools = frame->GetToolBar())
        bars += tools->GetBestSize().y;
    decorHeight = std::max(decorHeight, bars);
    decorWidth = std::max(decorWidth, 0);
    // The desktop's work area: panels and docks take the rest of the screen.
    // The layout puts 12 pixels on each side of the board, the header above
    // it and 11 pixels below, and the board bitmap has a frame of one.
    const wxRect area = wxDisplay(frame).GetClientArea();
    maxBoardWidth = area.width - (decorWidth + 24);
    maxBoardHeight = area.height - (decorHeight + headerHeight + 13);
}

void GamePanel::Relayout(int width, int height)
{
    const int bitmapWidth = width + 2;
    const int bitmapHeight = height + 2;
    delete boardBitmap;
    boardBitmap = nullptr;

    const int minWidth = GetMinSize().x;
    int clientWidth;
    if (width + 24 > minWidth) {
        boardX = 12;
        clientWidth = width + 24;
    } else {
        Refresh(true);
        boardX = (minWidth - bitmapWidth) / 2;
        clientWidth = minWidth;
    }
    wxWindow* frame = GetParent();
    frame->SetClientSize(clientWidth, headerHeight + bitmapHeight + 11);
    if (optCentre != 0)
        frame->Centre(optCentre);

    boardBitmap = new wxBitmap(bitmapWidth, bitmapHeight);
    {
        wxMemoryDC dc(*boardBitmap);
        dc.SetBackground(*wxLIGHT_GREY_BRUSH);
        dc.Clear();
        if (currentBoard)
            currentBoard->DrawBorder(dc, bitmapWidth, bitmapHeight);
    }
    dirtyLeft = bitmapWidth;
    dirtyTop = bitmapHeight;
    dirtyRight = dirtyBottom = -1;
}

void GamePanel::DrawTile(int x, int y, const wxBitmap& tile)
{
    if (!boardBitmap || !tile.IsOk())
        return;
    {
        wxMemoryDC dc(*boardBitmap);
        dc.DrawBitmap(tile, x + 1, y + 1, true);
    }
    dirtyLeft = std::min(dirtyLeft, x + 1);
    dirtyTop = std::min(dirtyTop, y + 1);
    dirtyRight = std::max(dirtyRight, x + tile.GetWidth());
    dirtyBottom = std::max(dirtyBottom, y + tile.GetHeight());
}

void GamePanel::Flush()
{
    if (dirtyRight == -1)
        return;
    // The paint handler copies the changed part from the board bitmap.
    RefreshRect(wxRect(boardX - 1 + dirtyLeft, headerHeight - 1 + dirtyTop, dirtyRight - dirtyLeft + 1,
                       dirtyBottom - dirtyTop + 1),
                false);
    dirtyLeft = boardBitmap->GetWidth();
    dirtyTop = boardBitmap->GetHeight();
    dirtyRight = dirtyBottom = -1;
}

void GamePanel::NewGame(int width, int height, int, int)
{
    // Any other bitmap size, also after a change of tile size, needs a new layout.
    if (!boardBitmap || boardBitmap->GetWidth() != width + 2 || boardBitmap->GetHeight() != height + 2)
        Relayout(width, height);
    lastPixelSize = wxSize(width, height);
    paused = false;
}

void GamePanel::StartTiming()
{
    stopwatch.Start(0);
}

int GamePanel::StopTiming(bool)
{
    stopwatch.Pause();
    return std::max(1L, stopwatch.Time());
}

void GamePanel::SetCounters(int, int) {}

void GamePanel::SetHintCount(int) {}

void GamePanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int w = size.x;
    const int h = size.y;
    dc.SetBrush(GetBackgroundColour());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, w, h);
    // A raised bevel three pixels wide, drawn as one-pixel rectangles.
    dc.SetBrush(*wxWHITE_BRUSH);
    for (int k = 0; k < 3; k++) {
        dc.DrawRectangle(0, k, w - 1 - k, 1);
        dc.DrawRectangle(k, 3, 1, h - 4 - k);
    }
    dc.SetBrush(*wxGREY_BRUSH);
    for (int k = 0; k < 3; k++) {
        dc.DrawRectangle(w - 1 - k, 1 + k, 1, h - 1 - k);
        dc.DrawRectangle(1 + k, h - 1 - k, w - 4 - k, 1);
    }
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
    if (boardBitmap)
        dc.DrawBitmap(*boardBitmap, boardX - 1, headerHeight - 1, false);
}
