/*
 * Implements the plain rectangular board. Cells are laid out row by row, and each is linked to
 * itself and its eight neighbours. Steps and differences wrap around the edges when the board
 * wraps. The tile size picks one of three built-in strips, and the size of their tiles caps the
 * board's width and height. A perimeter list lets the edge cells be relinked on their own.
 */
#include "engine/square_board.h"

#include <wx/dc.h>

#include "engine/random.h"
#include "engine/settings.h"
#include "engine/strips.h"
#include "square_tiles.xpm"

// Adds b to a and, when wrapping, applies a single correction of size, so b must lie within
// -size..size for the result to land in 0..size-1. Example: size 9, a 8, b 2 gives 1.
int WrapStep(int a, int b, bool wrapping, int size)
{
    int r = a + b;
    if (wrapping) {
        if (r < 0)
            r += size;
        else if (r >= size)
            r -= size;
    }
    return r;
}

// With wrapping, the shorter way round is returned. Example: size 10, a 9, b 1: d is 8, which
// exceeds 5, so the result is 9 - 10 - 1 = -2.
int WrapDiff(int a, int b, bool wrapping, int size)
{
    const int d = a - b;
    if (wrapping && (d < 0 ? -d : d) > size / 2)
        return a > b ? a - size - b : a + size - b;
    return d;
}

// A random value in lo..hi; an empty range gives lo, never a division by zero.
static int RandomIn(int lo, int hi)
{
    const int r = Rand();
    return hi >= lo ? lo + r % (hi - lo + 1) : lo;
}

SquareBoard::SquareBoard(const std::string& name_, const std::string& shortName_)
    : Board(name_, shortName_)
{
    beginnerSize = {9, 9, 10};
    intermediateSize = {16, 16, 40};
    expertSize = {30, 16, 99};
    minWidth = 5;
    minHeight = 5;
}

const char* const* SquareBoard::TileStrip(int index) const
{
    static const char* const* const strips[] = {square_small_xpm, square_medium_xpm, square_large_xpm};
    return strips[index];
}

// Returns false for an index outside 0..2 or for the size already in use. Otherwise the new strip
// is cut before the size is applied.
bool SquareBoard::SetTileSize(int index)
{
    if (index == tileSizeIndex || index < 0 || index > 2)
        return false;
    SetTiles(TileStrip(index));
    ApplyTileSize(index);
    return true;
}

// Cuts six tiles from the strip; the largest board that fits the maximal board area in pixels
// follows from the tile size.
void SquareBoard::SetTiles(const char* const* strip)
{
    CutXpmStrip(tiles, 6, strip, &tileWidth, &tileHeight);
    maxWidth = maxBoardWidth / tileWidth;
    maxHeight = maxBoardHeight / tileHeight;
    KeepLimitsAtMinimum();
}

int SquareBoard::CellCount(const LevelSize& size) const
{
    return size.width * size.height;
}

// Counts the cells not on the outer ring, whose width and height are each two less.
int SquareBoard::InteriorCount(const LevelSize& size) const
{
    return CellCount(LevelSize{size.width - 2, size.height - 2, 0});
}

bool SquareBoard::CanWrap() const
{
    return true;
}

// Only perimeter cells are relinked; the list ends at -1. Nothing happens on a board without
// cells.
void SquareBoard::RelinkPerimeter()
{
    if (cellCount == 0)
        return;
    for (int i = 0; perimeter[i] >= 0; i++)
        LinkNeighbours(&cells[perimeter[i]]);
}

int SquareBoard::StepX(int x, int dx) const
{
    return WrapStep(x, dx, IsWrapping(), currentSize.width);
}

int SquareBoard::StepY(int y, int dy) const
{
    return WrapStep(y, dy, IsWrapping(), currentSize.height);
}

int SquareBoard::DiffX(int a, int b) const
{
    return WrapDiff(a, b, IsWrapping(), currentSize.width);
}

int SquareBoard::DiffY(int a, int b) const
{
    return WrapDiff(a, b, IsWrapping(), currentSize.height);
}

void SquareBoard::PixelSize(int* width, int* height) const
{
    *width = currentSize.width * tileWidth;
    *height = currentSize.height * tileHeight;
}

void SquareBoard::DrawBorder(wxDC& dc, int width, int height)
{
    // One-pixel rectangles: toolkit lines are anti-aliased at their ends.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 255, 255)));
    dc.DrawRectangle(0, 0, width - 1, 1);
    dc.DrawRectangle(0, 0, 1, height - 1);
    dc.SetBrush(wxBrush(wxColour(128, 128, 128)));
    dc.DrawRectangle(width - 1, 1, 1, height - 1);
    dc.DrawRectangle(1, height - 1, width - 1, 1);
    dc.SetBrush(wxNullBrush);
}

// Both values are clamped, even when the width already failed.
bool SquareBoard::FitsLimits(LevelSize& size)
{
    const bool widthFits = ClampValue(size.width, minWidth, maxWidth);
    const bool heightFits = ClampValue(size.height, minHeight, maxHeight);
    return widthFits && heightFits;
}

// Cells are filled in row order, so a cell's index is y * w + x, the same as its slot in grid.
// Edge cells are also listed in perimeter, which ends at -1. Neighbours are linked only after
// every cell has its coordinates.
void SquareBoard::BuildCells()
{
    const int w = currentSize.width;
    const int h = currentSize.height;
    AllocateGrid(w, h);
    cellCount = 0;
    perimeterCount = 0;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            Cell* cell = &cells[cellCount];
            cell->x = x;
            cell->y = y;
            cell->pixelX = x * tileWidth;
            cell->pixelY = y * tileHeight;
            grid[static_cast<size_t>(y) * w + x] = cell;
            if (y == 0 || y == h - 1 || x == 0 || x == w - 1)
                perimeter[perimeterCount++] = cellCount;
            cellCount++;
        }
    }
    perimeter[perimeterCount] = -1;
    for (int i = 0; i < cellCount; i++)
        LinkNeighbours(&cells[i]);
}

void SquareBoard::LinkNeighbours(Cell* cell)
{
    // Entry 0 is the cell itself; the solver's neighbour loops start after it.
    static const int offsets[9][2] = {
        {0, 0}, {1, 1}, {1, 0}, {0, 1}, {1, -1}, {-1, 1}, {0, -1}, {-1, 0}, {-1, -1},
    };
    BuildNeighbourList(cell, 9, offsets);
}

void SquareBoard::RandomSize()
{
    randomSize.width = RandomIn(minWidth, maxWidth);
    randomSize.height = RandomIn(minHeight, maxHeight);
}

// Converts pixels to cells by integer division by the tile size.
void SquareBoard::PixelToCell(int& x, int& y) const
{
    x /= tileWidth;
    y /= tileHeight;
}
