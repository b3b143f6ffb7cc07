/*
 * Turns display changes into wxDisplayChangedEvent for a target handler. The constructor connects
 * Notify to the default GDK screen's size and monitor signals. On an X11 display it also filters
 * property changes on the root window. It keeps a reference to the screen and the root window, the
 * signal ids and the root window's old event mask, and the destructor undoes each step. With no
 * default screen nothing is connected, and on other displays only the screen signals are. The
 * callbacks get the watch as user data, so it must live until the destructor disconnects them.
 */
#include "window/display_watch.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

#include <wx/event.h>

// The toolkit's callbacks, which may see the watch's insides.
struct DisplayWatchEvents {
    // "size-changed" and "monitors-changed" of the screen: RandR on X11.
    static void ScreenChanged(GdkScreen*, gpointer watch) { static_cast<DisplayWatch*>(watch)->Notify(); }

#ifdef GDK_WINDOWING_X11
    // Property changes of the root window: the window manager sets the work
    // area of each desktop, and which desktop shows.
    static GdkFilterReturn RootEvent(GdkXEvent* native, GdkEvent*, gpointer data)
    {
        const XEvent* event = static_cast<const XEvent*>(native);
        DisplayWatch* watch = static_cast<DisplayWatch*>(data);
        // Other events and properties are ignored. GDK_FILTER_CONTINUE lets GDK go on handling
        // every event either way.
        if (event->type == PropertyNotify &&
            (event->xproperty.atom == watch->workAreaAtom || event->xproperty.atom == watch->desktopAtom))
            watch->Notify();
        return GDK_FILTER_CONTINUE;
    }
#endif
};

DisplayWatch::DisplayWatch(wxEvtHandler* target_) : target(target_)
{
    GdkScreen* gdkScreen = gdk_screen_get_default();
    if (!gdkScreen)
        return;
    screen = g_object_ref(gdkScreen);
    sizeSignal = g_signal_connect(gdkScreen, "size-changed", G_CALLBACK(DisplayWatchEvents::ScreenChanged), this);
    monitorsSignal =
        g_signal_connect(gdkScreen, "monitors-changed", G_CALLBACK(DisplayWatchEvents::ScreenChanged), this);
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_screen_get_display(gdkScreen);
    if (!GDK_IS_X11_DISPLAY(display))
        return;
    workAreaAtom = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WORKAREA");
    desktopAtom = gdk_x11_get_xatom_by_name_for_display(display, "_NET_CURRENT_DESKTOP");
    GdkWindow* rootWindow = gdk_screen_get_root_window(gdkScreen);
    root = g_object_ref(rootWindow);
    // The old mask is kept so the destructor can restore it; adding to it keeps the events already
    // asked for.
    rootEvents = gdk_window_get_events(rootWindow);
    gdk_window_set_events(rootWindow, GdkEventMask(rootEvents | GDK_PROPERTY_CHANGE_MASK));
    gdk_window_add_filter(rootWindow, DisplayWatchEvents::RootEvent, this);
#endif
}

DisplayWatch::~DisplayWatch()
{
#ifdef GDK_WINDOWING_X11
    if (root) {
        GdkWindow* rootWindow = static_cast<GdkWindow*>(root);
        gdk_window_remove_filter(rootWindow, DisplayWatchEvents::RootEvent, this);
        gdk_window_set_events(rootWindow, GdkEventMask(rootEvents));
        g_object_unref(rootWindow);
    }
#endif
    if (screen) {
        g_signal_handler_disconnect(screen, sizeSignal);
        g_signal_handler_disconnect(screen, monitorsSignal);
        g_object_unref(screen);
    }
}

void DisplayWatch::Notify()
{
    // QueueEvent takes the new event and handles it later from the event loop, so no handler runs
    // inside the GDK callback.
    target->QueueEvent(new wxDisplayChangedEvent);
}
