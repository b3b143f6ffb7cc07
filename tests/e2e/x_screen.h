#pragma once

#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>

// The X server as a window manager and a camera see it: the windows on the
// screen, their names and places, and the pixels that show. Independent of
// the toolkit's own connection.
class XScreen {
public:
    struct Window {
        unsigned long id = 0;
        std::string name;
        wxRect rect;
        bool popup = false;  // override-redirect: menus, tooltips
    };

    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool IsOpen() const { return display != nullptr; }
    wxSize Size() const;
    // The mapped windows at the top of the tree, bottom of the stack first.
    std::vector<Window> TopWindows() const;
    // What the screen shows in a rectangle (clipped to the screen).
    wxImage Grab(const wxRect& rect) const;
    wxImage GrabAll() const { return Grab(wxRect(wxPoint(0, 0), Size())); }
    // Raises a window and gives it the keyboard focus, as a window manager
    // does for the window the user picks.
    void Focus(unsigned long id) const;

private:
    void* display = nullptr;
};
