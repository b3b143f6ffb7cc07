#pragma once

#include <wx/bitmap.h>

#include "engine/board.h"
#include "engine/square_board.h"

// Whether pixel (x, y) of a tw x th hexagon cell tile is opaque: a pointed
// top and bottom of tw / 4 rows each, widening by two pixels a side per row,
// and full rows between. Hit testing and the row overlap are computed from
// this rule rather than from the toolkit's idea of a masked bitmap; the
// built-in strips are drawn by the same rule.
bool HexTileCovers(int tw, int th, int x, int y);

// Hexagon cells with pointed tops in rows of w cells, every odd row shifted
// right by half a cell. Wraps around only while the number of rows is even.
class HexagonBoard : public SquareBoard {
public:
    HexagonBoard();

    void SetTiles(const char* const* strip) override;
    bool CanWrap() const override;
    bool IsWrapping() const override;
    int DistanceToFarCorner(const Cell* cell) const override;
    void PixelSize(int* width, int* height) const override;
    void DrawBorder(wxDC& dc, int width, int height) override;
    void BuildCells() override;
    void LinkNeighbours(Cell* cell) override;
    void PixelToCell(int& x, int& y) const override;
    int FullNeighbourhood() const override { return 7; }
    const char* const* TileStrip(int index) const override;

    int slant = 0;     // pixel rows of a tile's pointed top; rows overlap by this
    int rowPitch = 0;  // vertical distance between rows: tileHeight - slant
    wxBitmap outline;  // drawn under every rim cell to frame the field
};

// A hexagon-shaped field of hexagon cells: width cells in the top row, one
// more in each row down to the middle row (row height - 1), then one fewer
// in each row down to the bottom row of width cells. Never wraps.
class HexagonalBoard : public Board {
public:
    HexagonalBoard();

    // Sets maxWidth to the widest top row whose middle row still fits the
    // board area at this height, and returns it.
    int MaxWidthForHeight(int height);

    bool SetTileSize(int index) override;
    void SetTiles(const char* const* strip) override;
    int CellCount(const LevelSize& size) const override;
    int InteriorCount(const LevelSize& size) const override;
    bool CanWrap() const override;
    bool IsWrapping() const override;
    void PixelSize(int* width, int* height) const override;
    void DrawBorder(wxDC& dc, int width, int height) override;
    bool FitsLimits(LevelSize& size) override;
    void BuildCells() override;
    void LinkNeighbours(Cell* cell) override;
    void RandomSize() override;
    // The widest top row whose middle row fits the board area at a height.
    int WidthLimitFor(int height) const override;
    void PixelToCell(int& x, int& y) const override;
    int FullNeighbourhood() const override { return 7; }
    const char* const* TileStrip(int index) const override;

    int slant = 0;
    int rowPitch = 0;
    wxBitmap outline;
};
