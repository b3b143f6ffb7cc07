// What logic reveals of the position, as the help level shows it.
#include "engine/board.h"
#include "engine/services.h"
#include "engine/settings.h"

// Runs the solver with no target (null, 0), then passes hintCount to the panel, but only while a
// help level is on.
void Board::CountHints()
{
    Solve(nullptr, 0);
    if (optClues != HelpNone)
        gamePanel->SetHintCount(hintCount);
}

// Redraws every hinted cell to suit the end state and help level. In a won normal game it also
// redraws the closed cells that have no hint.
void Board::ShowHints()
{
    const bool wonNormal = optGame == GameNormal && endState == EndWon;
    for (int i = 0; i < cellCount; i++) {
        Cell* c = &cells[i];
        if (c->hint != HintNone) {
            // While the game runs, or at help level HelpWhere and above, a hinted cell is drawn as
            // usual.
            if (endState == EndRunning || optClues >= HelpWhere) {
                DrawCell(c);
            } else if (endState == EndLost) {
                // After a loss, correct marks stay, unmarked mines show, wrong marks are flagged
                // and the rest stay closed.
                if (c->mine && c->state == CellMarked)
                    DrawCell(c);
                else if (c->mine)
                    DrawCellImage(c, ImageMine);
                else if (c->state == CellMarked)
                    DrawCellImage(c, ImageWrongMark);
                else
                    DrawCellImage(c, CellClosed);
            } else if (optClues == HelpClues || optGame != GameNormal) {
                DrawCellImage(c, CellClosed);
            } else {
                // A mine appears as marked and a safe cell as its count.
                DrawCellImage(c, c->mine ? CellMarked : c->mineCount);
            }
        } else if (wonNormal && c->state == CellClosed) {
            if (optClues != HelpNone)
                DrawCellImage(c, CellClosed);
            else
                DrawCellImage(c, c->mine ? CellMarked : c->mineCount);
        }
    }
    // -1 is passed when help is off.
    gamePanel->SetHintCount(optClues != HelpNone ? hintCount : -1);
    if (wonNormal) {
        if (optClues != HelpNone)
            gamePanel->SetCounters(minesLeft, safeClosed);
        else
            gamePanel->SetCounters(0, 0);
    }
}
