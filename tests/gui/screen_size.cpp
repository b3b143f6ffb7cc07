#include "screen_size.h"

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
