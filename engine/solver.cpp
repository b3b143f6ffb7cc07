// Deduction: what logic alone can tell of the closed cells.
#include "engine/board.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/tree234.h"

namespace {
// A cell the solver has not settled: either closed with no hint, or marked by the player but not
// yet confirmed (hint HintMarked).
bool Undecided(const Cell* c)
{
    return (c->state == CellClosed && c->hint == HintNone) || (c->state == CellMarked && c->hint == HintMarked);
}

// Counted as a mine: hinted as one, or marked with HintNone, which is what ApplyDeduction leaves
// on a mark it proves to be a mine.
bool KnownMine(const Cell* c)
{
    return c->hint == HintMine || (c->state == CellMarked && c->hint == HintNone);
}

// The cells of a 3x3 area by bit (row bit / 3, column bit % 3); the
// columns and rows are stepped once for all nine.
struct Area {
    int column[3];
    int row[3];
    // Offsets 0..2 are stepped from the corner (x, y), so on a wrapping board the area may
    // straddle an edge. column[i] and row[i] are the board coordinates of the area's column i and
    // row i.
    Area(const Board& b, int x, int y)
    {
        for (int i = 0; i < 3; i++) {
            column[i] = b.StepX(x, i);
            row[i] = b.StepY(y, i);
        }
    }
    // Example: bit 5 is row 1, column 2.
    Cell* At(const Board& b, int bit) const { return b.GridAt(column[bit % 3], row[bit / 3]); }
};

// Entry 0 of the neighbour list is skipped; the list ends at a null pointer.
bool HasOpenNeighbour(const Cell* c)
{
    for (Cell* const* p = c->neighbours + 1; *p; p++)
        if ((*p)->state == CellOpen)
            return true;
    return false;
}
}

// Settles every cell in mask of the area at (x, y): all as mines when mines is nonzero, all as
// safe when it is zero. In hint mode only hints are set and drawn; otherwise cells are really
// marked or opened. Each cell settled here is queued so that Solve rechecks what it affects. Cells
// that are already decided are left alone.
void Board::ApplyDeduction(bool hintMode, int x, int y, uint32_t mask, int mines)
{
    if (!mask)
        return;
    const Area area(*this, x, y);
    // The loop ends as soon as no set bit remains at or above bit.
    for (int bit = 0; mask >> bit; bit++) {
        if (!(mask & (1u << bit)))
            continue;
        Cell* c = area.At(*this, bit);
        if (c->state == CellClosed && c->hint == HintNone) {
            // hintCount counts decisions in both modes; hintMines counts those that were mines.
            hintCount++;
            if (mines)
                hintMines++;
            queue.Push(c);
            if (hintMode) {
                c->hint = mines ? HintMine : HintSafe;
                if (optClues >= HelpWhere)
                    DrawCellImage(c, optClues == HelpWhere ? ImageWhere : c->hint);
            } else {
                c->state = mines ? CellMarked : CellOpen;
            }
        } else if (c->state == CellMarked && c->hint == HintMarked) {
            c->hint = mines ? HintNone : HintMarkedSafe;
            if (optClues >= HelpWhere)
                DrawCell(c);
            if (mines)
                solverMines--;
            else
                hintCount++;
            // Either way the mark is decided now: the stored sets drop it.
            queue.Push(c);
        }
    }
}

// Reduces the claim "mask holds mines mines" to its undecided cells: each known mine lowers the
// count, and open or safe cells drop out. A claim that is then all mines or all safe is applied at
// once. Any other claim is stored as a set, and the store keeps each set only once.
void Board::CheckSet(bool hintMode, int x, int y, uint32_t mask, int mines)
{
    uint32_t undecided = 0;
    const Area area(*this, x, y);
    for (int bit = 0; mask >> bit; bit++) {
        if (!(mask & (1u << bit)))
            continue;
        const Cell* c = area.At(*this, bit);
        if (Undecided(c))
            undecided |= 1u << bit;
        else if (KnownMine(c))
            mines--;
    }
    // Nothing is left to learn once every cell of the claim is settled.
    if (!undecided)
        return;
    // Example: 5 cells with 3 mines, where one cell is a known mine and one is open, leaves 3
    // undecided cells with 2 mines, so a set is stored. With 2 undecided cells and 2 mines, both
    // would be marked at once.
    if (mines == 0 || mines == BitCount(undecided))
        ApplyDeduction(hintMode, x, y, undecided, mines);
    else
        sets.Add(x, y, undecided, mines);
}

// Deduces until nothing more follows. With n == 0 it runs in hint mode and returns the number of
// new decisions. Otherwise, whenever it is stuck, it perturbs the layout using the n candidates
// and goes on. It then returns the number of perturbations, or -1 when the search budget or
// Perturb fails.
int Board::Solve(int* candidates, int n)
{
    const bool hintMode = n == 0;
    const int startCount = hintCount;
    int perturbations = 0;
    for (;;) {
        // The cell queue is drained first. Each settled cell reshapes the sets that hold it, and
        // an open cell, or a confirmed mark under optMarks, adds its own count as a new claim.
        while (Cell* cell = queue.Pop()) {
            // Sets holding the cell lose it now that it is decided.
            for (MineSet** p = sets.Overlapping(cell->x, cell->y, 1); *p; p++) {
                MineSet* s = *p;
                // The claim is recomputed without the settled cell and stored anew, and only then
                // is the old set removed.
                CheckSet(hintMode, s->x, s->y, s->mask, s->mines);
                sets.Remove(s);
            }
            if (cell->state == CellOpen || (optMarks && cell->state == CellMarked && cell->hint == HintNone))
                CheckSet(hintMode, StepX(cell->x, -1), StepY(cell->y, -1), cell->directions, cell->mineCount);
        }
        if (MineSet* s = sets.PopTodo()) {
            // A set that is all mines or all safe is applied and removed without comparing it to
            // others.
            if (s->mines == 0 || s->mines == BitCount(s->mask)) {
                ApplyDeduction(hintMode, s->x, s->y, s->mask, s->mines);
                sets.Remove(s);
                continue;
            }
            // s is compared with each overlapping set: swing holds the cells only s has, and
            // s2wing the cells only s2 has.
            for (MineSet** p = sets.Overlapping(s->x, s->y, s->mask); *p; p++) {
                MineSet* s2 = *p;
                if (s2 == s)
                    continue;
                const uint32_t swing = OverlapMask(s->x, s->y, s->mask, s2->x, s2->y, s2->mask, true);
                const uint32_t s2wing = OverlapMask(s2->x, s2->y, s2->mask, s->x, s->y, s->mask, true);
                const int swc = BitCount(swing);
                const int s2wc = BitCount(s2wing);
                // Example: s has 3 cells with 2 mines, and s2 is 2 of those cells with 1 mine.
                // swing has 1 cell, which equals 2 - 1, so that cell is a mine; s2wing is empty,
                // so the second call does nothing.
                if (swc == s->mines - s2->mines || s2wc == s2->mines - s->mines) {
                    // The cells only one set has hold all of its extra mines.
                    ApplyDeduction(hintMode, s->x, s->y, swing, swc == s->mines - s2->mines);
                    ApplyDeduction(hintMode, s2->x, s2->y, s2wing, s2wc == s2->mines - s->mines);
                } else if (swc == 0 && s2wc > 0) {
                    sets.Add(s2->x, s2->y, s2wing, s2->mines - s->mines);
                } else if (s2wc == 0 && swc > 0) {
                    sets.Add(s->x, s->y, swing, s->mines - s2->mines);
                }
            }
            continue;
        }

        // Stuck. A conclusion counts as progress only when it changed a cell.
        const int stamp = hintCount - solverMines;
        if (optGame == GameCross) {
            // Nothing lies around the far corner: a cell there next to an
            // open cell is safe.
            Cell* last = &cells[cellCount - 1];
            // This applies only while the far corner is still closed and has no hint.
            if (last->state == CellClosed && last->hint == HintNone) {
                for (Cell** p = last->neighbours + 1; *p; p++) {
                    Cell* nb = *p;
                    if (nb->state == CellOpen)
                        ApplyDeduction(hintMode, last->x, last->y, 1, 0);
                    else if (nb->state == CellClosed && nb->hint == HintNone && HasOpenNeighbour(nb))
                        ApplyDeduction(hintMode, nb->x, nb->y, 1, 0);
                }
                if (hintCount - solverMines != stamp)
                    continue;
            }
        }
        // The solver is done once hintCount has caught up with solverMines + safeClosed.
        const int undecided = solverMines + safeClosed - hintCount;
        const int minesLeft = solverMines - hintMines;
        if (undecided == 0)
            break;
        // Global count: when no mine is left, or the mines left equal the undecided cells, every
        // undecided cell is settled the same way.
        if (optGame == GameNormal && (minesLeft == 0 || minesLeft == undecided)) {
            for (int i = 0; i < cellCount; i++)
                if (Undecided(&cells[i]))
                    ApplyDeduction(hintMode, cells[i].x, cells[i].y, 1, minesLeft);
            if (hintCount - solverMines != stamp)
                continue;
        }
        // The subset search below runs only with one to ten stored sets; with more it is skipped.
        const int setCount = sets.Count();
        if (optGame == GameNormal && setCount >= 1 && setCount <= 10) {
            // Sets without a common cell hold the sum of their mines; the
            // cells outside them may then be all safe or all mines.
            MineSet* S[10];
            for (int i = 0; i < setCount; i++)
                S[i] = sets.At(i);
            int cellsIn = BitCount(S[0]->mask), sum = S[0]->mines;
            for (int i = 1; i < setCount; i++) {
                const uint32_t own = OverlapMask(S[i]->x, S[i]->y, S[i]->mask, S[i - 1]->x, S[i - 1]->y,
                                                 S[i - 1]->mask, true);
                cellsIn += BitCount(own);
                sum += S[i]->mines - (own != S[i]->mask ? 1 : 0);
            }
            if (!(sum < minesLeft && undecided - cellsIn > minesLeft)) {
                bool used[10] = {};
                int m = minesLeft, u = undecided, cursor = 0;
                bool found = false;
                // A walk over the sets in index order. A set is taken when it shares no cell with
                // an earlier taken set, and m and u drop by its mines and its cells. At the end
                // the walk checks whether the cells outside the taken sets are all mines or all
                // safe. If they are not, it drops the last taken set and resumes after it.
                for (;;) {
                    if (cursor < setCount) {
                        bool free = true;
                        for (int j = 0; j < cursor && free; j++)
                            if (used[j]
                                && OverlapMask(S[cursor]->x, S[cursor]->y, S[cursor]->mask, S[j]->x, S[j]->y,
                                               S[j]->mask, false))
                                free = false;
                        used[cursor] = free;
                        if (free) {
                            m -= S[cursor]->mines;
                            u -= BitCount(S[cursor]->mask);
                        }
                        cursor++;
                        continue;
                    }
                    // u > 0 requires at least one cell outside the taken sets to settle.
                    if (u > 0 && (m == 0 || m == u)) {
                        found = true;
                        break;
                    }
                    int j = setCount - 1;
                    while (j >= 0 && !used[j])
                        j--;
                    // No set is taken any more, so the walk ends without a result.
                    if (j < 0)
                        break;
                    used[j] = false;
                    m += S[j]->mines;
                    u += BitCount(S[j]->mask);
                    cursor = j + 1;
                }
                // Each undecided cell outside the taken sets gets the common answer: safe when m
                // is 0, a mine when m equals u.
                if (found) {
                    for (int i = 0; i < cellCount; i++) {
                        Cell* c = &cells[i];
                        if (!Undecided(c))
                            continue;
                        bool inside = false;
                        for (int j = 0; j < setCount && !inside; j++)
                            inside = used[j] && OverlapMask(S[j]->x, S[j]->y, S[j]->mask, c->x, c->y, 1, false);
                        if (!inside)
                            ApplyDeduction(hintMode, c->x, c->y, 1, m);
                    }
                    if (hintCount - solverMines != stamp)
                        continue;
                }
            }
        }
        // Hint mode never changes the layout, so it stops here.
        if (hintMode)
            break;
        if (optGame == GameCross && cells[cellCount - 1].state == CellOpen)
            break;
        // A limited search gives up when it is spent.
        if (!ChargeSearch(n + 600))
            return -1;
        perturbations++;
        layoutPerturbations++;
        PerturbChanges* changes;
        // A random stored set's area is passed to Perturb when there is one; otherwise an empty
        // area is passed.
        if (setCount > 0) {
            const MineSet* s = sets.At(Rand() % setCount);
            changes = Perturb(s->x, s->y, s->mask, candidates, n);
        } else {
            changes = Perturb(0, 0, 0, candidates, n);
        }
        if (!changes)
            return -1;
        // For each moved mine, every set holding that cell has its count changed by delta and goes
        // back on the to-do list. A cell with a negative delta that is not closed is queued as
        // well.
        for (int i = 0; i < changes->count; i++) {
            const PerturbChange& ch = changes->entries[i];
            Cell* c = GridAt(ch.x, ch.y);
            if (ch.delta < 0 && c->state != CellClosed)
                queue.Push(c);
            for (MineSet** p = sets.Overlapping(ch.x, ch.y, 1); *p; p++) {
                (*p)->mines += ch.delta;
                sets.PushTodo(*p);
            }
        }
        // The caller frees both the change list and its entries.
        MemFree(changes->entries);
        MemFree(changes);
    }
    return hintMode ? hintCount - startCount : perturbations;
}
