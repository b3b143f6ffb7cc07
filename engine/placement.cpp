// Placing the mines of a new layout.
#include <utility>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/settings.h"

bool Board::MakesSolvableLayout() const
{
    return !started && !sameGame && LayoutMustBeSolvable();
}

int Board::GenerateLayout(int* candidates, int n)
{
    const int mines = currentSize.mines;
    // Too few free cells for the mines under the rules in force.
    if (mines > n)
        return 0;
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
        if (!LayoutMustBeSolvable() || SolveLayout(candidates, n))
            return 1;
    }
}
