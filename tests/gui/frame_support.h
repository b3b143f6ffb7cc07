#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "game_runner.h"
#include "gui_support.h"

class GamePanel;
class MainFrame;
struct Cell;

// The real program with its default settings and the Beginner squares
// board; the random source is seeded for every test.
class FrameCommandsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends a menu or tool command, as choosing the item does.
    void Send(int id);
    // Sends a key press to the frame; true when the frame passed it on.
    bool PressKey(int key, int modifiers);

    std::unique_ptr<GameRunner> game;
    MainFrame* frame = nullptr;
    GamePanel* panel = nullptr;
};

// Clicks a cell in the middle of the board to start a game (a new one when
// the first click would end it at once).
void StartGame();
// Opens a mine.
void LoseGame();
// Cells of the current board that are open.
int OpenCount();
// Entries of a cell's neighbour list, the cell included.
int NeighbourCount(const Cell& cell);
// A closed cell without a mine, or null.
Cell* ClosedSafeCell();

bool SameImage(const wxImage& a, const wxImage& b);
// Whether a cell's tile looks the same in two pictures of the board bitmap.
bool SameCellPicture(const wxImage& a, const wxImage& b, const Cell& cell);
// Whether drawing every cell afresh, or every cell blank, would change
// nothing in the panel's board bitmap.
bool BoardBitmapShowsCells();
bool BoardBitmapIsBlank();

// What a window shows, read from the screen.
wxImage GrabClient(wxWindow* window);
// The desktop's work area.
wxRect ScreenArea();

// Bits per pixel in a BMP file's header; -1 when unreadable.
int BmpBitsPerPixel(const std::string& path);
// Makes an empty file.
void Touch(const std::string& path);

// Handles events until the condition holds or about this many milliseconds
// have passed; whether it holds.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 2000);
// Where a tool of the toolbar lies on the screen; empty when not found.
wxRect ToolScreenRect(int id);

// The toolkit's about box: its texts, read from it, and then closed.
struct AboutBoxTexts {
    bool found = false;
    std::string name, version, description, authors, webSite, webSiteLabel;
    bool hasLicence = false;
    bool hasCredits = false;
};
AboutBoxTexts TakeAboutBox();
// How many about boxes are shown.
int OpenAboutBoxes();

// Changes a dialog's controls as the player would, then closes it.
template <class Dialog>
class ChangeAndAnswer : public wxExpectDismissableModal<Dialog> {
public:
    ChangeAndAnswer(int answer, std::function<void(Dialog*)> change)
        : wxExpectDismissableModal<Dialog>(answer), change_(std::move(change))
    {
    }

protected:
    int OnInvoked(Dialog* dlg) const override
    {
        change_(dlg);
        return wxExpectDismissableModal<Dialog>::OnInvoked(dlg);
    }

private:
    std::function<void(Dialog*)> change_;
};
