#include "engine/board.h"

#include <algorithm>
#include <limits>

#include "engine/paths.h"
#include "engine/services.h"
#include "engine/settings.h"

Board* currentBoard = nullptr;

Board::Board(const std::string& name_, const std::string& shortName_)
    : name(name_), shortName(shortName_)
{
    recordsPath = UserDataDir() + "/kelb" + shortName + ".tym";
}

Board::~Board() = default;

bool Board::IsWrapping() const
{
    return WrapAroundAsked();
}

void Board::RelinkPerimeter() {}

int Board::StepX(int x, int dx) const
{
    return x + dx;
}

int Board::StepY(int y, int dy) const
{
    return y + dy;
}

int Board::DiffX(int a, int b) const
{
    return a - b;
}

int Board::DiffY(int a, int b) const
{
    return a - b;
}

int Board::DistanceToFarCorner(const Cell* cell) const
{
    const int dx = columns - 1 - cell->x;
    const int dy = rows - 1 - cell->y;
    return dx > dy ? dx : dy;
}

int Board::MineLimit(const LevelSize& size, int game, int start) const
{
    if (game != GameCross && optLogical && start == StartBlank)
        return CellCount(size) - FullNeighbourhood();
    if (game != GameCross && optLogical && start == StartPerimeter)
        return InteriorCount(size);
    const int half = CellCount(size) / 2;
    if (start == StartPerimeter) {
        const int interior = InteriorCount(size);
        return interior < half ? interior : half;
    }
    return half;
}

bool Board::ClampMines(LevelSize& size) const
{
    if (size.mines <= 0) {
        size.mines = 1;
        return false;
    }
    const int limit = MineLimit(size, optGame, optStart);
    if (size.mines > limit) {
        size.mines = limit;
        return false;
    }
    return true;
}

double CellsPerMine(const LevelSize& size)
{
    const double cells = currentBoard->CellCount(size);
    if (size.mines == 0)
        return std::numeric_limits<double>::infinity();
    return cells / size.mines;
}

int Board::WidthLimitFor(int) const
{
    return maxWidth;
}

bool Board::FindSizeWithMultipleOf(int n, LevelSize& found) const
{
    for (int h = minHeight; h <= maxHeight; h++) {
        const int widest = WidthLimitFor(h);
        for (int w = minWidth; w <= widest; w++) {
            if (CellCount(LevelSize{w, h, 0}) % n == 0) {
                found = LevelSize{w, h, 0};
                return true;
            }
        }
    }
    return false;
}

void Board::MakeRandomLevel(int n)
{
    // Sizes are drawn until the cell count is a multiple of n. On a small
    // area no size may give one: then the first size drawn is taken, with
    // the nearest whole number of mines.
    LevelSize first;
    if (FindSizeWithMultipleOf(n, first)) {
        // Draws enough to find one on every area by far; the bound only
        // keeps a random source that never meets the size from going on.
        constexpr int mostDraws = 1 << 20;
        for (int draw = 0; draw < mostDraws; draw++) {
            RandomSize();
            const int count = CellCount(randomSize);
            if (count % n == 0) {
                randomSize.mines = count / n;
                return;
            }
        }
        randomSize = first;
        randomSize.mines = CellCount(first) / n;
        return;
    }
    RandomSize();
    randomSize.mines = (CellCount(randomSize) + n / 2) / n;
    ClampMines(randomSize);
}

void Board::SelectLevel(int id, bool loading)
{
    const LevelSize before = currentSize;
    if (id >= LevelRandomFirst && id <= LevelRandomLast) {
        if (!loading)
            MakeRandomLevel(id);
        currentSize = randomSize;
        // One mine in N cells may be more than the start rule leaves room
        // for. A loaded size is brought into the limits with the tiles,
        // which make the level Custom then.
        if (!loading)
            ClampMines(currentSize);
    } else if (id == LevelBeginner) {
        currentSize = beginnerSize;
    } else if (id == LevelIntermediate) {
        currentSize = intermediateSize;
    } else if (id == LevelExpert) {
        currentSize = expertSize;
    } else if (id == LevelCustom) {
        if (loading || runCustomSizeDialog(*this))
            currentSize = customSize;
        else
            id = -1;
    } else {
        id = LevelBeginner;
        currentSize = beginnerSize;
    }
    // A cancelled custom-size dialog keeps the level as it is.
    const bool chosen = id >= 0;
    if (!chosen)
        id = levelId;
    levelId = id;
    if (loading)
        return;
    if (!chosen) {
        RebuildCells(before);
        return;
    }
    // A new choice: a level that the screen cut down before is forgotten.
    // Tiles that the screen made smaller may fit this level; tiles too large
    // for it are made smaller.
    chosenLevel = -1;
    LevelSize copy = currentSize;
    if (tileSizeIndex >= 0 && (chosenTileSize >= 0 || !FitsLimits(copy))) {
        if (!(currentSize == before))
            firstCell = nullptr;
        FitChosenTiles();
    } else {
        RebuildCells(before);
    }
}

void Board::RebuildCells(const LevelSize& before)
{
    // The same size keeps the layout in the cells, and so its first cell,
    // which Same Game replays from.
    const long first = firstCell && before == currentSize ? firstCell - cells.data() : -1;
    BuildCells();
    if (first >= 0)
        firstCell = &cells[first];
}

void Board::ApplyTileSize(int index)
{
    tileSizeIndex = index;
    LevelSize copy = currentSize;
    // Tiles on which not even the smallest board fits are passed over.
    if (FitsLimits(copy) && (smallestFits || index == 0)) {
        RebuildCells(currentSize);
        if (!ClampMines(currentSize))
            levelId = LevelCustom;
    } else if (index > 0) {
        // The first tiles tried are the ones to come back to.
        if (chosenTileSize < 0)
            chosenTileSize = index;
        SetTileSize(index - 1);
    } else {
        // So is the level as it was before it was cut down.
        if (chosenLevel < 0) {
            chosenLevel = levelId;
            chosenSize = currentSize;
        }
        FitsLimits(currentSize);
        levelId = LevelCustom;
        BuildCells();
        ClampMines(currentSize);
    }
}

void Board::KeepLimitsAtMinimum()
{
    smallestFits = maxWidth >= minWidth && maxHeight >= minHeight;
    maxWidth = std::max(maxWidth, minWidth);
    maxHeight = std::max(maxHeight, minHeight);
}

void Board::FitChosenTiles()
{
    int index = tileSizeIndex;
    if (chosenTileSize >= 0) {
        index = chosenTileSize;
        chosenTileSize = -1;
    }
    tileSizeIndex = -1;
    SetTileSize(index);
}

void Board::RefitTiles()
{
    if (chosenLevel >= 0) {
        if (!(chosenSize == currentSize))
            firstCell = nullptr;
        levelId = chosenLevel;
        currentSize = chosenSize;
        chosenLevel = -1;
    }
    FitChosenTiles();
}

void Board::AllocateGrid(int columns_, int rows_)
{
    columns = columns_;
    rows = rows_;
    cellCount = CellCount(currentSize);
    // Every pointer into the old layout dies with it.
    firstCell = nullptr;
    pressedCell = nullptr;
    queue.Clear();
    if (static_cast<size_t>(cellCount) > cells.size())
        cells.resize(cellCount);
    const size_t rimEntries = 2 * (static_cast<size_t>(columns) + rows) - 3;
    if (rimEntries > perimeter.size())
        perimeter.resize(rimEntries);
    const size_t slots = static_cast<size_t>(columns) * rows;
    if (slots > grid.size())
        grid.resize(slots);
}

void Board::BuildNeighbourList(Cell* cell, int count, const int (*offsets)[2])
{
    cell->directions = 0;
    int n = 0;
    for (int i = 0; i < count; i++) {
        const int dx = offsets[i][0];
        const int dy = offsets[i][1];
        const int nx = StepX(cell->x, dx);
        const int ny = StepY(cell->y, dy);
        if (nx < 0 || nx >= columns || ny < 0 || ny >= rows)
            continue;
        Cell* other = GridAt(nx, ny);
        if (!other)
            continue;
        cell->neighbours[n++] = other;
        cell->directions |= 1u << ((dy + 1) * 3 + (dx + 1));
    }
    cell->neighbours[n] = nullptr;
}

int Board::GetState() const
{
    if (!started)
        return GameNotStarted;
    return endState == EndRunning ? GameRunning : GameOver;
}
