#pragma once

#include <vector>

// What the numbers on view prove, over every placement of the board's mines
// that agrees with them.
struct Deduction {
    std::vector<int> safe;   // closed cells without a mine in every placement
    std::vector<int> mines;  // closed cells with a mine in every placement
    bool consistent = true;  // some placement agrees with the view
};

// Whether a seen value is an open cell's number.
bool IsOpen(int v);

// seen: per cell 0 to 8 for an open cell and its number, anything else for a
// closed (or marked) cell. neighbours: the cells around each cell.
Deduction Deduce(const std::vector<int>& seen, const std::vector<std::vector<int>>& neighbours, int mines);

// The fewest clicks that open every safe cell of a board whose mines are the
// closed cells and whose other cells show their numbers.
int ThreeBV(const std::vector<int>& seen, const std::vector<std::vector<int>>& neighbours);
