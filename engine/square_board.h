/*
 * Declares the square board: a Board whose cells form a rectangle, each with eight neighbours and
 * a full neighbourhood of nine. It also declares the two wrap helpers that the board uses for its
 * steps and differences.
 */
#pragma once

#include "engine/board.h"

// Column step and difference, wrapped around size when wrapping.
int WrapStep(int a, int b, bool wrapping, int size);
// Returns a - b, or the shorter signed way round when wrapping.
int WrapDiff(int a, int b, bool wrapping, int size);

// A rectangle of square cells with eight neighbours each, optionally
// wrapping at the edges.
class SquareBoard : public Board {
public:
    SquareBoard(const std::string& name = "Squares", const std::string& shortName = "sqr");

    bool SetTileSize(int index) override;
    void SetTiles(const char* const* strip) override;
    int CellCount(const LevelSize& size) const override;
    int InteriorCount(const LevelSize& size) const override;
    bool CanWrap() const override;
    void RelinkPerimeter() override;
    int StepX(int x, int dx) const override;
    int StepY(int y, int dy) const override;
    int DiffX(int a, int b) const override;
    int DiffY(int a, int b) const override;
    void PixelSize(int* width, int* height) const override;
    void DrawBorder(wxDC& dc, int width, int height) override;
    bool FitsLimits(LevelSize& size) override;
    void BuildCells() override;
    void LinkNeighbours(Cell* cell) override;
    void RandomSize() override;
    void PixelToCell(int& x, int& y) const override;
    // The cell itself plus its eight neighbours.
    int FullNeighbourhood() const override { return 9; }
    const char* const* TileStrip(int index) const override;
};
