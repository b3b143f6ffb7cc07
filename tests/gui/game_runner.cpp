#include "game_runner.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "engine/paths.h"
#include "window/app.h"
#include "window/main_frame.h"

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
