// Opening, flooding, chording and marking.
#include "engine/board.h"
#include "engine/random.h"
#include "engine/services.h"
#include "engine/settings.h"

namespace {
// Kinds of pending work of a move (Board::moveWork).
enum TaskKind {
    // Flood and mark tasks start at index 1 and so skip entry 0 of the neighbours list, which
    // AddMineCount and the list and chord tasks include.
    TaskFlood,          // open the closed neighbours of cell from list entry index on
    TaskFloodIf,        // flood on from cell, just opened by a flood, when its counts allow
    TaskAutoMarkList,   // automatic marking around the open cells of cell's list
    TaskMarkNeighbours, // mark cell's closed neighbours from list entry index on
    TaskChordList,      // chord every cell of cell's list, after a mark
};
}

// Adds delta to every entry of the null-terminated neighbours list, entry 0 included, so the
// counts follow each mine placed or removed.
void Board::AddMineCount(Cell* cell, int delta)
{
    for (Cell** p = cell->neighbours; *p; p++)
        (*p)->mineCount += delta;
}

void Board::AddMarkCount(Cell* cell, int delta)
{
    for (Cell** p = cell->neighbours; *p; p++)
        (*p)->markCount += delta;
}

// Marked cells count as open only while optMarks is set.
bool Board::CountsAsOpen(const Cell* cell) const
{
    return cell->state == CellOpen || (cell->state == CellMarked && optMarks);
}

bool Board::IsSatisfied(const Cell* cell) const
{
    return CountsAsOpen(cell) && cell->markCount == cell->mineCount;
}

// Only entries from 1 decide; it picks a displaced mine's new place and decides whether a clicked
// mine is displaced.
bool Board::HasNoOpenNeighbour(const Cell* cell) const
{
    for (Cell* const* p = cell->neighbours + 1; *p; p++)
        if (CountsAsOpen(*p))
            return false;
    return true;
}

// RightClick and BeginAutoMark refuse to mark a closed cell for which this holds.
bool Board::IsNextToSatisfied(const Cell* cell) const
{
    for (Cell* const* p = cell->neighbours + 1; *p; p++)
        if (IsSatisfied(*p))
            return true;
    return false;
}

// After the start it places one displaced mine and records it in displacedTo; before the start it
// collects the cells that may hold mines for GenerateLayout.
bool Board::PlaceMines()
{
    std::vector<int> candidates;
    candidates.reserve(cellCount);
    if (started) {
        // A new place for a displaced mine.
        for (int i = 0; i < cellCount; i++) {
            const Cell& c = cells[i];
            if (c.state == CellClosed && !c.mine && HasNoOpenNeighbour(&c))
                candidates.push_back(i);
        }
        // No closed, mine-free cell lies away from the open ones, so the mine stays where it is.
        if (candidates.empty())
            return false;
        Cell* target = &cells[candidates[Rand() % static_cast<int>(candidates.size())]];
        target->mine = 1;
        AddMineCount(target, 1);
        displacedTo = target;
        return true;
    }
    // These starts keep mines off where play begins: the perimeter, or firstCell's list and, in
    // the Cross game, the last cell's list as well.
    if (optGame == GameCross || optStart == StartBlank || optStart == StartPerimeter) {
        // The mine flags serve as candidate flags until the placement.
        for (int i = 0; i < cellCount; i++)
            cells[i].mine = 1;
        if (PerimeterStart()) {
            for (int i = 0; perimeter[i] >= 0; i++)
                cells[perimeter[i]].mine = 0;
        } else {
            for (Cell** p = firstCell->neighbours; *p; p++)
                (*p)->mine = 0;
            if (optGame == GameCross)
                for (Cell** p = cells[cellCount - 1].neighbours; *p; p++)
                    (*p)->mine = 0;
        }
        for (int i = 0; i < cellCount; i++)
            if (cells[i].mine)
                candidates.push_back(i);
    } else {
        for (int i = 0; i < cellCount; i++)
            candidates.push_back(i);
    }
    // GenerateLayout returns 0 only when the mines outnumber the candidates; otherwise it clears
    // every mine flag before placing, so the borrowed flags end there.
    return GenerateLayout(candidates.data(), static_cast<int>(candidates.size())) != 0;
}

// Clears the hint counters and sets, gives marked cells HintMarked and other hinted cells
// HintNone, redraws hinted cells only when hints are shown (HelpWhere and above) and pushes every
// unhinted open or marked cell on queue.
void Board::ForgetHints()
{
    hintMines = 0;
    hintCount = 0;
    sets.Clear();
    for (int i = 0; i < cellCount; i++) {
        Cell* c = &cells[i];
        if (c->hint != HintNone) {
            c->hint = c->state == CellMarked ? HintMarked : HintNone;
            if (optClues >= HelpWhere)
                DrawCell(c);
        } else if (c->state != CellClosed) {
            queue.Push(c);
        }
    }
}

// False only when the cell holds no mine. The new mine is placed before the old one goes, so this
// still-mined cell cannot be picked; when no place is found it returns true anyway and the mine
// stays, so the click that follows loses.
bool Board::DisplaceMine(Cell* cell)
{
    if (!cell->mine)
        return false;
    if (PlaceMines()) {
        AddMineCount(cell, -1);
        cell->mine = 0;
        // A hint on either cell no longer holds, nor what was built on it.
        if (cell->hint != HintNone || displacedTo->hint != HintNone)
            ForgetHints();
    }
    return true;
}

// Entry 0 is skipped; the image CellClosed redraws normally, which is how ReleasePress undoes a
// press.
void Board::PressNeighbours(Cell* cell, int image)
{
    for (Cell** p = cell->neighbours + 1; *p; p++) {
        if ((*p)->state != CellClosed)
            continue;
        if (image == CellClosed)
            DrawCell(*p);
        else
            DrawCellImage(*p, image);
    }
    pressedCell = cell;
}

void Board::ReleasePress()
{
    if (!pressedCell)
        return;
    // This call sets pressedCell again, hence the reset after it.
    PressNeighbours(pressedCell, CellClosed);
    pressedCell = nullptr;
}

// Each public rule runs its nested work to the end before it returns. The
// Begin forms do their own part at once and leave the nested calls on
// moveWork; only they are used inside the work loop.

bool Board::Chord(Cell* cell, bool showPress)
{
    // RunMoveWork stops at this depth, so only the tasks this call pushes are run and any earlier
    // ones stay.
    const size_t base = moveWork.size();
    const bool opened = BeginChord(cell, showPress);
    RunMoveWork(base);
    return opened;
}

void Board::ToggleMark(Cell* cell)
{
    const size_t base = moveWork.size();
    BeginToggleMark(cell);
    RunMoveWork(base);
}

bool Board::AutoMarkAround(Cell* cell, bool showPress)
{
    const size_t base = moveWork.size();
    const bool marked = BeginAutoMark(cell, showPress);
    RunMoveWork(base);
    return marked;
}

void Board::OpenCell(Cell* cell)
{
    const size_t base = moveWork.size();
    BeginOpenCell(cell);
    RunMoveWork(base);
}

bool Board::OpenAround(Cell* cell)
{
    const size_t base = moveWork.size();
    const bool opened = BeginOpenAround(cell);
    RunMoveWork(base);
    return opened;
}

bool Board::BeginChord(Cell* cell, bool showPress)
{
    // Example: mineCount 2 with markCount 2 opens around; with markCount 1 the closed neighbours
    // are shown pressed with the mine image and nothing opens.
    if (cell->state == CellClosed || (cell->state == CellMarked && !optMarks))
        return false;
    if (cell->markCount == cell->mineCount)
        return BeginOpenAround(cell);
    if (showPress)
        PressNeighbours(cell, ImageMine);
    return false;
}

bool Board::BeginOpenAround(Cell* cell)
{
    // The flood's first step opens the first closed neighbour, so it opens
    // something exactly when some neighbour is closed now.
    bool closed = false;
    for (Cell** p = cell->neighbours + 1; *p && !closed; p++)
        closed = (*p)->state == CellClosed;
    if (closed)
        moveWork.push_back({TaskFlood, cell, 1});
    return closed;
}

// An open cell is left alone, without sound or drawing. minesUnmarked moves by the mine flag (0 or
// 1), so it is 0 exactly when every mine is marked.
void Board::BeginToggleMark(Cell* cell)
{
    if (cell->state == CellClosed) {
        minesLeft--;
        minesUnmarked -= cell->mine;
        AddMarkCount(cell, 1);
        cell->state = CellMarked;
        if (cell->hint == HintNone) {
            cell->hint = HintMarked;
        } else if (cell->hint == HintSafe) {
            cell->hint = HintMarkedSafe;
        } else if (cell->hint == HintMine) {
            // The mark confirms a mine the solver found.
            cell->hint = HintNone;
            hintCount--;
            hintMines--;
            solverMines--;
            queue.Push(cell);
        }
    } else if (cell->state == CellMarked) {
        minesLeft++;
        minesUnmarked += cell->mine;
        AddMarkCount(cell, -1);
        cell->state = CellClosed;
        if (cell->hint != HintNone) {
            cell->hint = cell->hint == HintMarkedSafe ? HintSafe : HintNone;
        } else {
            // A confirmed mine is taken back: what the solver knew rests on
            // it, so everything is worked out again from the position.
            solverMines++;
            ForgetHints();
        }
    } else {
        return;
    }
    PlayGameSound(GameSound::Mark);
    DrawCell(cell);
    // Outside CounterNormal, the neighbours that count as open are redrawn as well, since their
    // markCount changed.
    if (optCounter != CounterNormal)
        for (Cell** p = cell->neighbours + 1; *p; p++)
            if (CountsAsOpen(*p))
                DrawCell(*p);
    if (minesUnmarked == 0 && CheckEnd(false))
        return;
    if (cell->state != CellMarked)
        return;
    // The chords after the automatic marking run once it is done.
    if (optAutoOpen)
        moveWork.push_back({TaskChordList, cell, 0});
    if (optAutoMark && optMarks)
        BeginAutoMark(cell, false);
}

// Example: mineCount 3, markCount 1 and two closed neighbours give n = 3, so both are marked; with
// three closed neighbours n = 4 and, under showPress, they are only shown pressed.
bool Board::BeginAutoMark(Cell* cell, bool showPress)
{
    if (cell->mineCount == cell->markCount)
        return false;
    int n = cell->markCount;
    for (Cell** p = cell->neighbours + 1; *p; p++) {
        if ((*p)->state != CellClosed)
            continue;
        // One closed cell next to a satisfied cell blocks the whole marking.
        if (IsNextToSatisfied(*p))
            return false;
        n++;
    }
    if (n != cell->mineCount) {
        if (showPress)
            PressNeighbours(cell, CellOpen);
        return false;
    }
    moveWork.push_back({TaskMarkNeighbours, cell, 1});
    return true;
}

// Expects a closed cell, as its state is not checked, and each safe one lowers safeClosed by one.
// A mine ends the game through CheckEnd(true) before any sound or further work.
void Board::BeginOpenCell(Cell* cell)
{
    cell->state = CellOpen;
    if (cell->hint != HintNone) {
        hintCount--;
        cell->hint = HintNone;
    }
    DrawCell(cell);
    if (cell->mine) {
        CheckEnd(true);
        return;
    }
    PlayGameSound(GameSound::Open);
    safeClosed--;
    if (CheckEnd(false))
        return;
    queue.Push(cell);
    if (optGame == GameCross) {
        const int distance = DistanceToFarCorner(cell);
        if (distance < crossDistance)
            crossDistance = distance;
    }
    if (optAutoMark)
        moveWork.push_back({TaskAutoMarkList, cell, 0});
}

// Works depth first without recursion: the top task handles one list entry per pass, saving its
// place in index, and the work of that entry is pushed above it and done first.
void Board::RunMoveWork(size_t base)
{
    while (moveWork.size() > base) {
        if (endState != EndRunning) {
            // The move that ends the game stops every further change.
            moveWork.resize(base);
            return;
        }
        // task points into moveWork, whose storage a push may move, so cell is copied first and
        // index is stored before any push.
        MoveTask& task = moveWork.back();
        Cell* const cell = task.cell;
        switch (task.kind) {
        case TaskFlood: {
            int i = task.index;
            while (cell->neighbours[i] && cell->neighbours[i]->state != CellClosed)
                i++;
            Cell* next = cell->neighbours[i];
            if (!next) {
                moveWork.pop_back();
                break;
            }
            task.index = i + 1;
            // Pushed before the cell opens, so the auto-mark task BeginOpenCell may push runs
            // first and its marks are already in markCount when TaskFloodIf decides.
            moveWork.push_back({TaskFloodIf, next, 0});
            BeginOpenCell(next);
            break;
        }
        case TaskFloodIf:
            moveWork.pop_back();
            // Unlike LeftClick, a cell whose mines are all marked spreads only under optAutoOpen,
            // not under optAutoClear alone.
            if ((cell->mineCount == 0 && (optGame == GameNormal || optAutoClear || optAutoOpen))
                || (cell->mineCount == cell->markCount && optAutoOpen))
                moveWork.push_back({TaskFlood, cell, 1});
            break;
        case TaskAutoMarkList: {
            int i = task.index;
            while (cell->neighbours[i] && !CountsAsOpen(cell->neighbours[i]))
                i++;
            Cell* next = cell->neighbours[i];
            if (!next) {
                moveWork.pop_back();
                break;
            }
            task.index = i + 1;
            BeginAutoMark(next, false);
            break;
        }
        case TaskMarkNeighbours: {
            int i = task.index;
            while (cell->neighbours[i] && cell->neighbours[i]->state != CellClosed)
                i++;
            Cell* next = cell->neighbours[i];
            if (!next) {
                moveWork.pop_back();
                break;
            }
            task.index = i + 1;
            // Setting HintMine first sends BeginToggleMark down its confirmed-mine path: hintCount
            // and hintMines end unchanged, solverMines drops by one and the cell is queued.
            if (next->hint == HintNone && next->mine) {
                next->hint = HintMine;
                hintCount++;
                hintMines++;
            }
            BeginToggleMark(next);
            break;
        }
        case TaskChordList: {
            // No skipping here: BeginChord itself refuses closed cells and marked ones without
            // optMarks.
            Cell* next = cell->neighbours[task.index];
            if (!next) {
                moveWork.pop_back();
                break;
            }
            task.index++;
            BeginChord(next, false);
            break;
        }
        }
    }
}

// Returns 0 when nothing counts or the cell holds no mine, 1 when auto-marking began or a mine is
// now marked, and -1 when a mine's mark was taken off.
int Board::RightClick(Cell* cell)
{
    if (!started || endState != EndRunning)
        return 0;
    rightClicks++;
    if (cell->state == CellOpen)
        return AutoMarkAround(cell, true) ? 1 : 0;
    if (cell->state == CellClosed) {
        // Refused: no marks left, under HelpWhere a cell without a hint, under HelpWhat one
        // without HintMine, or a cell next to a satisfied one.
        if (minesLeft == 0 || (optClues == HelpWhere && cell->hint == HintNone)
            || (optClues == HelpWhat && cell->hint != HintMine) || IsNextToSatisfied(cell))
            return 0;
    } else if (cell->state == CellMarked) {
        if (optMarks && AutoMarkAround(cell, false))
            return 1;
    }
    ToggleMark(cell);
    // Under optAutoOpen the chord task that BeginToggleMark pushed has done this already;
    // optAutoClear alone opens around a satisfied marked cell here.
    if (endState == EndRunning && optMarks && cell->state == CellMarked && IsSatisfied(cell) && optAutoClear
        && !optAutoOpen)
        OpenAround(cell);
    if (!cell->mine)
        return 0;
    return cell->state == CellMarked ? 1 : -1;
}

// Returns 1 when the click opened a safe cell, chorded something open or opened the rim, and 0
// otherwise, a mine included.
int Board::LeftClick(Cell* cell)
{
    if (endState != EndRunning)
        return 0;
    leftClicks++;
    if (cell->state != CellClosed) {
        if (optGame == GameCross && !optAutoClear && !optAutoOpen)
            return 0;
        return Chord(cell, true) ? 1 : 0;
    }
    if (!started) {
        if (!sameGame) {
            // The Cross game always starts at cell 0, wherever the click was.
            if (optGame == GameCross)
                cell = &cells[0];
            firstCell = cell;
            if (!PlaceMines()) {
                // Nothing is placed and the candidate flags are gone: there
                // is no layout to replay either.
                leftClicks--;
                firstCell = nullptr;
                return 0;
            }
        } else if (optGame == GameCross || optStart == StartBlank) {
            cell = firstCell;
        }
        started = true;
        helpUsed = optClues;
        gamePanel->StartTiming();
        // Opens every closed rim cell, flooding from those with a zero count, until the game ends;
        // the clicked cell itself is not opened.
        if (PerimeterStart()) {
            for (int i = 0; perimeter[i] >= 0 && endState == EndRunning; i++) {
                Cell* rim = &cells[perimeter[i]];
                if (rim->state != CellClosed)
                    continue;
                OpenCell(rim);
                if (endState == EndRunning && rim->mineCount == 0)
                    OpenAround(rim);
            }
            return 1;
        }
    }
    // In these starts a blind click on a mine (no open neighbour) moves the mine first; if no
    // place is found the mine stays and the click loses.
    if (cell->mine && optGame == GameNormal && (optStart == StartDisplace || (optStart == StartBlank && !optLogical))
        && HasNoOpenNeighbour(cell))
        DisplaceMine(cell);
    OpenCell(cell);
    // A zero count, or all the cell's mines marked under optAutoClear or optAutoOpen, floods on
    // from the cell.
    if (endState == EndRunning
        && ((cell->mineCount == 0 && (optGame == GameNormal || optAutoClear || optAutoOpen))
            || (cell->mineCount == cell->markCount && (optAutoClear || optAutoOpen))))
        OpenAround(cell);
    return cell->mine ? 0 : 1;
}
