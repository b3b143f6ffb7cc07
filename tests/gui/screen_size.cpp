/*
 * Reshapes the X display around a test for the life of an object: each class opens its own Xlib
 * connection in the constructor and undoes its changes in the destructor. SmallerScreen records
 * the screen size and the first CRTC's configuration, switches that CRTC off, resizes the screen
 * through RandR and then restores both. AnnouncedWorkArea writes the EWMH root properties that a
 * window manager would publish, and deletes them afterwards. FramingWindowManager takes
 * substructure redirect on the root with one connection and runs its event loop on its own thread.
 * The test thread uses a second connection for work areas and frame lookups, and a pipe wakes the
 * loop so it can stop.
 */
#include "screen_size.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

// When the display cannot be opened, display stays null and done stays false, so the destructor
// does nothing.
SmallerScreen::SmallerScreen(int width, int height)
{
    Display* dpy = XOpenDisplay(nullptr);
    display = dpy;
    if (!dpy)
        return;
    const int screen = DefaultScreen(dpy);
    const ::Window root = RootWindow(dpy, screen);
    // The old pixel and millimetre sizes are kept for the destructor, which puts them back.
    oldWidth = DisplayWidth(dpy, screen);
    oldHeight = DisplayHeight(dpy, screen);
    oldWidthMm = DisplayWidthMM(dpy, screen);
    oldHeightMm = DisplayHeightMM(dpy, screen);
    // Without resources the constructor returns before resizing and done stays false, but the
    // connection stays open for the destructor.
    XRRScreenResources* resources = XRRGetScreenResources(dpy, root);
    if (!resources)
        return;
    if (resources->ncrtc > 0) {
        // Only the first CRTC is recorded and switched off. If its info cannot be read, mode stays
        // 0, which tells the destructor to leave the CRTC alone.
        crtc = resources->crtcs[0];
        if (XRRCrtcInfo* info = XRRGetCrtcInfo(dpy, resources, crtc)) {
            mode = info->mode;
            x = info->x;
            y = info->y;
            rotation = info->rotation;
            // If the CRTC drives no output, output stays 0.
            if (info->noutput > 0)
                output = info->outputs[0];
            XRRFreeCrtcInfo(info);
        }
        // The screen cannot be smaller than an output that shows it.
        XRRSetCrtcConfig(dpy, resources, crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
    }
    XRRFreeScreenResources(resources);
    // The physical size is scaled in proportion, which keeps pixels per millimetre. For example,
    // 1920 px over 508 mm resized to 960 px gives 508*960/1920 = 254 mm; integer division
    // truncates.
    XRRSetScreenSize(dpy, root, width, height, oldWidthMm * width / oldWidth, oldHeightMm * height / oldHeight);
    // The sync makes the resize reach the server before the root's size is read back.
    XSync(dpy, False);
    // The connection's own screen record keeps the old size: ask the server.
    XWindowAttributes now;
    // done is true only when the root's width and height both match the request. A server that
    // refuses or clamps the size leaves it false.
    done = XGetWindowAttributes(dpy, root, &now) && now.width == width && now.height == height;
}

SmallerScreen::~SmallerScreen()
{
    // A null display means XOpenDisplay failed in the constructor.
    Display* dpy = static_cast<Display*>(display);
    if (!dpy)
        return;
    const ::Window root = DefaultRootWindow(dpy);
    // The size is restored first, so the screen is large enough to hold the CRTC's old mode at its
    // old position.
    XRRSetScreenSize(dpy, root, oldWidth, oldHeight, oldWidthMm, oldHeightMm);
    // When mode is 0, no CRTC configuration was read, so there is nothing to re-enable.
    if (mode != 0) {
        if (XRRScreenResources* resources = XRRGetScreenResources(dpy, root)) {
            RROutput outputs[1] = {output};
            XRRSetCrtcConfig(dpy, resources, crtc, CurrentTime, x, y, mode, rotation, outputs, 1);
            XRRFreeScreenResources(resources);
        }
    }
    // The sync makes the restore finish before the destructor returns, so code that runs next sees
    // the old screen.
    XSync(dpy, False);
    XCloseDisplay(dpy);
}

namespace {

// These are the root properties the AnnouncedWorkArea destructor deletes: everything its
// constructor and setters can write.
const char* const announced[] = {"_NET_WORKAREA", "_NET_CURRENT_DESKTOP", "_NET_SUPPORTED",
                                 "_NET_SUPPORTING_WM_CHECK"};

// Replaces the root property with a 32-bit CARDINAL array. Xlib takes format-32 data as an array
// of long, hence the vector<long>. An empty vector writes a property with no elements. The sync
// lets another connection read the new value right away.
void SetCardinals(Display* dpy, const char* property, const std::vector<long>& values)
{
    XChangeProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, property, False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
    XSync(dpy, False);
}

}  // namespace

// On failure, display stays null, so Done reports false and the destructor does nothing.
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
    // Only the work area and the current desktop are listed as supported.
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
    // Each area is flattened to x, y, width, height. Two areas give eight values, and desktop n's
    // area is the nth group of four.
    std::vector<long> values;
    for (const wxRect& area : areas)
        values.insert(values.end(), {area.x, area.y, area.width, area.height});
    SetCardinals(static_cast<Display*>(display), "_NET_WORKAREA", values);
}

void AnnouncedWorkArea::ShowDesktop(int desktop)
{
    // A single CARDINAL: the index of the desktop shown.
    SetCardinals(static_cast<Display*>(display), "_NET_CURRENT_DESKTOP", {desktop});
}

namespace {

Atom AtomOf(Display* dpy, const char* name)
{
    return XInternAtom(dpy, name, False);
}

// The WM_STATE property is typed with its own atom and holds the state followed by an icon window
// of None.
void SetWmState(Display* dpy, ::Window window, long state)
{
    const long data[2] = {state, None};
    const Atom wmState = AtomOf(dpy, "WM_STATE");
    XChangeProperty(dpy, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(data),
                    2);
}

}  // namespace

FramingWindowManager::FramingWindowManager(int left_, int right_, int top_, int bottom_)
    : left(left_), right(right_), top(top_), bottom(bottom_)
{
    // There are two connections: dpy belongs to the manager thread once it starts, and ctl serves
    // SetWorkArea and FrameOf on the test thread, so the two threads never share a connection.
    Display* dpy = XOpenDisplay(nullptr);
    Display* ctl = XOpenDisplay(nullptr);
    display = dpy;
    control = ctl;
    // On any failure here, running stays false, so Done reports false and the destructor finds no
    // thread to join.
    if (!dpy || !ctl || pipe(wake) != 0)
        return;
    const ::Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(dpy, False);
    // Only one client may redirect the root's children: another manager
    // keeps them.
    XWindowAttributes attributes;
    // The mask is read back after the sync and shows whether this connection actually holds
    // redirect. If it does not, the constructor returns with running still false.
    if (!XGetWindowAttributes(dpy, root, &attributes) || !(attributes.your_event_mask & SubstructureRedirectMask))
        return;
    checkWindow = XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom checkAtom = AtomOf(dpy, "_NET_SUPPORTING_WM_CHECK");
    // This is the same check-window pairing as in AnnouncedWorkArea; _NET_FRAME_EXTENTS is listed
    // as supported as well.
    for (::Window on : {checkWindow, root})
        XChangeProperty(dpy, on, checkAtom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&checkWindow), 1);
    Atom supported[2] = {AtomOf(dpy, "_NET_WORKAREA"), AtomOf(dpy, "_NET_FRAME_EXTENTS")};
    XChangeProperty(dpy, root, AtomOf(dpy, "_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(supported), 2);
    XSync(dpy, False);
    // running is set before the thread starts, so Run enters its loop; from here Done reports
    // true.
    running = true;
    // The first work area is the whole screen, written through the control connection.
    SetWorkArea(wxRect(0, 0, DisplayWidth(dpy, DefaultScreen(dpy)), DisplayHeight(dpy, DefaultScreen(dpy))));
    // Windows already shown are framed too.
    ::Window rootReturn, parent;
    ::Window* children = nullptr;
    unsigned count = 0;
    // Only viewable children of the root are framed. Override-redirect windows and the check
    // window are left alone.
    if (XQueryTree(dpy, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; i++) {
            XWindowAttributes a;
            if (children[i] != checkWindow && XGetWindowAttributes(dpy, children[i], &a) && !a.override_redirect &&
                a.map_state == IsViewable)
                Manage(children[i]);
        }
        XFree(children);
    }
    XSync(dpy, False);
    // The thread starts last. From now until the destructor joins it, only this thread touches dpy
    // and clients.
    thread = std::thread(&FramingWindowManager::Run, this);
}

FramingWindowManager::~FramingWindowManager()
{
    // Clearing running alone would not stop Run, since poll waits with no timeout; the byte
    // written to the pipe wakes it. The join comes before dpy and clients are touched.
    if (thread.joinable()) {
        running = false;
        const char stop = 0;
        if (write(wake[1], &stop, 1) != 1)
            perror("write");
        thread.join();
    }
    Display* dpy = static_cast<Display*>(display);
    if (dpy) {
        const ::Window root = DefaultRootWindow(dpy);
        // Every window back on the root where its frame showed it, shown.
        for (const auto& [window, client] : clients) {
            XWindowAttributes frame;
            if (XGetWindowAttributes(dpy, client.frame, &frame)) {
                XReparentWindow(dpy, window, root, frame.x + left, frame.y + top);
                XMapWindow(dpy, window);
            }
            XDestroyWindow(dpy, client.frame);
        }
        for (const char* property : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_WORKAREA"})
            XDeleteProperty(dpy, root, AtomOf(dpy, property));
        if (checkWindow)
            XDestroyWindow(dpy, checkWindow);
        XSync(dpy, False);
        XCloseDisplay(dpy);
    }
    if (control)
        XCloseDisplay(static_cast<Display*>(control));
    // A descriptor of -1 means the pipe was never opened.
    for (int fd : wake)
        if (fd >= 0)
            close(fd);
}

// Uses the control connection, so the test thread can call it while the manager thread runs. It
// does nothing when control failed to open.
void FramingWindowManager::SetWorkArea(const wxRect& area)
{
    Display* ctl = static_cast<Display*>(control);
    if (!ctl)
        return;
    SetCardinals(ctl, "_NET_WORKAREA", {area.x, area.y, area.width, area.height});
}

// The borders are atomic because the manager thread reads them in Manage and Handle. Frames that
// already exist are laid out with the new values only at their next ConfigureRequest.
void FramingWindowManager::SetBorders(int left_, int right_, int top_, int bottom_)
{
    left = left_;
    right = right_;
    top = top_;
    bottom = bottom_;
}

// Treats each child of the root as a frame and searches that frame's children by WM_NAME. The
// first match gives the frame's geometry in root coordinates, and the search stops once found is
// no longer empty. An empty rect means no match.
wxRect FramingWindowManager::FrameOf(const std::string& name) const
{
    Display* ctl = static_cast<Display*>(control);
    if (!ctl)
        return wxRect();
    wxRect found;
    ::Window rootReturn, parent;
    ::Window* frames = nullptr;
    unsigned count = 0;
    if (!XQueryTree(ctl, DefaultRootWindow(ctl), &rootReturn, &parent, &frames, &count))
        return found;
    for (unsigned i = 0; i < count && found.IsEmpty(); i++) {
        ::Window* inside = nullptr;
        unsigned n = 0;
        if (!XQueryTree(ctl, frames[i], &rootReturn, &parent, &inside, &n))
            continue;
        for (unsigned k = 0; k < n; k++) {
            char* title = nullptr;
            // XFetchName allocates the title, which is freed after every successful fetch.
            if (XFetchName(ctl, inside[k], &title) && title) {
                XWindowAttributes a;
                if (name == title && XGetWindowAttributes(ctl, frames[i], &a))
                    found = wxRect(a.x, a.y, a.width, a.height);
                XFree(title);
            }
        }
        if (inside)
            XFree(inside);
    }
    XFree(frames);
    return found;
}

void FramingWindowManager::Manage(unsigned long window)
{
    Display* dpy = static_cast<Display*>(display);
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, window, &a))
        return;
    // The frame takes the window's position and adds the borders to its size. For example, a
    // 200x100 window with borders 4,4,20,4 gets a 208x124 frame, with the window placed at (4,20)
    // inside it.
    const ::Window frame = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), a.x, a.y, a.width + left + right,
                                               a.height + top + bottom, 0, 0, 0x404040);
    // Through the frame's redirect, the client's later MapRequest and ConfigureRequest reach this
    // manager, and its UnmapNotify arrives with the frame as event.
    XSelectInput(dpy, frame, SubstructureRedirectMask | SubstructureNotifyMask);
    // The save set makes the server put the window back on the root and map it if this connection
    // closes.
    XAddToSaveSet(dpy, window);
    // The client is recorded before reparenting, so events about the window already find its
    // frame.
    clients[window].frame = frame;
    // Reparenting a shown window unmaps it, told to the root, not the frame.
    XReparentWindow(dpy, window, frame, left, top);
    // The order is left, right, top, bottom, as _NET_FRAME_EXTENTS requires.
    const long extents[4] = {left.load(), right.load(), top.load(), bottom.load()};
    XChangeProperty(dpy, window, AtomOf(dpy, "_NET_FRAME_EXTENTS"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(extents), 4);
    XMapWindow(dpy, window);
    XMapWindow(dpy, frame);
    SetWmState(dpy, window, NormalState);
}

// Drains every event Xlib already holds before blocking, since poll sees only unread socket data.
// The flush sends the replies. poll waits on the connection and the wake pipe with no timeout.
void FramingWindowManager::Run()
{
    Display* dpy = static_cast<Display*>(display);
    pollfd waits[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {wake[0], POLLIN, 0}};
    while (running) {
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
            Handle(&event);
        }
        XFlush(dpy);
        poll(waits, 2, -1);
    }
}

void FramingWindowManager::Handle(void* native)
{
    Display* dpy = static_cast<Display*>(display);
    const XEvent& event = *static_cast<XEvent*>(native);
    switch (event.type) {
    case MapRequest: {
        const ::Window window = event.xmaprequest.window;
        // An unknown window gets framed; a known one was minimized and is shown again with its
        // frame.
        auto known = clients.find(window);
        if (known == clients.end()) {
            Manage(window);
        } else {
            // A minimized window shows again.
            XMapWindow(dpy, window);
            XMapWindow(dpy, known->second.frame);
            SetWmState(dpy, window, NormalState);
        }
        break;
    }
    case ConfigureRequest: {
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        auto known = clients.find(request.window);
        // With redirect in place, nothing else carries out the request, so an unframed window is
        // configured exactly as it asked.
        if (known == clients.end()) {
            XWindowChanges changes{request.x, request.y, request.width, request.height, request.border_width,
                                   request.above, request.detail};
            XConfigureWindow(dpy, request.window, request.value_mask, &changes);
            break;
        }
        // The window asks where its frame goes, and for its own size.
        XWindowAttributes frame, inner;
        if (!XGetWindowAttributes(dpy, known->second.frame, &frame) ||
            !XGetWindowAttributes(dpy, request.window, &inner))
            break;
        // Fields missing from value_mask keep their current values: the frame's position and the
        // window's size. For example, asking only for width 300 with the frame at (10,20), height
        // 100 and borders 4,4,20,4 gives a frame at (10,20) of 308x124 and the window at (4,20) of
        // 300x100.
        const int x = request.value_mask & CWX ? request.x : frame.x;
        const int y = request.value_mask & CWY ? request.y : frame.y;
        const int width = request.value_mask & CWWidth ? request.width : inner.width;
        const int height = request.value_mask & CWHeight ? request.height : inner.height;
        XMoveResizeWindow(dpy, known->second.frame, x, y, width + left + right, height + top + bottom);
        XMoveResizeWindow(dpy, request.window, left, top, width, height);
        // Where the window now lies on the screen, as the protocol asks.
        XEvent notify{};
        notify.xconfigure.type = ConfigureNotify;
        notify.xconfigure.event = request.window;
        notify.xconfigure.window = request.window;
        notify.xconfigure.x = x + left;
        notify.xconfigure.y = y + top;
        notify.xconfigure.width = width;
        notify.xconfigure.height = height;
        XSendEvent(dpy, request.window, False, StructureNotifyMask, &notify);
        break;
    }
    case ClientMessage: {
        const XClientMessageEvent& message = event.xclient;
        auto known = clients.find(message.window);
        // Only iconify requests from managed windows are acted on; every other client message is
        // ignored.
        if (known != clients.end() && message.message_type == AtomOf(dpy, "WM_CHANGE_STATE") &&
            message.data.l[0] == IconicState) {
            // Unmapping the window causes an UnmapNotify through its frame. Without this count,
            // that event would be taken as the window withdrawing itself and it would be unframed.
            known->second.unmapsToIgnore++;
            XUnmapWindow(dpy, message.window);
            XUnmapWindow(dpy, known->second.frame);
            SetWmState(dpy, message.window, IconicState);
        }
        break;
    }
    case UnmapNotify: {
        auto known = clients.find(event.xunmap.window);
        // Only unmaps reported through the client's own frame count. The root's notice from
        // reparenting in Manage is skipped.
        if (known == clients.end() || event.xunmap.event != known->second.frame)
            break;
        if (known->second.unmapsToIgnore > 0) {
            known->second.unmapsToIgnore--;
            break;
        }
        // The window hid itself: it leaves its frame.
        XWindowAttributes frame;
        // The window goes back where it showed and leaves the save set. Its frame is destroyed and
        // its entry erased, so a later MapRequest frames it anew.
        if (XGetWindowAttributes(dpy, known->second.frame, &frame))
            XReparentWindow(dpy, event.xunmap.window, DefaultRootWindow(dpy), frame.x + left, frame.y + top);
        XRemoveFromSaveSet(dpy, event.xunmap.window);
        XDestroyWindow(dpy, known->second.frame);
        SetWmState(dpy, event.xunmap.window, WithdrawnState);
        clients.erase(known);
        break;
    }
    case DestroyNotify: {
        // A destroyed client's frame is destroyed with it and its entry dropped.
        auto known = clients.find(event.xdestroywindow.window);
        if (known != clients.end()) {
            XDestroyWindow(dpy, known->second.frame);
            clients.erase(known);
        }
        break;
    }
    default:
        break;
    }
}
