#include "screen_size.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

SmallerScreen::SmallerScreen(int width, int height)
{
    Display* dpy = XOpenDisplay(nullptr);
    display = dpy;
    if (!dpy)
        return;
    const int screen = DefaultScreen(dpy);
    const ::Window root = RootWindow(dpy, screen);
    oldWidth = DisplayWidth(dpy, screen);
    oldHeight = DisplayHeight(dpy, screen);
    oldWidthMm = DisplayWidthMM(dpy, screen);
    oldHeightMm = DisplayHeightMM(dpy, screen);
    XRRScreenResources* resources = XRRGetScreenResources(dpy, root);
    if (!resources)
        return;
    if (resources->ncrtc > 0) {
        crtc = resources->crtcs[0];
        if (XRRCrtcInfo* info = XRRGetCrtcInfo(dpy, resources, crtc)) {
            mode = info->mode;
            x = info->x;
            y = info->y;
            rotation = info->rotation;
            if (info->noutput > 0)
                output = info->outputs[0];
            XRRFreeCrtcInfo(info);
        }
        // The screen cannot be smaller than an output that shows it.
        XRRSetCrtcConfig(dpy, resources, crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
    }
    XRRFreeScreenResources(resources);
    XRRSetScreenSize(dpy, root, width, height, oldWidthMm * width / oldWidth, oldHeightMm * height / oldHeight);
    XSync(dpy, False);
    // The connection's own screen record keeps the old size: ask the server.
    XWindowAttributes now;
    done = XGetWindowAttributes(dpy, root, &now) && now.width == width && now.height == height;
}

SmallerScreen::~SmallerScreen()
{
    Display* dpy = static_cast<Display*>(display);
    if (!dpy)
        return;
    const ::Window root = DefaultRootWindow(dpy);
    XRRSetScreenSize(dpy, root, oldWidth, oldHeight, oldWidthMm, oldHeightMm);
    if (mode != 0) {
        if (XRRScreenResources* resources = XRRGetScreenResources(dpy, root)) {
            RROutput outputs[1] = {output};
            XRRSetCrtcConfig(dpy, resources, crtc, CurrentTime, x, y, mode, rotation, outputs, 1);
            XRRFreeScreenResources(resources);
        }
    }
    XSync(dpy, False);
    XCloseDisplay(dpy);
}

namespace {

const char* const announced[] = {"_NET_WORKAREA", "_NET_CURRENT_DESKTOP", "_NET_SUPPORTED",
                                 "_NET_SUPPORTING_WM_CHECK"};

void SetCardinals(Display* dpy, const char* property, const std::vector<long>& values)
{
    XChangeProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, property, False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
    XSync(dpy, False);
}

}  // namespace

AnnouncedWorkArea::AnnouncedWorkArea()
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return;
    display = dpy;
    const ::Window root = DefaultRootWindow(dpy);
    ::Window check = XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0);
    checkWindow = check;
    const Atom checkAtom = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    XChangeProperty(dpy, check, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check), 1);
    XChangeProperty(dpy, root, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check), 1);
    Atom supported[2] = {XInternAtom(dpy, "_NET_WORKAREA", False), XInternAtom(dpy, "_NET_CURRENT_DESKTOP", False)};
    XChangeProperty(dpy, root, XInternAtom(dpy, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(supported), 2);
    XSync(dpy, False);
}

AnnouncedWorkArea::~AnnouncedWorkArea()
{
    Display* dpy = static_cast<Display*>(display);
    if (!dpy)
        return;
    for (const char* property : announced)
        XDeleteProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, property, False));
    XDestroyWindow(dpy, checkWindow);
    XSync(dpy, False);
    XCloseDisplay(dpy);
}

void AnnouncedWorkArea::SetAreas(const std::vector<wxRect>& areas)
{
    std::vector<long> values;
    for (const wxRect& area : areas)
        values.insert(values.end(), {area.x, area.y, area.width, area.height});
    SetCardinals(static_cast<Display*>(display), "_NET_WORKAREA", values);
}

void AnnouncedWorkArea::ShowDesktop(int desktop)
{
    SetCardinals(static_cast<Display*>(display), "_NET_CURRENT_DESKTOP", {desktop});
}
