// Placing the mines of a new layout.
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/settings.h"

bool Board::ChargeSearch(int64_t steps)
{
    if (searchLeft < 0)
        return true;
    if (searchLeft < steps) {
        searchLeft = 0;
        return false;
    }
    searchLeft -= steps;
    return true;
}

bool Board::MakesSolvableLayout() const
{
    return !started && !sameGame && LayoutMustBeSolvable();
}

bool Board::TryEveryLayout(int* candidates, int n)
{
    const int mines = currentSize.mines;
    const std::vector<int> order(candidates, candidates + n);
    std::vector<int> pick(mines);  // places in order, rising
    for (int j = 0; j < mines; j++)
        pick[j] = j;
    for (;;) {
        for (int i = 0; i < cellCount; i++) {
            cells[i].mine = 0;
            cells[i].mineCount = 0;
        }
        for (int j : pick) {
            cells[order[j]].mine = 1;
            AddMineCount(&cells[order[j]], 1);
        }
        searchLeft = 0;
        if (SolveLayout(candidates, n))
            return true;
        int j = mines - 1;
        while (j >= 0 && pick[j] == n - mines + j)
            j--;
        if (j < 0)
            return false;
        pick[j]++;
        for (int k = j + 1; k < mines; k++)
            pick[k] = pick[k - 1] + 1;
    }
}

int Board::GenerateLayout(int* candidates, int n)
{
    const int mines = currentSize.mines;
    // Too few free cells for the mines under the rules in force.
    if (mines > n)
        return 0;
    // The Cross game's search has a limit: some 0.2 s, and up to 0.5 s on
    // the largest boards, whose layouts take longer. On long narrow boards
    // near the mine limit it could wander for minutes: past the limit the
    // mines are placed around a blank corridor instead, which the solver
    // walks without a perturbation.
    searchLeft = optGame == GameCross ? crossSearchLimit + crossSearchLimit / 5000 * cellCount : -1;
    layoutPerturbations = 0;
    for (;;) {
        for (int i = 0; i < cellCount; i++) {
            cells[i].mine = 0;
            cells[i].mineCount = 0;
        }
        // Partial shuffle: the mined cells end up at the end of the array.
        int r = n;
        for (int k = 0; k < mines; k++) {
            const int i = Rand() % r;
            r--;
            Cell* cell = &cells[candidates[i]];
            cell->mine = 1;
            AddMineCount(cell, 1);
            std::swap(candidates[i], candidates[r]);
        }
        if (!LayoutMustBeSolvable()) {
            layoutMaker = MadeAtRandom;
            break;
        }
        if (SolveLayout(candidates, n)) {
            layoutMaker = MadeBySearch;
            break;
        }
        if (searchLeft == 0) {
            layoutMaker = PlaceAroundCorridor(candidates, n) ? MadeAroundCorridor : MadeByTryingEvery;
            if (layoutMaker == MadeAroundCorridor ? SolveLayout(candidates, n) : TryEveryLayout(candidates, n))
                break;
            // Not reached: every size the game allows has a corridor or a
            // layout logic finishes. The search would go on.
            searchLeft = -1;
        }
    }
    searchLeft = -1;
    return 1;
}
