#pragma once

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
