/*
 * Opens a separate Xlib connection and reads the screen as the X server sees it: the viewable
 * children of the root window, with their names, geometry and override-redirect flag, and the root
 * window's pixels converted to an RGB wxImage. The connection is kept as an opaque pointer and
 * cast back in each method through Dpy. The constructor installs a process-wide error handler that
 * swallows X errors. Size, TopWindows, Grab and Focus use the connection unchecked, so callers
 * check IsOpen first. TopWindows and Grab call XSync before asking, so the requests the program
 * has already sent are handled before the answer is read.
 */
#include "x_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display* Dpy(void* d)
{
    return static_cast<Display*>(d);
}

// Ignores the errors of windows that vanish while they are looked at.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

std::string WindowName(Display* dpy, ::Window w)
{
    // Tries _NET_WM_NAME as UTF8_STRING first, reading at most 1024 32-bit units; if that property
    // is absent or empty, it falls back to WM_NAME through XFetchName.
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (name.empty()) {
        char* plain = nullptr;
        if (XFetchName(dpy, w, &plain) && plain) {
            name = plain;
            XFree(plain);
        }
    }
    return name;
}

// Counts the zero bits below a channel mask's lowest set bit: 0x00ff00 gives 8, and 0 gives 0.
int Shift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return shift;
}

}  // namespace

XScreen::XScreen()
{
    display = XOpenDisplay(nullptr);
    if (display)
        XSetErrorHandler(IgnoreErrors);
}

XScreen::~XScreen()
{
    if (display)
        XCloseDisplay(Dpy(display));
}

wxSize XScreen::Size() const
{
    Display* dpy = Dpy(display);
    const int screen = DefaultScreen(dpy);
    return wxSize(DisplayWidth(dpy, screen), DisplayHeight(dpy, screen));
}

std::vector<XScreen::Window> XScreen::TopWindows() const
{
    std::vector<Window> out;
    Display* dpy = Dpy(display);
    XSync(dpy, False);
    ::Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
    unsigned int count = 0;
    // XQueryTree also writes the root back into root and lists children bottom of the stack first;
    // on failure the result is empty.
    if (!XQueryTree(dpy, root, &root, &parent, &children, &count))
        return out;
    for (unsigned int i = 0; i < count; i++) {
        XWindowAttributes attributes;
        // A window destroyed since the query makes this call fail, and the silent error handler
        // lets the loop skip it.
        if (!XGetWindowAttributes(dpy, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Window w;
        w.id = children[i];
        w.name = WindowName(dpy, children[i]);
        w.rect = wxRect(attributes.x, attributes.y, attributes.width, attributes.height);
        w.popup = attributes.override_redirect;
        out.push_back(w);
    }
    if (children)
        XFree(children);
    return out;
}

wxImage XScreen::Grab(const wxRect& wanted) const
{
    Display* dpy = Dpy(display);
    // Clipping to the screen turns a rectangle wholly off screen into an empty image instead of a
    // failing XGetImage.
    const wxRect rect = wanted.Intersect(wxRect(wxPoint(0, 0), Size()));
    if (rect.IsEmpty())
        return wxImage();
    XSync(dpy, False);
    XImage* shot = XGetImage(dpy, DefaultRootWindow(dpy), rect.x, rect.y, rect.width, rect.height, AllPlanes,
                             ZPixmap);
    if (!shot)
        return wxImage();
    wxImage image(rect.width, rect.height, false);
    unsigned char* out = image.GetData();
    // Each channel is masked and shifted down to bit 0; with a red_mask of 0xff0000 the shift is
    // 16.
    const int rs = Shift(shot->red_mask), gs = Shift(shot->green_mask), bs = Shift(shot->blue_mask);
    for (int y = 0; y < rect.height; y++) {
        for (int x = 0; x < rect.width; x++) {
            const unsigned long p = XGetPixel(shot, x, y);
            *out++ = static_cast<unsigned char>((p & shot->red_mask) >> rs);
            *out++ = static_cast<unsigned char>((p & shot->green_mask) >> gs);
            *out++ = static_cast<unsigned char>((p & shot->blue_mask) >> bs);
        }
    }
    XDestroyImage(shot);
    return image;
}

void XScreen::Focus(unsigned long id) const
{
    Display* dpy = Dpy(display);
    XRaiseWindow(dpy, id);
    // RevertToPointerRoot decides where focus goes if the window later becomes unviewable; XSync
    // makes the change take effect before the caller goes on.
    XSetInputFocus(dpy, id, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
}
