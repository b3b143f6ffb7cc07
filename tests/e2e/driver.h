#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/uiaction.h>

class wxFrame;

#include "board_view.h"
#include "program.h"
#include "x_screen.h"

// Plays the real program as a person would: finds its windows on the
// screen, reads its board from the screen's pixels, and clicks and types
// through the X server. Every wait is bounded.
class Driver {
public:
    Driver();
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    bool Ready() const { return screen.IsOpen(); }

    // Waits for a condition, handling events, for at most this long.
    bool WaitFor(const std::function<bool()>& done, int milliseconds);
    // The mapped top-level window with this name, if there is one.
    bool FindWindow(const std::string& name, XScreen::Window* found) const;
    // The first name starting so among the top-level windows, or "".
    std::string WindowNamed(const std::string& start) const;
    // The names of the top-level windows, for failure messages.
    std::string WindowList() const;
    bool WaitWindow(const std::string& name, XScreen::Window* found, int milliseconds = 20000);
    bool WaitGone(const std::string& name, int milliseconds = 10000);

    void Focus(const XScreen::Window& window) { screen.Focus(window.id); }
    void Key(int key, int modifiers = wxMOD_NONE);
    void Click(const wxPoint& at, int button = wxMOUSE_BTN_LEFT);

    // Finds the closed board of a view on the screen; its corner in "at".
    bool WaitBoard(const BoardView& view, wxPoint* at, int milliseconds = 10000);
    // Reads the board at a place on the screen.
    std::vector<int> Read(const BoardView& view, const wxPoint& at) const;

    // Leaves a picture of the whole screen as name.png in the picture
    // directory; returns its path.
    std::string SavePicture(const std::string& name) const;

    XScreen screen;
    wxUIActionSimulator sim;

private:
    wxFrame* anchor = nullptr;
};

// One game played to its end.
struct PlayedGame {
    bool won = false;
    bool lost = false;
    std::vector<int> seen;  // the board at the end
    long milliseconds = 0;  // from the first click to the end seen
    std::string failure;    // why it could not be played, with the board
    std::string window;     // the window that opened over the board
};

// Whether every safe cell of the board is open.
bool IsWon(const BoardView& view, const std::vector<int>& seen);

// Plays a new game of the board at "at" following the cells the numbers
// prove safe; to lose, opens a cell they prove holds a mine. Play stops
// when a window whose name starts with windowPrefix opens over the board.
PlayedGame PlayGame(Driver& driver, const BoardView& view, const wxPoint& at, bool lose,
                    const std::string& windowPrefix = "New Record");
