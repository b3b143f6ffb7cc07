#pragma once

class wxEvtHandler;

// Sends a window wxEVT_DISPLAY_CHANGED when the system says the displays
// changed and the toolkit does not pass it on: a screen added, removed or
// resized, or the desktop's work area changed (a panel appearing or
// growing). Nothing runs until the system sends such an event; one change
// may send several.
class DisplayWatch {
public:
    explicit DisplayWatch(wxEvtHandler* target);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    // Queues the event for the target.
    void Notify();

private:
    wxEvtHandler* target;
    // The toolkit's screen and root window, and what was connected to them.
    void* screen = nullptr;
    unsigned long sizeSignal = 0;
    unsigned long monitorsSignal = 0;
    void* root = nullptr;
    int rootEvents = 0;
    // The root window's properties that hold the work area.
    unsigned long workAreaAtom = 0;
    unsigned long desktopAtom = 0;

    friend struct DisplayWatchEvents;
};
