#pragma once

#include <string>

#include <wx/bitmap.h>
#include <wx/image.h>

class wxFrame;
class wxWindow;

class GameApp;
class MainFrame;
class wxAppConsole;

// Runs the program's real start-up in this process, beside the test
// harness's own application object, and its shut-down when closed.
class GameRunner {
public:
    GameRunner();
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    // Closes the main window unless it is closing already, waits until it is
    // gone and runs the shut-down.
    void Close();

    MainFrame* frame = nullptr;
    bool started = false;

private:
    GameApp* app = nullptr;
    wxAppConsole* harness = nullptr;
};

// Handles pending events for about this many milliseconds.
void PumpEvents(int milliseconds = 50);
// Removes the configuration file and the data directory of the test home.
void ForgetStoredSettings();

// Copies what a window shows. (The toolkit's screen device gives a stale
// picture once a window has gone; each window's own device is current.)
wxBitmap GrabWindow(wxWindow* window);
// The main window as the player sees it: its menu bar, toolbar and panel
// put together where they lie on the screen.
wxImage GrabFrame(wxFrame* frame);
// The plain pixels beyond one side of a control (wxTOP, wxBOTTOM, wxLEFT or
// wxRIGHT) up to the next thing drawn, such as the edge of its frame,
// counted through the middle of that side. The dialog is shown and grabbed.
int ClearPixelsBeside(wxWindow* dialog, wxWindow* control, int side);
// Where to leave pictures for people to look at: $ZANDREL_SCREENSHOT_DIR,
// or the test home.
std::string PictureDir();
