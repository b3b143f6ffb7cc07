#include "window/game_panel.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "engine/board.h"
#include "engine/settings.h"
#include "records/records_store.h"
#include "window/digit_display.h"
#include "window/face_button.h"
#include "window/main_frame.h"

namespace {
// What the board draws on when there is no panel.
NullPanel noPanel;

// How often the running clock looks whether its second changed.
const int clockTickMs = 250;

wxStaticText* MakeText(wxWindow* parent, const char* label, long style)
{
    return new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style | wxST_NO_AUTORESIZE,
                            "staticText");
}

// Sets a text's label only when it changes.
void SetText(wxStaticText* text, const wxString& label)
{
    if (text->GetLabel() != label)
        text->SetLabel(label);
}
}  // namespace

GamePanel* TheGamePanel()
{
    return dynamic_cast<GamePanel*>(gamePanel);
}

GamePanel::GamePanel(wxFrame* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, "panel"),
      stopwatch(std::make_unique<GameClock>()),
      timer(this, GameTimerId)
{
    gamePanel = this;
    stopwatch->Start(0);
    SetBackgroundColour(*wxLIGHT_GREY);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    BuildHeader();
    MeasureLargestBoard(parent);

    Bind(wxEVT_BUTTON, &GamePanel::OnFaceClick, this, FaceButtonId);
    Bind(faceClickEventType, &GamePanel::OnFaceRightClick, this, FaceButtonId);
    // A double click acts as one more press.
    Bind(wxEVT_LEFT_DOWN, &GamePanel::OnMouseDown, this);
    Bind(wxEVT_LEFT_DCLICK, &GamePanel::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &GamePanel::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DCLICK, &GamePanel::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &GamePanel::OnMouseUp, this);
    Bind(wxEVT_RIGHT_UP, &GamePanel::OnMouseUp, this);
    Bind(wxEVT_MOTION, &GamePanel::OnMouseMove, this);
    // The toolkit gives presses on the header's texts and displays to them;
    // they count as presses that miss the board. The face has its own.
    for (wxWindow* part : GetChildren())
        if (part != faceButton)
            for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK})
                part->Bind(type, &GamePanel::OnHeaderPress, this);
    Bind(wxEVT_TIMER, &GamePanel::OnTimer, this, GameTimerId);
    Bind(wxEVT_PAINT, &GamePanel::OnPaint, this);
}

GamePanel::~GamePanel()
{
    timer.Stop();
    if (gamePanel == this)
        gamePanel = &noPanel;
    delete boardBitmap;
}

void GamePanel::SetClock(std::unique_ptr<GameClock> clock)
{
    stopwatch = std::move(clock);
}

void GamePanel::BuildHeader()
{
    faceButton = new FaceButton(this);
    secondsDisplay = new DigitDisplay(this, wxID_ANY, false, false);
    fractionDisplay = new DigitDisplay(this, wxID_ANY, true, true);
    leftCounter = new DigitDisplay(this, wxID_ANY, false, false);
    rightCounter = new DigitDisplay(this, wxID_ANY, false, false);
    // The placeholders only size the texts.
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

wxSize GamePanel::FrameParts(wxFrame* frame) const
{
    const wxSize outer = frame->GetSize();
    const wxSize client = frame->GetClientSize();
    // Once the frame shows, the toolkit counts the window manager's title
    // bar and borders in its outer size.
    int width = std::max(outer.x - client.x, 0);
    int height = outer.y - client.y;
    // Before the frame is shown the toolkit may not count the menu bar and
    // the toolbar yet.
    int bars = 0;
    if (wxMenuBar* menus = frame->GetMenuBar())
        bars += menus->GetBestSize().y;
    if (wxToolBar* tools = frame->GetToolBar())
        bars += tools->GetBestSize().y;
    height = std::max(height, bars);
    return wxSize(width, height);
}

void GamePanel::MeasureLargestBoard(wxFrame* frame)
{
    // A minimized frame has no client area: its parts are those measured
    // while it showed.
    if (!frame->IsIconized() || frameParts == wxDefaultSize)
        frameParts = FrameParts(frame);
    // The desktop's work area: panels and docks take the rest of the screen.
    // The layout puts 12 pixels on each side of the board, the header above
    // it and 11 pixels below, and the board bitmap has a frame of one. An
    // area too small for anything leaves none; the boards then keep their
    // smallest size.
    const wxRect area = wxDisplay(frame).GetClientArea();
    measuredArea = area;
    maxBoardWidth = std::max(area.width - (frameParts.x + 24), 0);
    maxBoardHeight = std::max(area.height - (frameParts.y + headerHeight + 13), 0);
}

bool GamePanel::FramePartsChanged() const
{
    wxFrame* frame = static_cast<wxFrame*>(GetParent());
    return !frame->IsIconized() && FrameParts(frame) != frameParts;
}

bool GamePanel::FollowDisplay()
{
    wxFrame* frame = static_cast<wxFrame*>(GetParent());
    // The window manager's frame is known once the window shows, and
    // changes with its theme.
    if (wxDisplay(frame).GetClientArea() == measuredArea && !FramePartsChanged())
        return false;
    MeasureLargestBoard(frame);
    return true;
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
    layoutBoard = currentBoard;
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

void GamePanel::NewGame(int width, int height, int minesLeft, int safeClosed)
{
    timer.Stop();
    paused = false;
    // A new bitmap whenever the one there does not fit the board: its size
    // may come from a tile-size change, its border from another style.
    const wxSize size(width, height);
    if (!boardBitmap || boardBitmap->GetSize() != wxSize(width + 2, height + 2) || layoutBoard != currentBoard)
        Relayout(width, height);
    lastPixelSize = size;
    EnableAutoTools(true);
    ShowIdleFace();
    shownMilliseconds = 0;
    shownSeconds = 0;
    ShowTime(false);
    percentMode = true;
    SetCounters(minesLeft, safeClosed);
    ShowStats(false);
    SetHintCount(-1);
    leftClickCount = 1;
    rightClickCount = 0;
    leftUsefulCount = 0;
    rightUsefulCount = 0;
    heldCell = nullptr;
    heldButton = 0;
}

void GamePanel::StartTiming()
{
    EnableAutoTools(false);
    lastSecond = 0;
    timer.Start(clockTickMs, wxTIMER_CONTINUOUS);
    stopwatch->Start(0);
}

void GamePanel::OnTimer(wxTimerEvent&)
{
    const int s = static_cast<int>(stopwatch->Time() / 1000);
    shownSeconds = s;
    if (s != lastSecond) {
        lastSecond = s;
        ShowTime(false);
    }
}

void GamePanel::ShowTime(bool withFraction)
{
    secondsDisplay->SetValue(shownSeconds, false);
    if (withFraction)
        fractionDisplay->SetValue(shownMilliseconds, true);
}

int GamePanel::StopTiming(bool lost)
{
    stopwatch->Pause();
    timer.Stop();
    const long t = stopwatch->Time();
    const int ms = t > 1 ? static_cast<int>(t) : 1;
    shownSeconds = ms / 1000;
    shownMilliseconds = ms % 1000;
    ShowTime(true);
    faceButton->SetFace(lost ? FaceLost : FaceWon);
    percentMode = lost;
    EnableAutoTools(true);
    // From now on the stopwatch measures the time since the end.
    stopwatch->Start(0);
    return ms;
}

void GamePanel::SetCounters(int left, int right)
{
    leftCounter->SetValue(left, false);
    rightCounter->SetValue(right, false);
    if (percentMode && currentBoard)
        fractionDisplay->SetValue(currentBoard->Progress(), false);
}

void GamePanel::SetHintCount(int count)
{
    if (count == shownHintCount)
        return;
    SetText(hintText, count == -1 ? wxString() : wxString::Format("%d", count));
    shownHintCount = count;
}

void GamePanel::ShowStats(bool atEnd)
{
    Board* board = currentBoard;
    wxString a, b;
    if (!atEnd) {
        a = wxString::Format("%d x %d", board->currentSize.width, board->currentSize.height);
        b = wxString::Format("%.3g", CellsPerMine(board->currentSize));
        SetText(rightEfficiencyText, "");
        SetText(leftEfficiencyText, "");
        SetText(totalEfficiencyText, "");
    } else {
        if (optGame == GameNormal) {
            const int whole = board->Count3BV(false);
            a = wxString::Format("%d", whole);
            const int used = board->endState == EndWon ? whole : board->Count3BV(true);
            if (used != 0) {
                a += wxString::Format(" (%.2f)", static_cast<double>(board->leftClicks + board->rightClicks) / used);
                b = wxString::Format("%.3f", used / (shownSeconds + shownMilliseconds / 1000.0));
            }
        }
        if (rightClickCount != 0) {
            SetText(rightEfficiencyText, wxString::Format("%d%%", rightUsefulCount * 100 / rightClickCount));
            SetText(leftEfficiencyText, wxString::Format("%d%%", leftUsefulCount * 100 / leftClickCount));
        }
        SetText(totalEfficiencyText, wxString::Format("%d%%", (leftUsefulCount + rightUsefulCount) * 100 /
                                                                  (leftClickCount + rightClickCount)));
    }
    SetText(boardText, a);
    SetText(rateText, b);
}

void GamePanel::AfterMove(int result)
{
    Board* board = currentBoard;
    if (board->GetState() != GameOver) {
        if (optGame == GameCross)
            SetCounters(board->rightClicks, board->leftClicks);
        else
            SetCounters(board->minesLeft, board->safeClosed);
        if (result != 0)
            board->CountHints();
        Flush();
        return;
    }
    if (optGame == GameCross)
        SetCounters(board->rightClicks, board->leftClicks);
    else if (board->endState == EndWon)
        SetCounters(0, 0);
    else
        SetCounters(board->minesLeft, board->safeClosed);
    ShowStats(true);
    Flush();
    if (optGame == GameNormal && !board->sameGame && helpUsed <= HelpClues)
        RecordGameResult(*board);
}

void GamePanel::ShowIdleFace()
{
    const Board* board = currentBoard;
    // The won, lost and paused faces stay until a new game or the resume.
    if (!board || board->GetState() == GameOver || paused)
        return;
    const bool help = board->GetState() == GameNotStarted ? optClues <= HelpClues : helpUsed <= HelpClues;
    const bool counts = optGame == GameNormal && !board->sameGame && !(optAutoMark && optAutoOpen) &&
                        board->levelId > LevelRandomLast &&
                        (board->levelId != LevelCustom || FindLayout(board->layoutNames, board->currentSize) != -1) && help;
    faceButton->SetFace(counts ? FaceIdle : FaceIdleNotCounted);
}

void GamePanel::TogglePause()
{
    Board* board = currentBoard;
    if (board->GetState() != GameRunning)
        return;
    if (!paused) {
        // The clock stands still while paused: nothing to show until resumed.
        timer.Stop();
        stopwatch->Pause();
        paused = true;
        faceButton->SetFace(FacePaused);
        board->DrawBlank();
        Flush();
    } else {
        paused = false;
        ShowIdleFace();
        board->Redraw();
        board->ShowHints();
        stopwatch->Resume();
        timer.Start(clockTickMs, wxTIMER_CONTINUOUS);
        Flush();
    }
}

void GamePanel::OnMouseDown(wxMouseEvent& event)
{
    if (paused)
        return;
    Board* board = currentBoard;
    const int button = event.LeftDown() || event.LeftDClick() ? 1 : 2;
    const int state = board->GetState();
    if (state == GameOver) {
        if (button == 2 && stopwatch->Time() > 249)
            board->NewGame(LevelNewGame);
        return;
    }
    if (state == GameRunning) {
        if (button == 1)
            leftClickCount++;
        else
            rightClickCount++;
    }
    if (!board->HitTest(event.GetX() - boardX, event.GetY() - headerHeight, &heldCell))
        return;
    heldButton = button;
    int result;
    if (button == 1) {
        // A large, dense layout that logic must finish can take a moment.
        std::optional<wxBusyCursor> busy;
        if (board->MakesSolvableLayout())
            busy.emplace();
        result = board->LeftClick(heldCell);
        leftUsefulCount += result;
    } else {
        result = board->RightClick(heldCell);
        rightUsefulCount += result;
    }
    AfterMove(result);
}

void GamePanel::OnHeaderPress(wxMouseEvent& event)
{
    // The press as the panel would have had it, at the same place.
    const wxWindow* part = static_cast<wxWindow*>(event.GetEventObject());
    wxMouseEvent press(event);
    press.SetPosition(part->GetPosition() + event.GetPosition());
    press.SetEventObject(this);
    OnMouseDown(press);
}

void GamePanel::OnMouseUp(wxMouseEvent& event)
{
    // The button is let go whatever the state; while paused the board is
    // hidden and left alone.
    if (!paused) {
        currentBoard->ReleasePress();
        Flush();
    }
    heldButton &= event.LeftUp() ? ~1 : ~2;
}

void GamePanel::OnMouseMove(wxMouseEvent& event)
{
    Board* board = currentBoard;
    if (!optTracking || heldButton == 0 || paused || board->GetState() != GameRunning)
        return;
    Cell* cell = nullptr;
    if (!board->HitTest(event.GetX() - boardX, event.GetY() - headerHeight, &cell) || cell == heldCell)
        return;
    board->ReleasePress();
    const int result = heldButton == 1 ? board->LeftClick(cell) : board->RightClick(cell);
    AfterMove(result);
    heldCell = cell;
}

void GamePanel::OnFaceClick(wxCommandEvent&)
{
    // A left click on the face chooses the current level again.
    wxCommandEvent command(wxEVT_MENU, currentBoard->levelId);
    command.SetEventObject(this);
    GetParent()->GetEventHandler()->ProcessEvent(command);
}

void GamePanel::OnFaceRightClick(wxCommandEvent&)
{
    Board* board = currentBoard;
    const int state = board->GetState();
    if (state == GameRunning)
        TogglePause();
    else if (state == GameOver)
        board->NewGame(LevelSameGame);
}
