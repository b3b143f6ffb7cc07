#include "engine/hexagon_board.h"

#include <algorithm>

#include <wx/dc.h>

#include "engine/random.h"
#include "engine/settings.h"
#include "engine/strips.h"
#include "hexagon_tiles.xpm"

bool HexTileCovers(int tw, int th, int x, int y)
{
    if (x < 0 || x >= tw || y < 0 || y >= th)
        return false;
    const int s = tw / 4;
    if (y >= s && y < th - s)
        return true;
    const int k = y < s ? y : th - 1 - y;
    return x >= tw / 2 - 1 - 2 * k && x <= tw / 2 + 2 * k;
}

namespace {

const char* const* const hexagonStrips[] = {hexagon_small_xpm, hexagon_medium_xpm, hexagon_large_xpm};

// A random value in lo..hi; an empty range gives lo, never a division by zero.
int RandomIn(int lo, int hi)
{
    const int r = Rand();
    return hi >= lo ? lo + r % (hi - lo + 1) : lo;
}

// Cuts a hexagon strip into the board's six cell tiles and the outline tile,
// sets the tile size and measures the row overlap. Without bitmaps only the
// sizes are taken, from the picture's header.
void CutHexagonStrip(Board& board, const char* const* strip, wxBitmap& outline, int& slant, int& rowPitch)
{
    int w = 0, h = 0;
    XpmSize(strip, &w, &h);
    const int tw = (w - 2) / 7;
    const int th = h - 2;
    board.tileWidth = tw;
    board.tileHeight = th;
    for (wxBitmap& tile : board.tiles)
        tile = wxBitmap();
    outline = wxBitmap();
    if (bitmapsEnabled && tw > 0 && th > 0) {
        const wxBitmap full(strip);
        if (full.IsOk()) {
            const wxBitmap cells = full.GetSubBitmap(wxRect(0, 0, 6 * tw, th));
            SplitBitmapStrip(board.tiles, 6, cells, nullptr, nullptr);
            outline = full.GetSubBitmap(wxRect(6 * tw, 0, tw + 2, th + 2));
        }
    }
    // The first row in which the tile's leftmost column is opaque.
    slant = th;
    for (int y = 0; y < th; y++) {
        if (HexTileCovers(tw, th, 0, y)) {
            slant = y;
            break;
        }
    }
    rowPitch = th - slant;
}

// Draws the outline under every rim cell, last first, so that the tiles
// drawn later leave a bevelled rim around the field.
void DrawOutlines(const Board& board, wxDC& dc, const wxBitmap& outline)
{
    if (!outline.IsOk() || board.cellCount == 0)
        return;
    for (int i = board.perimeterCount - 1; i >= 0; i--) {
        const Cell& cell = board.cells[board.perimeter[i]];
        dc.DrawBitmap(outline, cell.pixelX, cell.pixelY, true);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Offset rows

HexagonBoard::HexagonBoard()
    : SquareBoard("Hexagons", "hxr")
{
}

const char* const* HexagonBoard::TileStrip(int index) const
{
    return hexagonStrips[index];
}

void HexagonBoard::SetTiles(const char* const* strip)
{
    CutHexagonStrip(*this, strip, outline, slant, rowPitch);
    maxWidth = maxBoardWidth / tileWidth - 1;
    maxHeight = (maxBoardHeight - slant) / rowPitch;
    KeepLimitsAtMinimum();
}

bool HexagonBoard::CanWrap() const
{
    // Across the top and bottom edges even and odd rows must still alternate.
    return currentSize.height % 2 == 0;
}

bool HexagonBoard::IsWrapping() const
{
    return CanWrap() && SquareBoard::IsWrapping();
}

int HexagonBoard::DistanceToFarCorner(const Cell* cell) const
{
    const int dy = rows - 1 - cell->y;
    // Horizontal distance to the last cell in half cells; same parity as dy.
    const int dx2 = 2 * (columns - 1 - cell->x) + (rows - 1) % 2 - cell->y % 2;
    const int extra = (dx2 - dy) / 2;
    return dy + (extra > 0 ? extra : 0);
}

void HexagonBoard::PixelSize(int* width, int* height) const
{
    *width = currentSize.width * tileWidth + tileWidth / 2;
    *height = currentSize.height * rowPitch + slant;
}

void HexagonBoard::DrawBorder(wxDC& dc, int, int)
{
    DrawOutlines(*this, dc, outline);
}

void HexagonBoard::BuildCells()
{
    SquareBoard::BuildCells();
    for (int i = 0; i < cellCount; i++) {
        Cell& cell = cells[i];
        cell.pixelX = cell.x * tileWidth + (tileWidth / 2) * (cell.y % 2);
        cell.pixelY = cell.y * rowPitch;
    }
}

void HexagonBoard::LinkNeighbours(Cell* cell)
{
    // Itself, below right, right, below left, above right, left, above left.
    static const int evenRow[7][2] = {{0, 0}, {0, 1}, {1, 0}, {-1, 1}, {0, -1}, {-1, 0}, {-1, -1}};
    static const int oddRow[7][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {1, -1}, {-1, 0}, {0, -1}};
    BuildNeighbourList(cell, 7, cell->y % 2 ? oddRow : evenRow);
}

void HexagonBoard::PixelToCell(int& x, int& y) const
{
    const int tw = tileWidth;
    const int row = y / rowPitch;
    const int ry = y % rowPitch;
    const bool odd = row % 2 != 0;
    if (odd)
        x -= tw / 2;
    int column, rx;
    if (x < 0) {
        column = -1;
        rx = x + tw;
    } else {
        column = x / tw;
        rx = x % tw;
    }
    x = column;
    y = row;
    if (ry >= slant || HexTileCovers(tw, tileHeight, rx, ry))
        return;
    // A top corner outside the hexagon: it belongs to the row above, whose
    // cells lie half a tile to the other side.
    y = row - 1;
    if (!odd && rx < tw / 2)
        x = column - 1;
    else if (odd && rx > tw / 2)
        x = column + 1;
}

// ---------------------------------------------------------------------------
// Hexagon-shaped field

HexagonalBoard::HexagonalBoard()
    : Board("Hexagonal", "hex")
{
    beginnerSize = {5, 6, 10};
    intermediateSize = {9, 10, 40};
    expertSize = {13, 13, 99};
    minWidth = 3;
    minHeight = 3;
}

int HexagonalBoard::WidthLimitFor(int height) const
{
    return std::max(maxBoardWidth / tileWidth - height + 1, static_cast<int>(minWidth));
}

int HexagonalBoard::MaxWidthForHeight(int height)
{
    maxWidth = WidthLimitFor(height);
    return maxWidth;
}

const char* const* HexagonalBoard::TileStrip(int index) const
{
    return hexagonStrips[index];
}

bool HexagonalBoard::SetTileSize(int index)
{
    if (index == tileSizeIndex || index < 0 || index > 2)
        return false;
    SetTiles(TileStrip(index));
    ApplyTileSize(index);
    return true;
}

void HexagonalBoard::SetTiles(const char* const* strip)
{
    CutHexagonStrip(*this, strip, outline, slant, rowPitch);
    // The largest height whose 2h - 1 rows fit, but no taller than leaves
    // room for the narrowest top row: on a tall narrow area the width range
    // of a random size would otherwise be empty.
    maxHeight = ((maxBoardHeight - slant) / rowPitch + 1) / 2;
    const int widest = maxBoardWidth / tileWidth + 1 - minWidth;
    if (maxHeight > widest)
        maxHeight = widest;
    // Where not even the smallest field fits, it is the largest.
    smallestFits = maxHeight >= minHeight;
    maxHeight = std::max(maxHeight, minHeight);
    MaxWidthForHeight(maxHeight);
}

int HexagonalBoard::CellCount(const LevelSize& size) const
{
    return size.height * (size.height + 2 * size.width - 2) - size.width + 1;
}

int HexagonalBoard::InteriorCount(const LevelSize& size) const
{
    return CellCount(LevelSize{size.width - 1, size.height - 1, 0});
}

bool HexagonalBoard::CanWrap() const
{
    return false;
}

bool HexagonalBoard::IsWrapping() const
{
    return false;
}

void HexagonalBoard::PixelSize(int* width, int* height) const
{
    const int w = currentSize.width;
    const int h = currentSize.height;
    *width = (w + h - 1) * tileWidth;
    *height = (2 * h - 1) * rowPitch + slant;
}

void HexagonalBoard::DrawBorder(wxDC& dc, int, int)
{
    DrawOutlines(*this, dc, outline);
}

bool HexagonalBoard::FitsLimits(LevelSize& size)
{
    const bool heightFits = ClampValue(size.height, minHeight, maxHeight);
    // The width limit follows the height just fitted; keep it for whoever
    // asks next.
    const bool widthFits = ClampValue(size.width, minWidth, MaxWidthForHeight(size.height));
    return heightFits && widthFits;
}

void HexagonalBoard::BuildCells()
{
    const int w = currentSize.width;
    const int h = currentSize.height;
    const int columns_ = w + h - 1;
    const int rows_ = 2 * h - 1;
    AllocateGrid(columns_, rows_);
    cellCount = 0;
    perimeterCount = 0;
    for (int i = 0; i < rows_; i++) {
        const int first = i < h ? 0 : i - (h - 1);
        const int last = i < h ? w - 1 + i : w + h - 2;
        Cell** slots = &grid[static_cast<size_t>(i) * columns_];
        for (int j = 0; j < first; j++)
            slots[j] = nullptr;
        int px = first * tileWidth + ((h - 1 - i) * tileWidth) / 2;
        for (int j = first; j <= last; j++, px += tileWidth) {
            Cell* cell = &cells[cellCount];
            cell->x = j;
            cell->y = i;
            cell->pixelX = px;
            cell->pixelY = i * rowPitch;
            slots[j] = cell;
            if (i == 0 || i == rows_ - 1 || j == first || j == last)
                perimeter[perimeterCount++] = cellCount;
            cellCount++;
        }
        for (int j = last + 1; j < columns_; j++)
            slots[j] = nullptr;
    }
    perimeter[perimeterCount] = -1;
    for (int i = 0; i < cellCount; i++)
        LinkNeighbours(&cells[i]);
}

void HexagonalBoard::LinkNeighbours(Cell* cell)
{
    // Itself, below right, right, below left, above right, left, above left.
    static const int offsets[7][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, -1}, {-1, 0}, {-1, -1}};
    BuildNeighbourList(cell, 7, offsets);
}

void HexagonalBoard::RandomSize()
{
    randomSize.height = RandomIn(minHeight, maxHeight);
    MaxWidthForHeight(randomSize.height);
    randomSize.width = RandomIn(minWidth, maxWidth);
}

void HexagonalBoard::PixelToCell(int& x, int& y) const
{
    const int tw = tileWidth;
    const int row = y / rowPitch;
    const int ry = y % rowPitch;
    y = row;
    // Rows above the middle are indented by half a tile per row, rows below
    // it likewise; column 0 of every row (a cell or not) starts here.
    x -= (tw / 2) * (currentSize.height - 1 - row);
    if (x <= -tw)
        return;  // off the field; x stays negative
    int column, rx;
    if (x < 0) {
        column = -1;
        rx = x + tw;
    } else {
        column = x / tw;
        rx = x % tw;
    }
    x = column;
    if (ry >= slant || HexTileCovers(tw, tileHeight, rx, ry))
        return;
    // A top corner: the row above, where every column lies half a tile
    // further right.
    y = row - 1;
    if (rx < tw / 2)
        x = column - 1;
}
