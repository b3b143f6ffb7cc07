#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <wx/gdicmn.h>

// The X screen made smaller for the life of the object, through RandR: its
// output is switched off and the screen resized; the old size and output
// come back afterwards.
class SmallerScreen {
public:
    SmallerScreen(int width, int height);
    ~SmallerScreen();
    SmallerScreen(const SmallerScreen&) = delete;
    SmallerScreen& operator=(const SmallerScreen&) = delete;

    // Whether the server took the new size.
    bool Done() const { return done; }

private:
    void* display = nullptr;
    bool done = false;
    int oldWidth = 0, oldHeight = 0, oldWidthMm = 0, oldHeightMm = 0;
    unsigned long crtc = 0, mode = 0, output = 0;
    int x = 0, y = 0;
    unsigned short rotation = 0;
};

// The desktop's work area on the X screen as a window manager announces it,
// for the life of the object: a check window naming the manager and
// _NET_SUPPORTED listing _NET_WORKAREA on the root window. The work areas
// and the desktop shown are set one property at a time; all of it is
// taken away afterwards.
class AnnouncedWorkArea {
public:
    AnnouncedWorkArea();
    ~AnnouncedWorkArea();
    AnnouncedWorkArea(const AnnouncedWorkArea&) = delete;
    AnnouncedWorkArea& operator=(const AnnouncedWorkArea&) = delete;

    // Sets _NET_WORKAREA: each desktop's work area.
    void SetAreas(const std::vector<wxRect>& areas);
    // Sets _NET_CURRENT_DESKTOP.
    void ShowDesktop(int desktop);

    bool Done() const { return display != nullptr; }

private:
    void* display = nullptr;
    unsigned long checkWindow = 0;
};

// A small window manager for the life of the object, on its own connection
// and thread: it puts each top-level window that maps into a frame with
// the given border widths (a title bar is the top one), tells the window
// of them through _NET_FRAME_EXTENTS, minimizes a window that asks for it
// (WM_CHANGE_STATE) and maps it again when it asks, and announces the
// desktop's work area. Windows are handed back to the root afterwards.
class FramingWindowManager {
public:
    FramingWindowManager(int left, int right, int top, int bottom);
    ~FramingWindowManager();
    FramingWindowManager(const FramingWindowManager&) = delete;
    FramingWindowManager& operator=(const FramingWindowManager&) = delete;

    // Whether it took the screen: no other manager was running.
    bool Done() const { return running; }
    // Sets _NET_WORKAREA for one desktop.
    void SetWorkArea(const wxRect& area);
    // The borders of the windows framed from now on.
    void SetBorders(int left, int right, int top, int bottom);
    // Where the frame of the managed window of this name lies on the
    // screen, title bar and borders included; empty when there is none.
    wxRect FrameOf(const std::string& name) const;

private:
    struct Client {
        unsigned long frame = 0;
        int unmapsToIgnore = 0;
    };
    void Run();
    void Manage(unsigned long window);
    void Handle(void* event);

    void* display = nullptr;   // the manager thread's connection
    void* control = nullptr;   // the test thread's connection
    std::atomic<int> left, right, top, bottom;
    unsigned long checkWindow = 0;
    std::map<unsigned long, Client> clients;
    int wake[2] = {-1, -1};
    std::atomic<bool> running{false};
    std::thread thread;
};
