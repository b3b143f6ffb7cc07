// Layouts that logic can finish: solving from the start, and moving mines
// where the solver gets stuck.
#include <algorithm>
#include <climits>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/tree234.h"

namespace {
// The candidates outside a stuck set, in the order the set form takes them:
// undecided cells next to a decided one first (class 1), then the other
// undecided cells (class 2), then decided cells (class 3), each class by a
// random key and ties by place in the candidate array. The records are
// sorted a band of keys at a time, as far as they are read, and a cell's
// class is looked at only when its turn comes: the walk mostly stops after
// a few.
class OutsideCandidates {
public:
    // The lists are the board's, kept from call to call: a perturbation
    // comes after every stuck point, and lists of thousands of records made
    // afresh each time cost more than the walk.
    OutsideCandidates(Board& board, const int* candidates, int n)
        : b(board), c(candidates), records(board.perturbRecords), band(board.perturbBand)
    {
        records.clear();
        records.reserve(n);
        band.clear();
    }
    // Called in candidate order: each record draws its key.
    void Add(int index) { records.push_back(static_cast<uint64_t>(Rand()) << 32 | static_cast<uint32_t>(index)); }
    Cell* Next()
    {
        for (;;) {
            if (read == band.size()) {
                if (bandEnd > RAND_LIMIT)
                    break;
                NextBand();
                continue;
            }
            Cell* cell = &b.cells[c[static_cast<uint32_t>(band[read++])]];
            if (cell->state != CellClosed)
                decided.push_back(cell);
            else if (HasOpenOrMarkedNeighbour(cell))
                return cell;
            else
                undecided.push_back(cell);
        }
        if (taken < undecided.size())
            return undecided[taken++];
        if (taken - undecided.size() < decided.size())
            return decided[taken++ - undecided.size()];
        return nullptr;
    }

private:
    // The records whose keys come next, sorted: some 32 at first, twice as
    // many each time after.
    void NextBand()
    {
        const int64_t width = std::max<int64_t>(1, (int64_t{RAND_LIMIT} + 1) * 32 / std::max<size_t>(records.size(), 1));
        const int64_t start = bandEnd;
        bandEnd = std::min<int64_t>(start + (width << bands++), int64_t{RAND_LIMIT} + 1);
        const uint64_t lo = static_cast<uint64_t>(start) << 32, hi = static_cast<uint64_t>(bandEnd) << 32;
        band.clear();
        for (uint64_t r : records)
            if (r >= lo && r < hi)
                band.push_back(r);
        std::sort(band.begin(), band.end());
        read = 0;
    }
    static bool HasOpenOrMarkedNeighbour(const Cell* cell)
    {
        for (Cell* const* p = cell->neighbours + 1; *p; p++)
            if ((*p)->state != CellClosed)
                return true;
        return false;
    }
    Board& b;
    const int* c;
    std::vector<uint64_t>& records;  // key << 32 | place in the candidate array
    std::vector<uint64_t>& band;     // the records of the band in hand, sorted
    size_t read = 0;                // of the band
    int64_t bandEnd = 0;            // keys below it have been banded
    int bands = 0;
    std::vector<Cell*> undecided, decided;  // classes 2 and 3 met so far, in order
    size_t taken = 0;                       // of those, handed out
};

// With skip, neighbours it flags (by cell index) do not count.
bool HasClosedNeighbour(const Cell* c, const Cell* first = nullptr, const std::vector<char>* skip = nullptr)
{
    for (Cell* const* p = c->neighbours + 1; *p; p++)
        if ((*p)->state == CellClosed && !(skip && (*skip)[*p - first]))
            return true;
    return false;
}

// The mine a region's wall gives up: any, but in the Cross game every
// other time the one nearest the far corner (the first of those in wall
// order). Only a way there counts there, and openings taken at random all
// along a long wall cost thousands of perturbations on a dense board; the
// random half keeps a stuck point from coming back round after round.
Board::PerturbChange WallOpening(const Board& b, const std::vector<Cell*>& wall)
{
    const Cell* out = nullptr;
    if (optGame == GameCross && Rand() % 2 == 0) {
        for (const Cell* c : wall)
            if (!out || b.DistanceToFarCorner(c) < b.DistanceToFarCorner(out))
                out = c;
    } else {
        out = wall[Rand() % static_cast<int>(wall.size())];
    }
    return {out->x, out->y, -1};
}

bool InNeighbourList(const Cell* c, const Cell* other)
{
    for (Cell* const* p = c->neighbours; *p; p++)
        if (*p == other)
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
        regionScanStart = 0;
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
        // A round solves from the start again, some hundred steps a cell.
        if (result < 0 || !ChargeSearch(int64_t{100} * cellCount))
            return false;
    }
}

bool Board::PlaceAroundCorridor(int* candidates, int n)
{
    // Steps from the last cell. Once an open cell lies two steps from it,
    // the Cross rule of the solver opens the way: the corridor ends three
    // steps away.
    const int last = cellCount - 1;
    std::vector<int> toLast(cellCount, INT_MAX), order{last};
    toLast[last] = 0;
    for (size_t i = 0; i < order.size(); i++)
        for (Cell* const* p = cells[order[i]].neighbours + 1; *p; p++) {
            const int j = static_cast<int>(*p - cells.data());
            if (toLast[j] == INT_MAX) {
                toLast[j] = toLast[order[i]] + 1;
                order.push_back(j);
            }
        }
    std::vector<char> kept(cellCount, 1);
    for (int i = 0; i < n; i++)
        kept[candidates[i]] = 0;
    // The corridor is the way from the first cell that keeps the fewest
    // candidates free: each step costs those of its neighbour list that the
    // step before had not. Along an edge that is two squares, across the
    // middle three, on a slant five.
    std::vector<int> cost(cellCount, INT_MAX), from(cellCount, -1);
    using Entry = std::pair<int, int>;  // cost, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[0] = 0;
    open.push({0, 0});
    int end = -1;
    while (!open.empty()) {
        const auto [d, i] = open.top();
        open.pop();
        if (d > cost[i])
            continue;
        if (toLast[i] <= 3) {
            end = i;
            break;
        }
        const Cell* c = &cells[i];
        for (Cell* const* p = c->neighbours + 1; *p; p++) {
            int added = 0;
            for (Cell* const* q = (*p)->neighbours; *q; q++)
                added += !kept[*q - cells.data()] && !InNeighbourList(c, *q);
            const int j = static_cast<int>(*p - cells.data());
            if (d + added < cost[j]) {
                cost[j] = d + added;
                from[j] = i;
                open.push({cost[j], j});
            }
        }
    }
    if (end < 0)
        return false;
    // The corridor's cells are blank: they and their neighbours stay free.
    for (int i = end; i >= 0; i = from[i])
        for (Cell* const* p = cells[i].neighbours; *p; p++)
            kept[*p - cells.data()] = 1;
    int k = 0;
    for (int i = 0; i < n; i++)
        if (kept[candidates[i]])
            std::swap(candidates[i], candidates[k++]);
    const int mines = currentSize.mines;
    if (n - k < mines)
        return false;
    for (int i = 0; i < cellCount; i++) {
        cells[i].mine = 0;
        cells[i].mineCount = 0;
    }
    // As the placement does, beyond the corridor's candidates.
    for (int r = n, m = 0; m < mines; m++) {
        const int i = k + Rand() % (r - k);
        r--;
        Cell* cell = &cells[candidates[i]];
        cell->mine = 1;
        AddMineCount(cell, 1);
        std::swap(candidates[i], candidates[r]);
    }
    return true;
}

Board::PerturbChanges* Board::Perturb(int x, int y, uint32_t mask, const int* candidates, int n)
{
    std::vector<PerturbChange> list;
    if (mask) {
        // The set's cells, flagged 1 in the set, 2 in the set and a
        // candidate; the flags are cleared again below.
        std::vector<Cell*> set;
        std::vector<char>& inSet = perturbFlags;
        if (inSet.size() < static_cast<size_t>(cellCount))
            inSet.resize(cellCount, 0);
        for (int bit = 0; mask >> bit; bit++) {
            if (mask & (1u << bit)) {
                set.push_back(GridAt(StepX(x, bit % 3), StepY(y, bit / 3)));
                inSet[set.back() - cells.data()] = 1;
            }
        }
        OutsideCandidates outside(*this, candidates, n);
        for (int i = 0; i < n; i++) {
            if (inSet[candidates[i]])
                inSet[candidates[i]] = 2;
            else
                outside.Add(i);
        }
        // A cell the start rule keeps free (near the far corner of the
        // Cross game) may lie in the set: such a set is never filled.
        std::vector<Cell*> setFull, setEmpty;
        bool canFill = true;
        for (Cell* c : set) {
            if (c->mine)
                setFull.push_back(c);
            else if (inSet[c - cells.data()] == 2)
                setEmpty.push_back(c);
            else
                canFill = false;
        }
        for (Cell* c : set)
            inSet[c - cells.data()] = 0;
        const size_t full = setFull.size(), empty = setEmpty.size();
        std::vector<Cell*> fullOutside, emptyOutside;
        while (Cell* c = outside.Next()) {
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
        std::vector<unsigned char> seen(cellCount, 1);
        for (int i = 0; i < n; i++)
            seen[candidates[i]] = 0;
        // Regions with a free cell, ten at a time. A dense board has many:
        // each stuck point goes on where the last one stopped, so each gets
        // its turn. A region of mines alone is passed over (only the count
        // of all mines at the end tells it, and the Cross game never does);
        // its border mines are kept for the last resort below.
        std::vector<Region> regions;
        std::vector<Cell*> walledMines;
        int next = regionScanStart;
        for (int k = 0; k < n && regions.size() < 10; k++) {
            const int i = (regionScanStart + k) % n;
            Cell* start = &cells[candidates[i]];
            if (seen[candidates[i]] || start->state != CellClosed)
                continue;
            seen[candidates[i]] = 1;
            Region region;
            for (Cell* c = start; c; c = queue.Pop()) {
                if (!c->mine)
                    region.safe.push_back(c);
                for (Cell** p = c->neighbours + 1; *p; p++) {
                    Cell* nb = *p;
                    if (seen[nb - cells.data()])
                        continue;
                    seen[nb - cells.data()] = 1;
                    if (nb->state == CellMarked)
                        region.borderMines.push_back(nb);
                    else if (nb->state == CellClosed)
                        queue.Push(nb);
                }
            }
            if (region.safe.empty()) {
                walledMines.insert(walledMines.end(), region.borderMines.begin(), region.borderMines.end());
            } else {
                regions.push_back(std::move(region));
                next = (i + 1) % n;
            }
        }
        regionScanStart = regions.size() == 10 ? next : 0;
        for (const Region& region : regions) {
            // A region without a mine on its border has nothing to swap.
            if (region.borderMines.empty())
                continue;
            Cell* in = region.safe[Rand() % static_cast<int>(region.safe.size())];
            list.push_back({in->x, in->y, 1});
            list.push_back(WallOpening(*this, region.borderMines));
        }
        if (list.empty()) {
            // One change for the whole board. On a dense board no free cell
            // may be clear of mines around it: an undecided one takes the
            // mine then, or, when none is left (the Cross game's far corner
            // walled in), a decided one.
            std::vector<Cell*> safe;
            for (int i = 0; i < n; i++)
                if (cells[candidates[i]].mineCount == 0)
                    safe.push_back(&cells[candidates[i]]);
            for (int pass = 0; pass < 2 && safe.empty(); pass++)
                for (int i = 0; i < n; i++) {
                    Cell* c = &cells[candidates[i]];
                    if (!c->mine && (pass == 1 || c->state == CellClosed))
                        safe.push_back(c);
                }
            // The mine to take: first one walling in the closed cells kept
            // free (the Cross game's far corner), then one around a region
            // of mines alone, then any next to a closed cell.
            std::vector<Cell*> mines;
            std::vector<char> isCandidate(cellCount, 0);
            for (int i = 0; i < n; i++)
                isCandidate[candidates[i]] = 1;
            for (int i = 0; i < n; i++) {
                Cell* c = &cells[candidates[i]];
                if (c->mine && HasClosedNeighbour(c, cells.data(), &isCandidate))
                    mines.push_back(c);
            }
            if (mines.empty())
                mines = walledMines;
            if (mines.empty())
                for (int i = 0; i < n; i++) {
                    Cell* c = &cells[candidates[i]];
                    if (c->mine && HasClosedNeighbour(c))
                        mines.push_back(c);
                }
            if (safe.empty() || mines.empty())
                return nullptr;
            Cell* in = safe[Rand() % static_cast<int>(safe.size())];
            Cell* out = mines[Rand() % static_cast<int>(mines.size())];
            list.push_back({in->x, in->y, 1});
            list.push_back({out->x, out->y, -1});
        }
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
