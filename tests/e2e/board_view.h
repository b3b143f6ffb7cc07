#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "engine/board.h"

// What one cell shows, read from the screen.
enum Seen {
    SeenUnknown = -1,
    // 0 to 8: open, with that many mines around.
    SeenMine = ImageMine,            // a mine shown at the end of a lost game
    SeenWrongMark = ImageWrongMark,  // a mark on a safe cell, shown at a loss
    SeenExploded = ImageExploded,    // the mine that was opened
    SeenClosed = CellClosed,
    SeenMarked = CellMarked,
};

// A board of one style and size laid out by the game's own engine, and the
// pictures its cells can show, drawn by the engine as the game draws them.
// Reads what a picture of the board shows, cell by cell.
class BoardView {
public:
    BoardView(int style, const LevelSize& size);
    // The Beginner size of a style.
    static LevelSize Beginner(int style);
    ~BoardView();

    int CellCount() const { return board->cellCount; }
    LevelSize Size() const { return board->currentSize; }
    // The board as a new game shows it, its one-pixel frame included.
    const wxImage& ClosedPicture() const { return closed; }
    // Where a picture of the closed board lies in a larger one.
    bool Find(const wxImage& where, wxPoint* at) const;
    // What each cell of the board picture at "at" in "shot" shows; cells
    // that match no picture read SeenUnknown.
    std::vector<int> Read(const wxImage& shot, const wxPoint& at) const;
    // Middle of a cell, from the board picture's corner.
    wxPoint CellCentre(int i) const;
    // The cells around each cell (the cell itself left out).
    const std::vector<std::vector<int>>& Neighbours() const { return neighbours; }
    // The board as text: one line per row, for failure messages.
    std::string Text(const std::vector<int>& seen) const;

private:
    std::unique_ptr<Board> board;
    wxImage closed;
    // Candidate pictures by image index, one tile each.
    std::vector<std::pair<int, wxImage>> candidates;
    // Pixels of a tile that only its own cell covers, per cell.
    std::vector<std::vector<wxPoint>> owned;
    std::vector<std::vector<int>> neighbours;
};
