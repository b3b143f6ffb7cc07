/*
 * Test helper that lays out a board with the game's own engine and learns what each cell picture
 * looks like, so that screenshots of the running game can be read back cell by cell. The
 * constructor points the engine's global panel at bitmap canvases to capture the closed board and
 * one tile for each cell picture. It then works out which tile pixels belong to a single cell
 * only. Find locates the closed board inside a screenshot, and Read matches each cell's own pixels
 * against the tiles. EngineScope puts the engine's globals back around each use of the board.
 */
#include "board_view.h"

#include <algorithm>
#include <sstream>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "window/app.h"
#include "engine/services.h"
#include "window/images.h"

namespace {

// Draws what the engine draws into a bitmap, as the game panel does.
class PictureCanvas : public NullPanel {
public:
    // offset moves every tile past the picture's one-pixel frame, and each DrawTile draws with the
    // tile's mask so that only its opaque pixels land.
    PictureCanvas(wxBitmap& target, int offset) : target(target), offset(offset) {}
    void DrawTile(int x, int y, const wxBitmap& tile) override
    {
        wxMemoryDC dc(target);
        dc.DrawBitmap(tile, x + offset, y + offset, true);
    }

private:
    wxBitmap& target;
    int offset;
};

// Puts the engine's panel and board back after drawing.
struct EngineScope {
    explicit EngineScope(PanelServices* panel, Board* board) : oldPanel(gamePanel), oldBoard(currentBoard)
    {
        gamePanel = panel;
        currentBoard = board;
    }
    ~EngineScope()
    {
        gamePanel = oldPanel;
        currentBoard = oldBoard;
    }
    PanelServices* oldPanel;
    Board* oldBoard;
};

bool SamePixel(const wxImage& a, int ax, int ay, const wxImage& b, int bx, int by)
{
    const unsigned char* p = a.GetData() + (ay * a.GetWidth() + ax) * 3;
    const unsigned char* q = b.GetData() + (by * b.GetWidth() + bx) * 3;
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

}  // namespace

LevelSize BoardView::Beginner(int style)
{
    std::unique_ptr<Board> b(MakeBoard(style));
    return b->beginnerSize;
}

BoardView::BoardView(int style, const LevelSize& size) : board(MakeBoard(style))
{
    // The scope keeps the current panel but makes this board current. It is declared first, so it
    // is destroyed last, after the canvases below, and then puts back both the panel they replaced
    // and the previous board.
    EngineScope scope(gamePanel, board.get());
    // The cell icons, cut from their strip as the game cuts them.
    if (!cellIcons[0].IsOk())
        CutPictures();
    // Medium tiles, as a fresh start uses; the size is laid out as it is.
    board->currentSize = size;
    board->customSize = size;
    board->levelId = LevelCustom;
    board->SetTileSize(1);
    board->BuildCells();

    int width = 0, height = 0;
    board->PixelSize(&width, &height);
    // Two pixels wider and taller than the board, for the one-pixel frame DrawBorder draws around
    // the cells.
    wxBitmap picture(width + 2, height + 2, 24);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxLIGHT_GREY_BRUSH);
        dc.Clear();
        board->DrawBorder(dc, width + 2, height + 2);
    }
    PictureCanvas canvas(picture, 1);
    gamePanel = &canvas;
    for (int i = 0; i < board->cellCount; i++)
        board->DrawCellImage(&board->cells[i], SeenClosed);
    closed = picture.ConvertToImage();

    // Each picture a cell can show, drawn on a cell in the tile's corner.
    const int tw = board->tileWidth, th = board->tileHeight;
    // Order matters: Read takes the first tile that matches, starting with the open counts 0 to 8.
    for (int image : std::initializer_list<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, SeenMine, SeenWrongMark, SeenExploded,
                                                SeenClosed, SeenMarked}) {
        wxBitmap tile(tw, th, 24);
        {
            wxMemoryDC dc(tile);
            dc.SetBackground(*wxLIGHT_GREY_BRUSH);
            dc.Clear();
        }
        PictureCanvas one(tile, 0);
        gamePanel = &one;
        // Each picture is drawn through a fresh default Cell onto its own light grey tile.
        Cell cell;
        board->DrawCellImage(&cell, image);
        candidates.emplace_back(image, tile.ConvertToImage());
    }

    // Which pixels of the picture each cell's tile covers.
    wxImage shape = board->tiles[0].ConvertToImage();
    // Counts, for each board pixel, how many cells' opaque tile pixels fall on it; where tile
    // shapes overlap, a pixel counts more than once.
    std::vector<int> cover(static_cast<size_t>(width) * height, 0);
    // Without a mask, every tile pixel counts as opaque; with one, a pixel is opaque unless its
    // colour equals the mask colour.
    auto opaque = [&](int x, int y) {
        return !shape.HasMask() || shape.GetRed(x, y) != shape.GetMaskRed() ||
               shape.GetGreen(x, y) != shape.GetMaskGreen() || shape.GetBlue(x, y) != shape.GetMaskBlue();
    };
    for (int i = 0; i < board->cellCount; i++) {
        const Cell& c = board->cells[i];
        for (int y = 0; y < th; y++)
            for (int x = 0; x < tw; x++)
                if (opaque(x, y))
                    cover[static_cast<size_t>(c.pixelY + y) * width + c.pixelX + x]++;
    }
    owned.resize(board->cellCount);
    neighbours.resize(board->cellCount);
    for (int i = 0; i < board->cellCount; i++) {
        const Cell& c = board->cells[i];
        // Keeps only the pixels no other cell covers, so reading a cell never depends on a
        // neighbour's picture.
        for (int y = 0; y < th; y++)
            for (int x = 0; x < tw; x++)
                if (opaque(x, y) && cover[static_cast<size_t>(c.pixelY + y) * width + c.pixelX + x] == 1)
                    owned[i].push_back(wxPoint(x, y));
        // Skips entry 0 and stops at the first null or at MaxNeighbourList; each pointer becomes
        // an index by its distance from cells.data().
        for (int k = 1; k < MaxNeighbourList && c.neighbours[k]; k++)
            neighbours[i].push_back(static_cast<int>(c.neighbours[k] - board->cells.data()));
    }
}

BoardView::~BoardView()
{
    // Tears the board down while it is the engine's current board, and puts the previous board
    // back afterwards.
    EngineScope scope(gamePanel, board.get());
    board.reset();
}

bool BoardView::Find(const wxImage& where, wxPoint* at) const
{
    const int w = closed.GetWidth(), h = closed.GetHeight();
    const int cx = w / 2, cy = h / 2;
    // Slides the closed picture over every position, top row first, and returns the first full
    // match.
    for (int y = 0; y + h <= where.GetHeight(); y++) {
        for (int x = 0; x + w <= where.GetWidth(); x++) {
            // Three sample pixels, at the top-left, centre and bottom-right, rule out most
            // positions before the slower row-by-row comparison.
            if (!SamePixel(where, x, y, closed, 0, 0) || !SamePixel(where, x + cx, y + cy, closed, cx, cy) ||
                !SamePixel(where, x + w - 1, y + h - 1, closed, w - 1, h - 1))
                continue;
            bool same = true;
            // Rows are compared as raw RGB bytes, three per pixel, with each row of where offset
            // by where's own width.
            for (int v = 0; v < h && same; v++)
                same = std::equal(closed.GetData() + v * w * 3, closed.GetData() + (v + 1) * w * 3,
                                  where.GetData() + ((y + v) * where.GetWidth() + x) * 3);
            if (same) {
                *at = wxPoint(x, y);
                return true;
            }
        }
    }
    return false;
}

std::vector<int> BoardView::Read(const wxImage& shot, const wxPoint& at) const
{
    std::vector<int> seen(board->cellCount, SeenUnknown);
    // A board picture that would not fit inside the shot reads as all SeenUnknown.
    if (at.x < 0 || at.y < 0 || at.x + closed.GetWidth() > shot.GetWidth() ||
        at.y + closed.GetHeight() > shot.GetHeight())
        return seen;
    for (int i = 0; i < board->cellCount; i++) {
        const Cell& c = board->cells[i];
        // The extra 1 steps past the frame.
        const int ox = at.x + 1 + c.pixelX, oy = at.y + 1 + c.pixelY;
        for (const auto& candidate : candidates) {
            bool same = true;
            // A candidate matches when every owned pixel equals the same pixel of its tile.
            for (const wxPoint& p : owned[i])
                if (!SamePixel(shot, ox + p.x, oy + p.y, candidate.second, p.x, p.y)) {
                    same = false;
                    break;
                }
            if (same) {
                seen[i] = candidate.first;
                break;
            }
        }
    }
    return seen;
}

wxPoint BoardView::CellCentre(int i) const
{
    const Cell& c = board->cells[i];
    // The extra 1 counts the frame, since the point is measured from the frame's outer corner.
    return wxPoint(1 + c.pixelX + board->tileWidth / 2, 1 + c.pixelY + board->tileHeight / 2);
}

std::string BoardView::Text(const std::vector<int>& seen) const
{
    std::ostringstream out;
    for (int y = 0; y < board->rows; y++) {
        // Odd rows start one space in, every cell is followed by a space, and grid positions with
        // no cell print as blanks.
        out << (y % 2 ? " " : "");
        for (int x = 0; x < board->columns; x++) {
            const Cell* c = board->GridAt(x, y);
            char ch = ' ';
            if (c) {
                const int v = seen[c - board->cells.data()];
                ch = v >= 0 && v <= 8 ? static_cast<char>('0' + v)
                     : v == SeenClosed ? '.'
                     : v == SeenMarked ? 'F'
                     : v == SeenMine ? '*'
                     : v == SeenExploded ? 'X'
                     : v == SeenWrongMark ? 'W'
                     : '?';
            }
            out << ch << ' ';
        }
        out << '\n';
    }
    return out.str();
}
