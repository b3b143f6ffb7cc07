// Layouts that logic can finish: solving from the start, and moving mines
// where the solver gets stuck.
#include <algorithm>
#include <vector>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/tree234.h"

namespace {
// A candidate outside the stuck set, with its class (1 undecided next to a
// decided cell, 2 other undecided, 3 decided) and a random sort key.
struct PerturbCandidate {
    int32_t x;
    int32_t y;
    int32_t cls;
    int32_t key;
    int32_t order;  // place in the candidate array: equal records keep it
};

int ComparePerturbCandidates(const void* av, const void* bv)
{
    const PerturbCandidate* a = static_cast<const PerturbCandidate*>(av);
    const PerturbCandidate* b = static_cast<const PerturbCandidate*>(bv);
    if (a->cls != b->cls)
        return a->cls - b->cls;
    return a->key - b->key;
}

bool Before(const PerturbCandidate& a, const PerturbCandidate& b)
{
    const int c = ComparePerturbCandidates(&a, &b);
    return c < 0 || (c == 0 && a.order < b.order);
}

// The records in sorted order, sorted only as far as they are read: the
// walk over them mostly stops after a few.
class SortedCandidates {
public:
    explicit SortedCandidates(std::vector<PerturbCandidate>& records) : r(records) {}
    const PerturbCandidate* Next()
    {
        if (read == r.size())
            return nullptr;
        if (read == sorted) {
            const size_t end = std::min(r.size(), sorted + chunk);
            std::partial_sort(r.begin() + sorted, r.begin() + end, r.end(), Before);
            sorted = end;
            chunk *= 2;
        }
        return &r[read++];
    }

private:
    std::vector<PerturbCandidate>& r;
    size_t read = 0, sorted = 0, chunk = 16;
};

bool HasOpenOrMarkedNeighbour(const Cell* c)
{
    for (Cell* const* p = c->neighbours + 1; *p; p++)
        if ((*p)->state != CellClosed)
            return true;
    return false;
}

bool HasClosedNeighbour(const Cell* c)
{
    for (Cell* const* p = c->neighbours + 1; *p; p++)
        if ((*p)->state == CellClosed)
            return true;
    return false;
}

// A region of undecided candidates found by the whole-board perturbation.
struct Region {
    std::vector<Cell*> safe;
    std::vector<Cell*> borderMines;
};
}

bool Board::SolveLayout(int* candidates, int n)
{
    for (;;) {
        if (PerimeterStart()) {
            for (int i = 0; perimeter[i] >= 0; i++) {
                Cell* c = &cells[perimeter[i]];
                c->state = CellOpen;
                queue.Push(c);
                hintCount++;
            }
        } else {
            firstCell->state = CellOpen;
            queue.Push(firstCell);
            hintCount++;
        }
        const int result = Solve(candidates, n);
        for (int i = 0; i < cellCount; i++)
            cells[i].state = CellClosed;
        hintMines = 0;
        hintCount = 0;
        sets.Clear();
        queue.Clear();
        if (result == 0)
            return true;
        if (result < 0)
            return false;
    }
}

Board::PerturbChanges* Board::Perturb(int x, int y, uint32_t mask, const int* candidates, int n)
{
    std::vector<PerturbChange> list;
    if (mask) {
        std::vector<PerturbCandidate> outside;
        outside.reserve(n);
        for (int i = 0; i < n; i++) {
            const Cell* c = &cells[candidates[i]];
            const int dx = DiffX(c->x, x);
            const int dy = DiffY(c->y, y);
            if (dx >= 0 && dx <= 2 && dy >= 0 && dy <= 2 && (mask & (1u << (dy * 3 + dx))))
                continue;
            int cls = 3;
            if (c->state == CellClosed)
                cls = HasOpenOrMarkedNeighbour(c) ? 1 : 2;
            outside.push_back({c->x, c->y, cls, Rand(), i});
        }
        SortedCandidates sorted(outside);
        // A cell the start rule keeps free (near the far corner of the
        // Cross game) may lie in the set: such a set is never filled.
        std::vector<char> isCandidate(cellCount, 0);
        for (int i = 0; i < n; i++)
            isCandidate[candidates[i]] = 1;
        std::vector<Cell*> setFull, setEmpty;
        bool canFill = true;
        for (int bit = 0; mask >> bit; bit++) {
            if (!(mask & (1u << bit)))
                continue;
            Cell* c = GridAt(StepX(x, bit % 3), StepY(y, bit / 3));
            if (c->mine)
                setFull.push_back(c);
            else if (isCandidate[c - cells.data()])
                setEmpty.push_back(c);
            else
                canFill = false;
        }
        const size_t full = setFull.size(), empty = setEmpty.size();
        std::vector<Cell*> fullOutside, emptyOutside;
        while (const PerturbCandidate* pc = sorted.Next()) {
            Cell* c = GridAt(pc->x, pc->y);
            (c->mine ? fullOutside : emptyOutside).push_back(c);
            if (emptyOutside.size() == full || (canFill && fullOutside.size() == empty))
                break;
        }
        if (emptyOutside.size() == full) {
            // Empty the set: its mines move out.
            for (Cell* c : emptyOutside)
                list.push_back({c->x, c->y, 1});
            for (Cell* c : setFull)
                list.push_back({c->x, c->y, -1});
        } else if (canFill && fullOutside.size() == empty) {
            // Fill the set.
            for (Cell* c : fullOutside)
                list.push_back({c->x, c->y, -1});
            for (Cell* c : setEmpty)
                list.push_back({c->x, c->y, 1});
        } else {
            // Fill it as far as the mines found outside go.
            const size_t k = fullOutside.size() < empty ? fullOutside.size() : empty;
            for (size_t j = 0; j < k; j++)
                list.push_back({fullOutside[j]->x, fullOutside[j]->y, -1});
            for (size_t j = 0; j < k; j++)
                std::swap(setEmpty[j], setEmpty[j + Rand() % static_cast<int>(setEmpty.size() - j)]);
            for (size_t j = 0; j < k; j++)
                list.push_back({setEmpty[j]->x, setEmpty[j]->y, 1});
        }
    } else {
        if (n == 0)
            return nullptr;
        std::vector<unsigned char> seen(static_cast<size_t>(columns) * rows, 1);
        auto at = [this](const Cell* c) { return static_cast<size_t>(c->y) * columns + c->x; };
        for (int i = 0; i < n; i++)
            seen[at(&cells[candidates[i]])] = 0;
        std::vector<Region> regions;
        for (int i = 0; i < n && regions.size() < 10; i++) {
            Cell* start = &cells[candidates[i]];
            if (start->state != CellClosed || seen[at(start)])
                continue;
            seen[at(start)] = 1;
            regions.emplace_back();
            Region& region = regions.back();
            for (Cell* c = start; c; c = queue.Pop()) {
                if (!c->mine)
                    region.safe.push_back(c);
                for (Cell** p = c->neighbours + 1; *p; p++) {
                    Cell* nb = *p;
                    if (seen[at(nb)])
                        continue;
                    seen[at(nb)] = 1;
                    if (nb->state == CellMarked)
                        region.borderMines.push_back(nb);
                    else if (nb->state == CellClosed)
                        queue.Push(nb);
                }
            }
        }
        const size_t beforeTenth = regions.size() < 10 ? regions.size() : 9;
        bool anySafe = false;
        for (size_t r = 0; r < beforeTenth; r++)
            anySafe |= !regions[r].safe.empty();
        if (anySafe) {
            for (const Region& region : regions) {
                // A region without a mine on its border has nothing to swap.
                if (region.safe.empty() || region.borderMines.empty())
                    continue;
                Cell* in = region.safe[Rand() % static_cast<int>(region.safe.size())];
                Cell* out = region.borderMines[Rand() % static_cast<int>(region.borderMines.size())];
                list.push_back({in->x, in->y, 1});
                list.push_back({out->x, out->y, -1});
            }
        } else {
            std::vector<Cell*> safe, mines;
            for (int i = 0; i < n; i++)
                if (cells[candidates[i]].mineCount == 0)
                    safe.push_back(&cells[candidates[i]]);
            for (size_t r = 0; r < beforeTenth; r++)
                mines.insert(mines.end(), regions[r].borderMines.begin(), regions[r].borderMines.end());
            if (mines.empty()) {
                if (regions.size() == 10)
                    mines = regions[9].borderMines;
                for (int i = 0; i < n; i++) {
                    Cell* c = &cells[candidates[i]];
                    if (c->mine && HasClosedNeighbour(c))
                        mines.push_back(c);
                }
            }
            if (safe.empty() || mines.empty())
                return nullptr;
            Cell* in = safe[Rand() % static_cast<int>(safe.size())];
            Cell* out = mines[Rand() % static_cast<int>(mines.size())];
            list.push_back({in->x, in->y, 1});
            list.push_back({out->x, out->y, -1});
        }
        if (list.empty())
            return nullptr;
    }
    for (const PerturbChange& ch : list) {
        Cell* c = GridAt(ch.x, ch.y);
        c->mine = ch.delta > 0 ? 1 : 0;
        AddMineCount(c, ch.delta);
        if (c->state != CellClosed) {
            if (ch.delta > 0) {
                c->state = CellMarked;
                hintMines++;
            } else {
                c->state = CellOpen;
                hintMines--;
            }
        }
    }
    PerturbChanges* changes = static_cast<PerturbChanges*>(MemAlloc(sizeof(PerturbChanges)));
    changes->count = static_cast<int32_t>(list.size());
    changes->entries = static_cast<PerturbChange*>(MemAlloc(sizeof(PerturbChange) * (list.size() ? list.size() : 1)));
    for (size_t i = 0; i < list.size(); i++)
        changes->entries[i] = list[i];
    return changes;
}
