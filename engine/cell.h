#pragma once

#include <cstdint>

// A board size: columns and rows (or the two sides of the hexagon-shaped
// field) and the number of mines.
struct LevelSize {
    int32_t width = 0;
    int32_t height = 0;
    int32_t mines = 0;

    bool operator==(const LevelSize& o) const { return width == o.width && height == o.height && mines == o.mines; }
    bool operator!=(const LevelSize& o) const { return !(*this == o); }
};

// Level ids. 0 and 1 are commands only (new game, Same Game).
enum LevelId : int32_t {
    LevelNewGame = 0,
    LevelSameGame = 1,
    LevelRandomFirst = 2,
    LevelRandomLast = 10,
    LevelBeginner = 11,
    LevelIntermediate = 12,
    LevelExpert = 13,
    LevelCustom = 14,
};

// Cell states; the values are also image indices.
enum CellState : int32_t {
    CellOpen = 0,
    CellClosed = 13,
    CellMarked = 19,
};

// What the hint solver knows of a cell; 15 to 18 are also image indices.
enum HintState : int32_t {
    HintNone = 0,
    HintMine = 15,
    HintSafe = 16,
    HintMarkedSafe = 17,
    HintMarked = 18,
};

// The other cell images. An open cell showing n is image CellOpen + n, a
// marked one showing n (marks counter) CellMarked + n; 15 to 18 are the hints.
enum CellImage : int32_t {
    ImageMine = 10,       // open tile with a mine: a mine shown at a loss, a failed chord
    ImageWrongMark = 11,  // open tile with a crossed-out mine
    ImageExploded = 12,   // red tile with a mine: the opened mine
    ImageWhere = 14,      // closed tile with a question mark: a hint at help level Where
};

// Longest neighbour list: the cell itself, eight neighbours and the null end.
constexpr int MaxNeighbourList = 10;

struct Cell {
    int32_t mine = 0;       // 1 for a mine (briefly a candidate flag while placing)
    int32_t mineCount = 0;  // mines over the neighbour list, the cell included
    int32_t markCount = 0;  // marks over the neighbour list, the cell included
    int32_t state = CellClosed;
    int32_t hint = HintNone;
    int32_t x = 0;
    int32_t y = 0;
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    Cell* neighbours[MaxNeighbourList] = {};  // the cell itself first, null-ended
    uint32_t directions = 0;                  // bit (dy + 1) * 3 + (dx + 1) per neighbour found
    Cell* next = nullptr;                     // link of the board's cell queue
    bool queued = false;                      // on the board's cell queue
};
