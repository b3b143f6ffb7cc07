/*
 * Test helpers for the GUI tests. A fixture starts the real program through GameRunner and feeds
 * its frame menu commands and key presses as events. Free functions drive the current board with
 * synthesized mouse clicks, count its cells and compare pictures of the panel's board bitmap. GTK
 * probes, looked up at run time with dlsym, read and close the about box and locate toolbar tools
 * on screen. The board helpers use the global currentBoard and TheGamePanel(), so they need the
 * game that SetUp starts.
 */
#include "frame_support.h"

#include <dlfcn.h>

#include <cstdio>
#include <fstream>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "window/game_panel.h"
#include "window/main_frame.h"

void FrameCommandsTest::SetUp()
{
    // Stored and current settings are cleared before the runner starts, so the program starts with
    // defaults; seeding comes after startup, so each test draws mine layouts from the same seed.
    ForgetStoredSettings();
    ResetSettings();
    game = std::make_unique<GameRunner>();
    // A failed ASSERT here ends SetUp, and gtest then skips the test body.
    ASSERT_TRUE(game->started);
    frame = game->frame;
    panel = TheGamePanel();
    ASSERT_NE(panel, nullptr);
    SeedRand(2024);
}

void FrameCommandsTest::TearDown()
{
    // The program is ended before settings are reset, so the reset is the last change each test
    // leaves.
    game.reset();
    ResetSettings();
}

void FrameCommandsTest::Send(int id)
{
    // Processed through the frame's handler chain, the same path a chosen menu item or toolbar
    // tool takes, since tools also send wxEVT_MENU.
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

bool FrameCommandsTest::PressKey(int key, int modifiers)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    event.m_altDown = (modifiers & wxMOD_ALT) != 0;
    event.SetEventObject(frame);
    // Whatever the frame passes on goes to its parent, which there is none of.
    event.Skip(false);
    frame->GetEventHandler()->ProcessEvent(event);
    // Skip(false) above starts the event as handled, so this is true only when some handler called
    // Skip() to pass the key on.
    return event.GetSkipped();
}

namespace {
// A left press and release on a cell, through the panel's mouse handlers.
void ClickCell(const Cell* cell)
{
    GamePanel* panel = TheGamePanel();
    // Aims at the tile's centre: with boardX 10, pixelX 48 and tileWidth 24, x is 10 + 48 + 12 =
    // 70; y is offset by the header instead.
    const wxPoint at(panel->boardX + cell->pixelX + currentBoard->tileWidth / 2,
                     panel->headerHeight + cell->pixelY + currentBoard->tileHeight / 2);
    // Press and release are sent in this order, so handlers acting on either one see a whole
    // click.
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    }
}
}  // namespace

void StartGame()
{
    Board* board = currentBoard;
    // Up to 20 tries; a first click that ends the game at once leaves it not running, and the next
    // try starts a new game.
    for (int attempt = 0; attempt < 20; attempt++) {
        if (board->GetState() != GameNotStarted)
            board->NewGame(LevelNewGame);
        // GridAt can give null for the middle position, and then the middle entry of the cell
        // array is clicked instead.
        const Cell* cell = board->GridAt(board->columns / 2, board->rows / 2);
        ClickCell(cell ? cell : &board->cells[board->cellCount / 2]);
        if (board->GetState() == GameRunning)
            return;
    }
    // Records a nonfatal failure, so the caller goes on with a board that is not running.
    ADD_FAILURE() << "no game would start";
}

void LoseGame()
{
    // A mine away from the open cells may be moved away from the click.
    Board* board = currentBoard;
    // Both passes stop as soon as the state leaves GameRunning, so at most one mine is opened
    // after the game ends.
    for (int i = 0; i < board->cellCount && board->GetState() == GameRunning; i++) {
        Cell* cell = &board->cells[i];
        if (cell->mine && cell->state == CellClosed && !board->HasNoOpenNeighbour(cell))
            ClickCell(cell);
    }
    // Falls back to any closed mine when none lies next to an open cell.
    for (int i = 0; i < board->cellCount && board->GetState() == GameRunning; i++) {
        Cell* cell = &board->cells[i];
        if (cell->mine && cell->state == CellClosed)
            ClickCell(cell);
    }
    EXPECT_EQ(board->GetState(), GameOver);
}

int OpenCount()
{
    int n = 0;
    for (int i = 0; i < currentBoard->cellCount; i++)
        n += currentBoard->cells[i].state == CellOpen;
    return n;
}

int NeighbourCount(const Cell& cell)
{
    int n = 0;
    // The neighbour list ends with a null entry; n counts the entries before it.
    while (cell.neighbours[n])
        n++;
    return n;
}

Cell* ClosedSafeCell()
{
    // The first match in cell-array order, so repeated calls give the same cell until its state
    // changes.
    for (int i = 0; i < currentBoard->cellCount; i++) {
        Cell* cell = &currentBoard->cells[i];
        if (!cell->mine && cell->state == CellClosed)
            return cell;
    }
    return nullptr;
}

namespace {
bool SameRect(const wxImage& a, const wxImage& b, const wxRect& r)
{
    // Images that are invalid or differ in size never count as equal; only RGB is compared, so
    // alpha differences are ignored.
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    // GetBottom() and GetRight() are inclusive, so wxRect(0, 0, 3, 2) checks x 0..2 and y 0..1.
    for (int y = r.y; y < r.GetBottom() + 1; y++)
        for (int x = r.x; x < r.GetRight() + 1; x++)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                return false;
    return true;
}

// Draws with a board operation and tells whether the board bitmap changed.
bool Unchanged(void (Board::*draw)())
{
    GamePanel* panel = TheGamePanel();
    // Snapshots the bitmap, runs the draw operation and snapshots again; true means the bitmap
    // already showed what the operation draws.
    const wxImage before = panel->boardBitmap->ConvertToImage();
    (currentBoard->*draw)();
    const wxImage after = panel->boardBitmap->ConvertToImage();
    panel->Flush();
    return SameImage(before, after);
}
}  // namespace

bool SameImage(const wxImage& a, const wxImage& b)
{
    return SameRect(a, b, wxRect(a.GetSize()));
}

bool SameCellPicture(const wxImage& a, const wxImage& b, const Cell& cell)
{
    // The compared tile starts one pixel right of and below the cell's pixel position and has the
    // board's tile size.
    return SameRect(a, b, wxRect(cell.pixelX + 1, cell.pixelY + 1, currentBoard->tileWidth, currentBoard->tileHeight));
}

bool BoardBitmapShowsCells()
{
    return Unchanged(&Board::Redraw);
}

bool BoardBitmapIsBlank()
{
    return Unchanged(&Board::DrawBlank);
}

wxImage GrabClient(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    // The DCs are scoped so they are destroyed before ConvertToImage, releasing the bitmap from
    // the memory DC first.
    wxBitmap shot(size.x, size.y, 24);
    {
        wxMemoryDC mem(shot);
        wxClientDC dc(window);
        mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    }
    return shot.ConvertToImage();
}

wxRect ScreenArea()
{
    // The cast selects the display-index constructor; a bare 0 could also match wxDisplay's
    // window-pointer constructor.
    return wxDisplay(static_cast<unsigned>(0)).GetClientArea();
}

int BmpBitsPerPixel(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[30] = {};
    // A file shorter than 30 bytes, or without the "BM" signature, gives -1.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'B' || header[1] != 'M')
        return -1;
    // The bit count is the little-endian 16-bit field at offset 28: bytes 0x18 0x00 give 24.
    return header[28] | header[29] << 8;
}

void Touch(const std::string& path)
{
    // Opening with trunc creates the file or empties it, and it is closed when out leaves scope.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
}

namespace {
// A GLib list node.
struct ListNode {
    // Laid out as GLib's GList node (data, next, prev), so lists returned by GTK can be walked
    // directly.
    void* data;
    ListNode* next;
    ListNode* prev;
};

template <class F>
F Find(const char* name)
{
    // RTLD_DEFAULT searches the libraries already loaded; a missing symbol adds a nonfatal failure
    // and gives null, which each caller checks.
    F f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    if (!f)
        ADD_FAILURE() << "no " << name;
    return f;
}

std::string Text(const char* s)
{
    // Turns null into an empty string, so the callers need no null checks of their own.
    return s ? s : "";
}
}  // namespace

AboutBoxTexts TakeAboutBox()
{
    using ListToplevels = ListNode* (*)();
    using FreeList = void (*)(ListNode*);
    using GetText = const char* (*)(void*);
    using GetTexts = const char* const* (*)(void*);
    using Respond = void (*)(void*, int);
    const auto list = Find<ListToplevels>("gtk_window_list_toplevels");
    const auto freeList = Find<FreeList>("g_list_free");
    const auto title = Find<GetText>("gtk_window_get_title");
    const auto name = Find<GetText>("gtk_about_dialog_get_program_name");
    const auto version = Find<GetText>("gtk_about_dialog_get_version");
    const auto comments = Find<GetText>("gtk_about_dialog_get_comments");
    const auto copyright = Find<GetText>("gtk_about_dialog_get_copyright");
    const auto website = Find<GetText>("gtk_about_dialog_get_website");
    const auto websiteLabel = Find<GetText>("gtk_about_dialog_get_website_label");
    const auto license = Find<GetText>("gtk_about_dialog_get_license");
    const auto authors = Find<GetTexts>("gtk_about_dialog_get_authors");
    const auto documenters = Find<GetTexts>("gtk_about_dialog_get_documenters");
    const auto artists = Find<GetTexts>("gtk_about_dialog_get_artists");
    const auto respond = Find<Respond>("gtk_dialog_response");
    AboutBoxTexts out;
    // If any symbol is missing, the result keeps found false.
    if (!list || !freeList || !title || !name || !version || !comments || !copyright || !website || !websiteLabel ||
        !license || !authors || !documenters || !artists || !respond)
        return out;
    ListNode* windows = list();
    void* dialog = nullptr;
    // A title starting with "About" marks the dialog; with several such windows, the last in the
    // list wins.
    for (ListNode* node = windows; node; node = node->next)
        if (Text(title(node->data)).rfind("About", 0) == 0)
            dialog = node->data;
    // This frees only the list nodes, not the windows they point to.
    freeList(windows);
    if (!dialog)
        return out;
    out.found = true;
    out.name = Text(name(dialog));
    out.version = Text(version(dialog));
    out.description = Text(comments(dialog));
    out.authors = Text(copyright(dialog));
    out.webSite = Text(website(dialog));
    out.webSiteLabel = Text(websiteLabel(dialog));
    out.hasLicence = license(dialog) != nullptr;
    out.hasCredits = authors(dialog) || documenters(dialog) || artists(dialog);
    // As the dialog's close button would.
    respond(dialog, -4);
    // Events are pumped so the dialog can act on the response before the caller looks again.
    PumpEvents(50);
    return out;
}

int OpenAboutBoxes()
{
    using ListToplevels = ListNode* (*)();
    using FreeList = void (*)(ListNode*);
    using GetText = const char* (*)(void*);
    using Visible = int (*)(void*);
    const auto list = Find<ListToplevels>("gtk_window_list_toplevels");
    const auto freeList = Find<FreeList>("g_list_free");
    const auto title = Find<GetText>("gtk_window_get_title");
    const auto visible = Find<Visible>("gtk_widget_get_visible");
    // -1 when a symbol is missing, which is distinct from zero boxes shown.
    if (!list || !freeList || !title || !visible)
        return -1;
    ListNode* windows = list();
    int count = 0;
    for (ListNode* node = windows; node; node = node->next)
        if (Text(title(node->data)).rfind("About", 0) == 0 && visible(node->data))
            count++;
    freeList(windows);
    return count;
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    // The deadline is fixed once; the condition is tested before the clock, so a condition already
    // true returns at once, and a late result may overshoot by one pump.
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    while (!condition()) {
        if (wxGetLocalTimeMillis() > end)
            return false;
        PumpEvents(10);
    }
    return true;
}

wxRect ToolScreenRect(int id)
{
    using NthItem = void* (*)(void*, int);
    using Translate = int (*)(void*, void*, int, int, int*, int*);
    using Size = int (*)(void*);
    using Child = void* (*)(void*);
    using TypeOf = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    const auto binChild = Find<Child>("gtk_bin_get_child");
    const auto toolbarType = Find<TypeOf>("gtk_toolbar_get_type");
    const auto isA = Find<IsA>("g_type_check_instance_is_a");
    const auto nthItem = Find<NthItem>("gtk_toolbar_get_nth_item");
    const auto translate = Find<Translate>("gtk_widget_translate_coordinates");
    const auto width = Find<Size>("gtk_widget_get_allocated_width");
    const auto height = Find<Size>("gtk_widget_get_allocated_height");
    // GetToolPos gives -1 for an id not on the toolbar, and that gives an empty rect.
    const int pos = toolBar->GetToolPos(id);
    if (!binChild || !toolbarType || !isA || !nthItem || !translate || !width || !height || pos < 0)
        return wxRect();
    // The toolkit's toolbar may lie in a box of its own.
    void* bar = toolBar->GetHandle();
    while (bar && !isA(bar, toolbarType()))
        bar = binChild(bar);
    // The GTK item is taken at the same index as the wx tool's position.
    void* item = bar ? nthItem(bar, pos) : nullptr;
    int x = 0, y = 0;
    // Translates the item's origin into the coordinates of the toolbar's own handle widget; a
    // failed translation gives an empty rect.
    if (!item || !translate(item, toolBar->GetHandle(), 0, 0, &x, &y))
        return wxRect();
    // Adds the toolbar's screen position: at (100, 50), with the item at (30, 2), the rect starts
    // at (130, 52); the size is the item's allocation.
    return wxRect(toolBar->GetScreenPosition() + wxPoint(x, y), wxSize(width(item), height(item)));
}
