#pragma once

#include <cstdint>

struct Cell;
struct tree234;

// "Exactly `mines` of these cells are mines", for cells within one 3x3 area:
// bit row * 3 + col of `mask` is the cell at StepX(x, col), StepY(y, row).
struct MineSet {
    int32_t x;
    int32_t y;
    uint32_t mask;
    int32_t mines;
    int32_t onTodo;
    MineSet* older;
    MineSet* newer;
};

// Named masks of the 3x3 area.
constexpr uint32_t MaskAll = 0x1ff;
constexpr uint32_t MaskRow0 = 0x7;
constexpr uint32_t MaskRow1 = 0x38;
constexpr uint32_t MaskRow2 = 0x1c0;
constexpr uint32_t MaskCol0 = 0x49;
constexpr uint32_t MaskCol1 = 0x92;
constexpr uint32_t MaskCol2 = 0x124;
constexpr uint32_t MaskCols12 = 0x1b6;
constexpr uint32_t MaskRows12 = 0x1f8;

int BitCount(uint32_t mask);
int CompareSets(const void* a, const void* b);
// Cells of set 1 that lie in set 2 (or, with outside, that do not), as a mask
// of set 1's area. Uses the geometry of currentBoard.
uint32_t OverlapMask(int x1, int y1, uint32_t mask1, int x2, int y2, uint32_t mask2, bool outside);

// The solver's store of unique sets with a first-in first-out to-do list.
class SolverSets {
public:
    SolverSets();
    ~SolverSets();
    SolverSets(const SolverSets&) = delete;
    SolverSets& operator=(const SolverSets&) = delete;

    void Clear();
    void Add(int x, int y, uint32_t mask, int mines);
    void Remove(MineSet* set);
    void PushTodo(MineSet* set);
    MineSet* PopTodo();
    // Every stored set sharing a cell with the area, in tree order, null-ended;
    // valid until the next call.
    MineSet** Overlapping(int x, int y, uint32_t mask);

    int Count() const;
    MineSet* At(int index) const;

    tree234* tree;
    MineSet* todoTail = nullptr;  // oldest
    MineSet* todoHead = nullptr;  // newest
    MineSet** results;
    int32_t capacity;
};

// Queue of changed cells, linked through Cell::next. Cells whose
// neighbourhood holds no mine go in front.
struct CellQueue {
    Cell* head = nullptr;
    Cell* tail = nullptr;

    // A cell already on the queue is not pushed again.
    void Push(Cell* cell);
    Cell* Pop();
    void Clear();
    bool Empty() const { return head == nullptr; }
};
