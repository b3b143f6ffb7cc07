// Random play on any board style, with the board's invariants checked after
// every move.
#pragma once

#include <string>
#include <vector>

#include "engine/hexagon_board.h"
#include "engine/random.h"
#include "engine/square_board.h"
#include "test_support.h"

// The board styles the property tests run on.
using PropertyStyles = ::testing::Types<SquareBoard, HexagonBoard, HexagonalBoard>;

// Checks the layout and the counters against the cells; the first fault
// found is returned as text, "" when everything holds. Without links the
// neighbour lists, which only a new layout changes, are taken as right.
inline std::string BoardFault(const Board& b, bool links = true)
{
    int marked = 0, wrongMarks = 0, minesUnmarked = 0, safeNotOpen = 0, confirmed = 0, mines = 0;
    int hinted = 0, hintedMines = 0;
    for (int i = 0; i < b.cellCount; i++) {
        const Cell& c = b.cells[i];
        auto at = [&c] { return " at cell " + std::to_string(c.x) + "," + std::to_string(c.y); };
        if (links && b.GridAt(c.x, c.y) != &c)
            return "grid entry" + at();
        if (links && c.neighbours[0] != &c)
            return "list does not start with the cell" + at();
        int n = 0, mineSum = 0, markSum = 0;
        for (; n < MaxNeighbourList && c.neighbours[n]; n++) {
            const Cell* o = c.neighbours[n];
            mineSum += o->mine;
            markSum += o->state == CellMarked;
            if (!links)
                continue;
            for (int k = 0; k < n; k++)
                if (c.neighbours[k] == o)
                    return "cell twice in a list" + at();
            bool back = false;
            for (Cell* const* p = o->neighbours; *p; p++)
                back |= *p == &c;
            if (!back)
                return "neighbour relation not mutual" + at();
        }
        if (n == MaxNeighbourList)
            return "list not ended" + at();
        int bits = 0;
        for (uint32_t d = c.directions; links && d; d &= d - 1)
            bits++;
        if (links && (bits != n || !(c.directions & 16)))
            return "directions" + at();
        if (c.mineCount != mineSum)
            return "mineCount" + at();
        if (c.markCount != markSum)
            return "markCount" + at();
        switch (c.state) {
        case CellOpen:
            if (c.hint != HintNone)
                return "hint on an open cell" + at();
            break;
        case CellClosed:
            if (c.hint != HintNone && c.hint != HintMine && c.hint != HintSafe)
                return "hint of a closed cell" + at();
            break;
        case CellMarked:
            if (c.hint != HintNone && c.hint != HintMarkedSafe && c.hint != HintMarked)
                return "hint of a marked cell" + at();
            break;
        default:
            return "state" + at();
        }
        mines += c.mine;
        marked += c.state == CellMarked;
        wrongMarks += c.state == CellMarked && !c.mine;
        minesUnmarked += c.mine && c.state != CellMarked;
        safeNotOpen += !c.mine && c.state != CellOpen;
        confirmed += c.state == CellMarked && c.hint == HintNone;
        hinted += c.hint == HintMine || c.hint == HintSafe || c.hint == HintMarkedSafe;
        hintedMines += c.hint == HintMine;
    }
    if (!b.started)
        return b.endState == EndRunning ? "" : "ended before it started";
    if (mines != b.currentSize.mines)
        return "mine total " + std::to_string(mines);
    if (b.safeClosed != safeNotOpen)
        return "safeClosed";
    if (b.minesUnmarked != minesUnmarked)
        return "minesUnmarked";
    if (b.minesLeft != b.currentSize.mines - marked + (b.endState == EndLost ? wrongMarks : 0))
        return "minesLeft";
    if (b.endState == EndRunning) {
        if (b.hintCount != hinted)
            return "hintCount";
        if (b.hintMines != hintedMines)
            return "hintMines";
        if (b.solverMines != b.currentSize.mines - confirmed)
            return "solverMines";
    }
    return "";
}

// Everything a move may change, except what the end of a game itself sets.
inline std::vector<int> PlayState(const Board& b)
{
    std::vector<int> s{b.safeClosed, b.minesUnmarked, b.leftClicks, b.rightClicks, b.hintCount, b.hintMines,
                       b.solverMines, b.crossDistance, b.started};
    const size_t base = s.size();
    s.resize(base + 5 * static_cast<size_t>(b.cellCount));
    int* p = s.data() + base;
    for (int i = 0; i < b.cellCount; i++) {
        const Cell& c = b.cells[i];
        *p++ = c.state;
        *p++ = c.hint;
        *p++ = c.markCount;
        *p++ = c.mine;
        *p++ = c.mineCount;
    }
    return s;
}

// What the hint solver left behind must agree with the layout: hints are
// right, the queue and the to-do list are empty, every stored set is in
// normal form and counts the real mines among its cells.
inline std::string SolverFault(const Board& b)
{
    for (int i = 0; i < b.cellCount; i++) {
        const Cell& c = b.cells[i];
        const std::string at = " at cell " + std::to_string(c.x) + "," + std::to_string(c.y);
        if (c.hint == HintSafe && c.mine)
            return "shown safe but a mine" + at;
        if (c.hint == HintMine && !c.mine)
            return "shown a mine but safe" + at;
        if (c.hint == HintMarkedSafe && c.mine)
            return "mark judged wrong on a mine" + at;
        if (c.state == CellMarked && c.hint == HintNone && !c.mine)
            return "mark confirmed on a safe cell" + at;
    }
    if (!b.queue.Empty())
        return "queue not empty";
    if (b.sets.todoHead || b.sets.todoTail)
        return "to-do list not empty";
    for (int i = 0; i < b.sets.Count(); i++) {
        const MineSet* s = b.sets.At(i);
        const std::string which = " in set " + std::to_string(s->x) + "," + std::to_string(s->y) + "/" +
                                  std::to_string(s->mask);
        if (!(s->mask & MaskCol0) || !(s->mask & MaskRow0) || (s->mask & ~MaskAll))
            return "not in normal form" + which;
        int mines = 0;
        for (int bit = 0; bit < 9; bit++) {
            if (!(s->mask & (1u << bit)))
                continue;
            const Cell* c = b.GridAt(b.StepX(s->x, bit % 3), b.StepY(s->y, bit / 3));
            if (!c)
                return "no cell" + which;
            mines += c->mine;
        }
        if (mines != s->mines)
            return "count " + std::to_string(s->mines) + " but " + std::to_string(mines) + " mines" + which;
        if (s->mines <= 0 || s->mines >= BitCount(s->mask))
            return "decided set kept" + which;
    }
    return "";
}

// A cell that fits, looked for from a random place; a random cell if none.
template <class Fits>
Cell* PickCell(Board& b, Fits fits)
{
    const int start = Rand() % b.cellCount;
    for (int k = 0; k < b.cellCount; k++) {
        Cell* c = &b.cells[(start + k) % b.cellCount];
        if (fits(*c))
            return c;
    }
    return &b.cells[start];
}

// One click of a game.
struct Move {
    Cell* cell;
    bool right;
};

// The usual mix of moves: mostly useful ones (a safe cell opened, a mine
// marked, a chord), some wrong marks and some clicks anywhere.
inline Move RandomMove(Board& b)
{
    const int roll = Rand() % 20;
    if (roll < 8)
        return {PickCell(b, [](const Cell& c) { return c.state == CellClosed && !c.mine; }), false};
    if (roll < 11)
        return {PickCell(b, [](const Cell& c) { return c.state != CellClosed; }), false};
    if (roll < 17)
        return {PickCell(b, [](const Cell& c) { return c.mine ? c.state == CellClosed : Rand() % 6 == 0; }), true};
    const bool right = Rand() % 2;
    return {&b.cells[Rand() % b.cellCount], right};
}

// How PlayRandomGame plays.
struct PlayOptions {
    int newGame = LevelNewGame;            // or LevelSameGame: the layout before again
    Move (*chooseMove)(Board&) = RandomMove;
    bool linksEveryMove = true;            // else the neighbour lists only at the start and the end
};

// Plays one game with moves from chooseMove, as the panel would: a release
// after most presses and afterMove, the panel's work after every counted
// move, which returns a fault or "". A few clicks after the end must change
// nothing. Returns the first fault found.
template <class AfterMove>
std::string PlayRandomGame(Board& b, RecordingPanel& panel, int maxMoves, AfterMove afterMove,
                           const PlayOptions& options = {})
{
    b.NewGame(options.newGame);
    panel.tiles.clear();
    std::vector<int> atEnd;
    panel.onStopTiming = [&] { atEnd = PlayState(b); };
    const int first = b.LeftClick(&b.cells[Rand() % b.cellCount]);
    if (!b.started)
        return "the first click did not start the game";
    std::string fault = BoardFault(b);
    if (fault.empty())
        fault = afterMove(first);
    if (!fault.empty())
        return "after the first click: " + fault;
    int afterEnd = 0;
    for (int move = 0; move < maxMoves && afterEnd < 3; move++) {
        const bool wasOver = b.endState != EndRunning;
        afterEnd += wasOver;
        const std::vector<int> before = PlayState(b);
        const int leftBefore = b.leftClicks, rightBefore = b.rightClicks;
        const auto [cell, right] = options.chooseMove(b);
        if (!cell)
            return "no move found in move " + std::to_string(move);
        panel.tiles.clear();
        const int result = right ? b.RightClick(cell) : b.LeftClick(cell);
        if (Rand() % 10)
            b.ReleasePress();
        const std::string where = std::string(right ? "right" : "left") + " click " + std::to_string(move) +
                                  " on " + std::to_string(cell->x) + "," + std::to_string(cell->y) + ": ";
        if (right ? (result < -1 || result > 1) : (result < 0 || result > 1))
            return where + "result " + std::to_string(result);
        if (wasOver) {
            if (result != 0 || PlayState(b) != before)
                return where + "a click after the end changed the game";
            continue;
        }
        if (right ? b.rightClicks != rightBefore + 1 : b.leftClicks != leftBefore + 1)
            return where + "click not counted";
        if (b.endState != EndRunning && PlayState(b) != atEnd)
            return where + "the game changed after the move that ended it";
        fault = BoardFault(b, options.linksEveryMove || b.endState != EndRunning);
        if (fault.empty() && result != 0 && b.endState == EndRunning)
            fault = afterMove(result);
        if (!fault.empty())
            return where + fault;
    }
    panel.onStopTiming = nullptr;
    return "";
}
