#include "game_runner.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "engine/paths.h"
#include "window/app.h"
#include "window/game_panel.h"
#include "window/main_frame.h"
#include "gui_support.h"

GameRunner::GameRunner()
{
    harness = wxApp::GetInstance();
    app = new GameApp;
    // The toolkit keeps serving the harness's application object.
    wxApp::SetInstance(harness);
    started = app->OnInit();
    frame = dynamic_cast<MainFrame*>(app->GetTopWindow());
    PumpEvents();
}

GameRunner::~GameRunner()
{
    if (app && frame)
        Close();
    delete app;
    wxApp::SetInstance(harness);
}

void GameRunner::Close()
{
    if (!frame)
        return;
    // The program may have closed its window itself.
    if (wxTopLevelWindows.Find(frame) && !frame->IsBeingDeleted())
        frame->Close(true);
    for (int i = 0; i < 200 && wxTopLevelWindows.Find(frame); i++) {
        wxTheApp->ProcessIdle();
        PumpEvents(5);
    }
    frame = nullptr;
    app->OnExit();
}

void PumpEvents(int milliseconds)
{
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    do {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    } while (wxGetLocalTimeMillis() < end);
}

void ForgetStoredSettings()
{
    wxRemoveFile(wxString::FromUTF8(ConfigFilePath()));
    const wxString data = wxString::FromUTF8(UserDataDir());
    if (wxDirExists(data))
        wxFileName::Rmdir(data, wxPATH_RMDIR_RECURSIVE);
}

// Copies what a window shows. (The toolkit's screen device gives a stale
// picture once a window has gone; each window's own device is current.)
wxBitmap GrabWindow(wxWindow* window)
{
    const wxSize size = window->GetSize();
    wxBitmap shot(size.x, size.y, 24);
    wxMemoryDC mem(shot);
    wxWindowDC dc(window);
    mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    mem.SelectObject(wxNullBitmap);
    return shot;
}

// The main window as the player sees it: its menu bar, toolbar and panel
// put together where they lie on the screen.
wxImage GrabFrame(wxFrame* frame)
{
    const wxRect whole = frame->GetScreenRect();
    wxBitmap shot(whole.width, whole.height, 24);
    wxMemoryDC mem(shot);
    mem.SetBackground(*wxBLACK_BRUSH);
    mem.Clear();
    wxWindow* parts[] = {frame->GetMenuBar(), frame->GetToolBar(), TheGamePanel()};
    for (wxWindow* part : parts)
        mem.DrawBitmap(GrabWindow(part), part->GetScreenPosition() - whole.GetPosition());
    mem.SelectObject(wxNullBitmap);
    return shot.ConvertToImage();
}

int ClearPixelsBeside(wxWindow* dialog, wxWindow* control, int side)
{
    if (!dialog->IsShown()) {
        dialog->Show();
        PumpEvents(200);
    }
    const wxImage shot = GrabWindow(dialog).ConvertToImage();
    const wxRect r(control->GetScreenPosition() - dialog->GetScreenPosition(), control->GetSize());
    const int dx = side == wxLEFT ? -1 : side == wxRIGHT ? 1 : 0;
    const int dy = side == wxTOP ? -1 : side == wxBOTTOM ? 1 : 0;
    int x = dx < 0 ? r.x - 1 : dx > 0 ? r.GetRight() + 1 : r.x + r.width / 2;
    int y = dy < 0 ? r.y - 1 : dy > 0 ? r.GetBottom() + 1 : r.y + r.height / 2;
    const auto colour = [&](int px, int py) {
        return wxColour(shot.GetRed(px, py), shot.GetGreen(px, py), shot.GetBlue(px, py));
    };
    const wxColour plain = colour(x, y);
    int count = 0;
    for (; x >= 0 && y >= 0 && x < shot.GetWidth() && y < shot.GetHeight() && colour(x, y) == plain; x += dx, y += dy)
        count++;
    return count;
}

// Where to leave pictures for people to look at.
std::string PictureDir()
{
    const char* dir = std::getenv("ZANDREL_SCREENSHOT_DIR");
    return dir && *dir ? dir : TestHome();
}

