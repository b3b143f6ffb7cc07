#pragma once

#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "engine/cell.h"
#include "engine/solver_sets.h"
#include "records/records_store.h"

class wxDC;
class wxConfigBase;

// How a game ended; not ended covers a game not started yet.
enum EndState : int32_t { EndRunning = 0, EndWon = 1, EndLost = 2 };
// Where a game stands (Board::GetState).
enum GameState : int { GameNotStarted = 0, GameRunning = 1, GameOver = 2 };
// What made a layout: mines placed at random and taken as they are, or
// worked by the search until logic finishes them, or placed around a blank
// corridor, or the first of every layout that logic finishes.
enum LayoutMaker : int { MadeAtRandom = 0, MadeBySearch = 1, MadeAroundCorridor = 2, MadeByTryingEvery = 3 };

// The abstract board of one style. Every geometric question is one of its
// virtual operations, so the rules, the drawing and the solver run unchanged
// on every style.
class Board {
public:
    Board(const std::string& name, const std::string& shortName);
    virtual ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // --- Geometry of the style ---
    virtual bool SetTileSize(int index) = 0;
    virtual void SetTiles(const char* const* strip) = 0;
    virtual int CellCount(const LevelSize& size) const = 0;
    virtual int InteriorCount(const LevelSize& size) const = 0;
    virtual bool CanWrap() const = 0;
    virtual bool IsWrapping() const;
    virtual void RelinkPerimeter();
    virtual int StepX(int x, int dx) const;
    virtual int StepY(int y, int dy) const;
    virtual int DiffX(int a, int b) const;
    virtual int DiffY(int a, int b) const;
    virtual int DistanceToFarCorner(const Cell* cell) const;
    virtual void PixelSize(int* width, int* height) const = 0;
    virtual void DrawBorder(wxDC& dc, int width, int height) = 0;
    virtual bool FitsLimits(LevelSize& size) = 0;
    virtual void BuildCells() = 0;
    virtual void LinkNeighbours(Cell* cell) = 0;
    virtual void RandomSize() = 0;
    // The widest size RandomSize can draw at a height.
    virtual int WidthLimitFor(int height) const;
    virtual void PixelToCell(int& x, int& y) const = 0;
    // Size of a full neighbour list, the cell included (9 squares, 7 hexagons).
    virtual int FullNeighbourhood() const = 0;
    // The built-in tile strip of a size index.
    virtual const char* const* TileStrip(int index) const = 0;

    // --- Levels and sizes ---
    int MineLimit(const LevelSize& size, int game, int start) const;
    bool ClampMines(LevelSize& size) const;
    void MakeRandomLevel(int n);
    // The first size within the limits, by height then width, whose cell
    // count is a multiple of n; false when there is none.
    bool FindSizeWithMultipleOf(int n, LevelSize& found) const;
    void SelectLevel(int id, bool loading);
    void ApplyTileSize(int index);
    // Raises the largest width and height to the smallest ones where the
    // area leaves less, and notes whether the smallest board fits at all.
    void KeepLimitsAtMinimum();
    // Cuts the tiles the player chose again, so that the limits follow a
    // changed largest board area; smaller tiles where the size in play
    // does not fit them.
    void FitChosenTiles();
    // Lays the board out again at the level and tiles the player chose, as
    // far as the largest board area allows them now: smaller tiles, and at
    // the smallest a cut-down size, where they do not fit.
    void RefitTiles();
    // Builds the cells of the size in play; a layout built before for the
    // same size stays in them.
    void RebuildCells(const LevelSize& before);
    void AllocateGrid(int columns, int rows);
    void BuildNeighbourList(Cell* cell, int count, const int (*offsets)[2]);
    int GetState() const;
    // The cell at a grid position, or null where the style has no cell.
    Cell* GridAt(int x, int y) const { return grid[static_cast<size_t>(y) * columns + x]; }

    // --- Rules of play ---
    void AddMineCount(Cell* cell, int delta);
    void AddMarkCount(Cell* cell, int delta);
    // A cell counts as open when it is open, or marked while marks show counts.
    bool CountsAsOpen(const Cell* cell) const;
    // Counts as open and every mine of its list is marked.
    bool IsSatisfied(const Cell* cell) const;
    bool HasNoOpenNeighbour(const Cell* cell) const;
    bool IsNextToSatisfied(const Cell* cell) const;
    bool PlaceMines();
    bool DisplaceMine(Cell* cell);
    void PressNeighbours(Cell* cell, int image);
    void ReleasePress();
    bool Chord(Cell* cell, bool showPress);
    void ToggleMark(Cell* cell);
    bool AutoMarkAround(Cell* cell, bool showPress);
    void OpenCell(Cell* cell);
    bool OpenAround(Cell* cell);
    int RightClick(Cell* cell);
    int LeftClick(Cell* cell);
    // Places the level's mines among the candidate cells; 0 when there are
    // fewer candidates than mines (nothing is placed then).
    int GenerateLayout(int* candidates, int n);
    // The next left click places a layout that logic must be able to finish.
    bool MakesSolvableLayout() const;

    // --- Game start and end ---
    void NewGame(int arg);
    bool CheckEnd(bool lost);
    int Count3BV(bool openedOnly);
    int Progress() const;

    // --- Cell images and hit testing ---
    // The image a cell shows by its own state, hint and counts.
    int CellImage(const Cell* cell) const;
    void DrawCellImage(const Cell* cell, int image);
    void DrawCell(const Cell* cell);
    void DrawBlank();
    void Redraw();
    bool HitTest(int x, int y, Cell** cell) const;

    // --- Per-board settings and screenshots ---
    // Reads the board's keys and its records file; the temporary files of a
    // save cut short are removed only with cleanUp, by the copy that writes.
    void LoadSettings(wxConfigBase& config, bool cleanUp = true);
    // Writes the board's keys, and its records file unless withRecords is false.
    void SaveSettings(wxConfigBase& config, bool withRecords = true);
    // Full path of the next screenshot file of the size in play.
    std::string ScreenshotName() const;

    // --- Solver, generation and hints ---
    // One mine moved by a perturbation: +1 put into the cell, -1 taken out.
    struct PerturbChange {
        int32_t x;
        int32_t y;
        int32_t delta;
    };
    struct PerturbChanges {
        int32_t count;
        PerturbChange* entries;
    };
    // Decides what logic can; n = 0 is hint mode, else generation mode with
    // the layout's mine candidates.
    int Solve(int* candidates, int n);
    void CheckSet(bool hintMode, int x, int y, uint32_t mask, int mines);
    void ApplyDeduction(bool hintMode, int x, int y, uint32_t mask, int mines);
    // Moves mines so that a stuck position can go on; mask 0 works on the
    // whole board. Null when nothing can be moved.
    PerturbChanges* Perturb(int x, int y, uint32_t mask, const int* candidates, int n);
    // Works a placed layout until logic can finish it from the start; false
    // when the mines must be placed afresh.
    bool SolveLayout(int* candidates, int n);
    // Cross game: places the mines outside a corridor of blank cells from
    // the first cell to the last, which the solver opens one after another.
    // False when the board has too few free cells for one.
    bool PlaceAroundCorridor(int* candidates, int n);
    // Tries the layouts of the mines among the candidates one after another
    // until logic finishes one, without a perturbation; false when none
    // does. For the few sizes too small for a corridor (30 cells at most).
    bool TryEveryLayout(int* candidates, int n);
    // Takes work from searchLeft; false, leaving it at 0, when too little
    // is left.
    bool ChargeSearch(int64_t steps);
    void CountHints();
    void ShowHints();

    // --- Fields ---
    LevelSize beginnerSize;
    LevelSize intermediateSize;
    LevelSize expertSize;
    LevelSize customSize;
    LevelSize randomSize;
    LevelSize currentSize;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t tileSizeIndex = -1;
    int32_t minWidth = 0;
    int32_t maxWidth = 0;
    int32_t minHeight = 0;
    int32_t maxHeight = 0;
    std::vector<std::string> layoutNames;  // kept sorted
    RecordsStore records;
    int32_t levelId = LevelBeginner;
    // What the player chose while the screen forces smaller tiles or a
    // cut-down size for now; -1 while what is in use is the choice.
    int32_t chosenLevel = -1;
    LevelSize chosenSize;
    int32_t chosenTileSize = -1;
    // Whether the smallest board fits the area with the tiles in use.
    bool smallestFits = true;
    bool sameGame = false;
    int32_t gameTimeMs = 0;
    wxBitmap tiles[6];  // closed, open, red, yellow, white, olive
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    std::string name;
    std::string shortName;
    std::string recordsPath;

    std::vector<Cell> cells;   // grows only; size() is the capacity
    int32_t cellCount = 0;
    std::vector<int32_t> perimeter;  // rim cell indices, ended by -1
    int32_t perimeterCount = 0;
    std::vector<Cell*> grid;   // row-major, columns x rows, null where no cell

    bool started = false;
    int32_t endState = EndRunning;  // EndState
    Cell* firstCell = nullptr;
    int32_t safeClosed = 0;
    int32_t minesLeft = 0;
    int32_t minesUnmarked = 0;
    int32_t leftClicks = 0;
    int32_t rightClicks = 0;
    Cell* pressedCell = nullptr;
    int32_t crossDistance = 0;
    CellQueue queue;
    SolverSets sets;
    int32_t hintCount = 0;
    int32_t hintMines = 0;
    int32_t solverMines = 0;
    int32_t regionScanStart = 0;  // where the whole-board perturbation's next scan begins
    // The set form of the perturbation's lists, kept between calls: a byte
    // per cell (all 0 between calls), the outside candidates' records and
    // the band of them in hand.
    std::vector<char> perturbFlags;
    std::vector<uint64_t> perturbRecords;
    std::vector<uint64_t> perturbBand;
    // What the search for the layout in the making may still do, in steps of
    // about a cell's work (a few nanoseconds); -1 for no limit.
    int64_t searchLeft = -1;
    // The limit of a Cross game's search on a board of no cells, the
    // 5000th of it added for each cell.
    int64_t crossSearchLimit = 50'000'000;
    // How the last layout was made, and the perturbations its search made.
    LayoutMaker layoutMaker = MadeAtRandom;
    int64_t layoutPerturbations = 0;

private:
    // The opening, marking and chording rules call one another deeply (a
    // flood visits every cell it opens). Their nested calls are kept as
    // tasks on this stack instead of the machine stack; the tasks run in
    // the order the calls would have been made.
    struct MoveTask {
        int kind;
        Cell* cell;
        int index;
    };
    std::vector<MoveTask> moveWork;
    void RunMoveWork(size_t base);
    void BeginOpenCell(Cell* cell);
    void BeginToggleMark(Cell* cell);
    bool BeginAutoMark(Cell* cell, bool showPress);
    bool BeginChord(Cell* cell, bool showPress);
    bool BeginOpenAround(Cell* cell);
    // Drops what the hint solver knows and queues the whole position for it.
    void ForgetHints();
    Cell* displacedTo = nullptr;  // where PlaceMines put a displaced mine
};

// Raises a value to lo when below it, or else lowers it to hi when above it;
// true when it already lay within.
inline bool ClampValue(int32_t& value, int lo, int hi)
{
    if (value < lo)
        value = lo;
    else if (value > hi)
        value = hi;
    else
        return true;
    return false;
}

// Cells per mine of a size on currentBoard; infinite for no mines.
double CellsPerMine(const LevelSize& size);

// The board in play.
extern Board* currentBoard;

// --- Saved layouts (per-board) ---
// The list holds the aligned size texts of a board's saved layouts, sorted;
// the four operations use currentBoard's standard sizes and records store.

// Most saved layouts a board keeps: more than any player saves by hand, and
// few enough that a records file holding them loads quickly.
constexpr int MaxLayouts = 10000;

// Index of a size's text in the list, or -1.
int FindLayout(const std::vector<std::string>& list, const LevelSize& size);
// Saves a size as a layout with an empty records node; the index of its new
// text, or -1 for a standard size, a known layout or a full list.
int AddLayout(std::vector<std::string>& list, const LevelSize& size);
// Asks, then deletes a layout and its records; its former index, or -1.
int DeleteLayout(std::vector<std::string>& list, const LevelSize& size);
// Reads text number index back into a size; the number of fields read.
int ParseLayout(const std::vector<std::string>& list, int index, LevelSize& out);

// Asks the user a yes/no question under the caption "Confirm"; true for Yes.
// The window installs a message box; until then every answer is No.
extern bool (*confirmHook)(const std::string& message);
