#pragma once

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
