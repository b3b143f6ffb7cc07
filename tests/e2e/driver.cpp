/*
 * Drives the running game from a test. It sends key presses and clicks through a simulator, and it
 * polls the screen while letting the application's event loop run. It plays a whole game by
 * reading the board with a BoardView and choosing moves with Deduce. Every wait goes through
 * WaitFor, which polls a condition against a deadline, so each click is followed by reads until
 * the board has settled. PlayGame reports a failure as a reason plus the board as text, and it
 * treats a window whose name starts with a given prefix as the end of the game.
 */
#include "driver.h"

#include <cstdlib>
#include <sstream>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "gui_support.h"
#include "mine_solver.h"

Driver::Driver()
{
    // The simulator scales points by the display scale of the application's
    // top window; the driver shows none of its own, so it keeps a hidden one.
    anchor = new wxFrame(nullptr, wxID_ANY, "driver", wxPoint(-100, -100), wxSize(20, 20));
    anchor->Show();
    wxTheApp->SetTopWindow(anchor);
}

Driver::~Driver()
{
    anchor->Destroy();
    // Yield runs the pending events, so the frame's destruction is handled before the driver goes
    // away.
    wxTheApp->Yield(true);
}

bool Driver::WaitFor(const std::function<bool()>& done, int milliseconds)
{
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    while (true) {
        // The condition is tested before the deadline, so it gets at least one try even with zero
        // milliseconds; between tries the event loop runs and the thread sleeps 15 ms.
        if (done())
            return true;
        if (wxGetLocalTimeMillis() >= end)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(15);
    }
}

bool Driver::FindWindow(const std::string& name, XScreen::Window* found) const
{
    // Skips popups and takes the first window whose name matches exactly.
    for (const XScreen::Window& w : screen.TopWindows())
        if (w.name == name && !w.popup) {
            *found = w;
            return true;
        }
    return false;
}

std::string Driver::WindowNamed(const std::string& start) const
{
    // Matches names by prefix; PlayGame reads an empty result as "no such window".
    for (const XScreen::Window& w : screen.TopWindows())
        if (!w.popup && w.name.compare(0, start.size(), start) == 0)
            return w.name;
    return "";
}

std::string Driver::WindowList() const
{
    std::ostringstream out;
    for (const XScreen::Window& w : screen.TopWindows())
        out << "'" << w.name << "' " << w.rect.x << "," << w.rect.y << " " << w.rect.width << "x" << w.rect.height
            << (w.popup ? " popup" : "") << "; ";
    return out.str();
}

bool Driver::WaitWindow(const std::string& name, XScreen::Window* found, int milliseconds)
{
    return WaitFor([&] { return FindWindow(name, found); }, milliseconds);
}

bool Driver::WaitGone(const std::string& name, int milliseconds)
{
    XScreen::Window w;
    // Succeeds on the first poll in which no window other than a popup has the name.
    return WaitFor([&] { return !FindWindow(name, &w); }, milliseconds);
}

void Driver::Key(int key, int modifiers)
{
    // The pause after the event loop runs gives the application time to act on the key before the
    // next step.
    sim.Char(key, modifiers);
    wxTheApp->Yield(true);
    wxMilliSleep(30);
}

void Driver::Click(const wxPoint& at, int button)
{
    // The pointer moves and the event loop runs before the button is pressed, so the application
    // sees the position first.
    sim.MouseMove(at);
    wxTheApp->Yield(true);
    sim.MouseClick(button);
    wxTheApp->Yield(true);
}

bool Driver::WaitBoard(const BoardView& view, wxPoint* at, int milliseconds)
{
    // Grabs the whole screen on every poll.
    return WaitFor([&] { return view.Find(screen.GrabAll(), at); }, milliseconds);
}

std::vector<int> Driver::Read(const BoardView& view, const wxPoint& at) const
{
    const wxImage& closed = view.ClosedPicture();
    // Only the board's rectangle is grabbed, so in the shot the board lies at the origin.
    const wxImage shot = screen.Grab(wxRect(at, closed.GetSize()));
    return view.Read(shot, wxPoint(0, 0));
}

std::string Driver::SavePicture(const std::string& name) const
{
    const char* dir = std::getenv("ZANDREL_SCREENSHOT_DIR");
    // Uses ZANDREL_SCREENSHOT_DIR when it is set and not empty, and otherwise TestHome.
    const std::string path = (dir && *dir ? std::string(dir) : TestHome()) + "/" + name + ".png";
    screen.GrabAll().SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return path;
}

namespace {

int CountSeen(const std::vector<int>& seen, int what)
{
    int n = 0;
    for (int v : seen)
        n += v == what;
    return n;
}

// Every cell shows a known picture, and no empty cell has a closed cell
// around it: a pressed cell, which looks empty, has been released.
bool Settled(const BoardView& view, const std::vector<int>& seen)
{
    if (CountSeen(seen, SeenUnknown) > 0)
        return false;
    // Opening a 0 opens its neighbours, so a 0 next to a closed cell is a pressed cell that has
    // not been released yet.
    for (int i = 0; i < view.CellCount(); i++)
        if (seen[i] == 0)
            for (int j : view.Neighbours()[i])
                if (seen[j] == SeenClosed)
                    return false;
    return true;
}

}  // namespace

bool IsWon(const BoardView& view, const std::vector<int>& seen)
{
    int opened = 0;
    for (int v : seen)
        opened += IsOpen(v);
    // Won when exactly the safe cells are open and every cell was recognised; for example, 9 by 9
    // with 10 mines needs 71 open cells.
    return opened == view.CellCount() - view.Size().mines && CountSeen(seen, SeenUnknown) == 0;
}

PlayedGame PlayGame(Driver& driver, const BoardView& view, const wxPoint& at, bool lose,
                    const std::string& windowPrefix)
{
    PlayedGame game;
    const int mines = view.Size().mines;
    const wxLongLong start = wxGetLocalTimeMillis();
    // Stores the reason together with the board as text, and returns a copy of the game as it
    // stands.
    auto fail = [&](const std::string& why) {
        game.failure = why + "\n" + view.Text(game.seen);
        return game;
    };
    // Reads until the board has settled.
    auto read = [&] {
        return driver.WaitFor(
            [&] {
                game.seen = driver.Read(view, at);
                return Settled(view, game.seen);
            },
            3000);
    };
    // Opens a cell and waits until it shows something else than closed, or
    // until a window opens over the board.
    auto open = [&](int cell) {
        driver.Click(at + view.CellCentre(cell));
        // Waits up to 5000 ms for the cell to change and the board to settle, or for a window with
        // the prefix to appear, which is then recorded in game.window.
        return driver.WaitFor(
            [&] {
                game.seen = driver.Read(view, at);
                if (game.seen[cell] != SeenClosed && Settled(view, game.seen))
                    return true;
                game.window = driver.WindowNamed(windowPrefix);
                return !game.window.empty();
            },
            5000);
    };

    if (!read())
        return fail("the board shows pictures no cell has, or has not settled");
    if (CountSeen(game.seen, SeenClosed) != view.CellCount())
        return fail("the new game's board is not closed");
    // The first click opens a blank area under the Blank start.
    if (!open(view.CellCount() / 2))
        return fail("the first click opened nothing");
    // Allows at most 1000 moves; a window that appears ends the loop as the end of the game.
    for (int moves = 0; moves < 1000 && game.window.empty(); moves++) {
        if (!read())
            return fail("the board shows pictures no cell has, or has not settled");
        if (CountSeen(game.seen, SeenExploded) > 0) {
            game.lost = true;
            break;
        }
        if (IsWon(view, game.seen)) {
            game.won = true;
            break;
        }
        // Deduce works only from what the board shows and the mine count, and yields cells proved
        // to hold mines and cells proved safe.
        const Deduction d = Deduce(game.seen, view.Neighbours(), mines);
        if (!d.consistent)
            return fail("no placement of the mines agrees with the numbers");
        // In lose mode, the first proven mine is opened and must then show as the exploded mine.
        if (lose && !d.mines.empty()) {
            if (!open(d.mines.front()))
                return fail("a click on a mine changed nothing");
            if (game.seen[d.mines.front()] != SeenExploded)
                return fail("a cell proved to hold a mine opened safely");
            continue;
        }
        if (d.safe.empty())
            return fail("the numbers prove no cell safe");
        for (int cell : d.safe) {
            // Skips cells already opened by an earlier click in this pass, for example through a
            // blank area.
            if (game.seen[cell] != SeenClosed)
                continue;
            if (!open(cell))
                return fail("a click on a safe cell opened nothing");
            // A window ends the pass before this cell is checked.
            if (!game.window.empty())
                break;
            if (!IsOpen(game.seen[cell]))
                return fail("a cell proved safe held a mine");
        }
    }
    // Elapsed time from the first read to the end of the game, waits included.
    game.milliseconds = static_cast<long>((wxGetLocalTimeMillis() - start).GetValue());
    if (!game.won && !game.lost && game.window.empty())
        return fail("the game did not end");
    return game;
}
