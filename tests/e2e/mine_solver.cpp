/*
 * Works out what a board's open numbers prove and counts a finished board's 3BV. Deduce makes one
 * constraint per open number that touches closed cells and orders those closed "frontier" cells so
 * that cells sharing a number sit close together. It then backtracks over every mine/no-mine
 * assignment of them, and the closed cells no number touches take the mines left over. A cell is
 * reported safe or mined only when every complete assignment agrees. ThreeBV counts one click per
 * connected opening of zeros, plus one per open cell outside any opening.
 */
#include "mine_solver.h"

#include <functional>

bool IsOpen(int v)
{
    return v >= 0 && v <= 8;
}

Deduction Deduce(const std::vector<int>& seen, const std::vector<std::vector<int>>& neighbours, int mines)
{
    const int n = static_cast<int>(seen.size());
    // One constraint per open cell with closed cells around it.
    struct Constraint {
        // need is the open cell's number, set the mines assigned so far among its closed
        // neighbours, open how many of them remain unassigned.
        int need = 0;
        int set = 0;
        int open = 0;  // cells not yet decided
    };
    std::vector<Constraint> constraints;
    std::vector<std::vector<int>> constraintsOf(n);
    std::vector<bool> frontierCell(n, false);
    for (int i = 0; i < n; i++) {
        if (!IsOpen(seen[i]))
            continue;
        Constraint c;
        c.need = seen[i];
        for (int j : neighbours[i])
            if (!IsOpen(seen[j]))
                c.open++;
        // A number with no closed neighbour constrains nothing; only cells pushed below become
        // frontier.
        if (c.open == 0)
            continue;
        const int index = static_cast<int>(constraints.size());
        constraints.push_back(c);
        for (int j : neighbours[i])
            if (!IsOpen(seen[j])) {
                constraintsOf[j].push_back(index);
                frontierCell[j] = true;
            }
    }
    // The frontier in an order that keeps neighbouring cells together.
    std::vector<int> frontier;
    std::vector<bool> queued(n, false);
    for (int start = 0; start < n; start++) {
        if (!frontierCell[start] || queued[start])
            continue;
        std::vector<int> stack{start};
        queued[start] = true;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            frontier.push_back(i);
            // Cells two steps apart can share a number, so both are joined into one depth-first
            // group.
            for (int k : neighbours[i])
                for (int j : neighbours[k])
                    if (frontierCell[j] && !queued[j]) {
                        queued[j] = true;
                        stack.push_back(j);
                    }
        }
    }
    int interior = 0;
    for (int i = 0; i < n; i++)
        if (!IsOpen(seen[i]) && !frontierCell[i])
            interior++;

    const int f = static_cast<int>(frontier.size());
    std::vector<bool> canMine(f, false), canSafe(f, false), assigned(f, false);
    bool interiorCanMine = false, interiorCanSafe = false, any = false;
    int placed = 0;
    std::function<void(int)> walk = [&](int k) {
        // More mines placed than the board holds: no completion can fit.
        if (placed > mines)
            return;
        if (k == f) {
            // Interior cells take the remaining mines; e.g. 10 mines, 7 on the frontier and 2
            // interior cells gives rest 3 > 2, so this assignment is rejected.
            const int rest = mines - placed;
            if (rest > interior)
                return;
            any = true;
            for (int i = 0; i < f; i++)
                (assigned[i] ? canMine : canSafe)[i] = true;
            if (rest > 0)
                interiorCanMine = true;
            if (rest < interior)
                interiorCanSafe = true;
            return;
        }
        // A constraint fails when it has more mines than its number or too few undecided cells
        // left to reach it.
        for (int mine : {0, 1}) {
            bool fits = true;
            for (int c : constraintsOf[frontier[k]]) {
                Constraint& con = constraints[c];
                con.open--;
                con.set += mine;
                if (con.set > con.need || con.set + con.open < con.need)
                    fits = false;
            }
            assigned[k] = mine;
            placed += mine;
            if (fits)
                walk(k + 1);
            // The counts changed before the check, so they are restored whether or not the branch
            // fit.
            placed -= mine;
            for (int c : constraintsOf[frontier[k]]) {
                constraints[c].open++;
                constraints[c].set -= mine;
            }
        }
    };
    walk(0);

    Deduction d;
    d.consistent = any;
    // No agreeing placement: safe and mines stay empty.
    if (!any)
        return d;
    for (int i = 0; i < f; i++) {
        if (!canMine[i])
            d.safe.push_back(frontier[i]);
        if (!canSafe[i])
            d.mines.push_back(frontier[i]);
    }
    // Interior cells are interchangeable, so the same two flags decide every one of them.
    for (int i = 0; i < n; i++) {
        if (IsOpen(seen[i]) || frontierCell[i])
            continue;
        if (!interiorCanMine)
            d.safe.push_back(i);
        if (!interiorCanSafe)
            d.mines.push_back(i);
    }
    return d;
}

int ThreeBV(const std::vector<int>& seen, const std::vector<std::vector<int>>& neighbours)
{
    const int n = static_cast<int>(seen.size());
    std::vector<bool> done(n, false);
    int clicks = 0;
    // Each opening (a group of empty cells and the numbers around it) is one click.
    for (int i = 0; i < n; i++) {
        // A new opening starts only at a zero not yet reached.
        if (seen[i] != 0 || done[i])
            continue;
        clicks++;
        std::vector<int> stack{i};
        done[i] = true;
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            for (int j : neighbours[c]) {
                if (done[j] || !IsOpen(seen[j]))
                    continue;
                done[j] = true;
                // Numbers bordering the opening are marked done but only zeros spread further.
                if (seen[j] == 0)
                    stack.push_back(j);
            }
        }
    }
    // Every other safe cell is a click of its own.
    for (int i = 0; i < n; i++)
        if (IsOpen(seen[i]) && !done[i])
            clicks++;
    return clicks;
}
