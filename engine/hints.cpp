// What logic reveals of the position, as the help level shows it.
#include "engine/board.h"
#include "engine/services.h"
#include "engine/settings.h"

void Board::CountHints()
{
    Solve(nullptr, 0);
    if (optClues != 0)
        gamePanel->SetHintCount(hintCount);
}

void Board::ShowHints()
{
    const bool wonNormal = optGame == 0 && endState == 1;
    for (int i = 0; i < cellCount; i++) {
        Cell* c = &cells[i];
        if (c->hint != HintNone) {
            if (endState == 0 || optClues >= 2) {
                DrawCell(c);
            } else if (endState == 2) {
                if (c->mine)
                    c->state == CellMarked ? DrawCell(c) : DrawCellImage(c, 10);
                else
                    DrawCellImage(c, c->state == CellMarked ? 11 : CellClosed);
            } else if (optClues == 1 || optGame != 0) {
                DrawCellImage(c, CellClosed);
            } else {
                DrawCellImage(c, c->mine ? CellMarked : c->mineCount);
            }
        } else if (wonNormal && c->state == CellClosed) {
            if (optClues != 0)
                DrawCellImage(c, CellClosed);
            else
                DrawCellImage(c, c->mine ? CellMarked : c->mineCount);
        }
    }
    gamePanel->SetHintCount(optClues != 0 ? hintCount : -1);
    if (wonNormal) {
        if (optClues != 0)
            gamePanel->SetCounters(minesLeft, safeClosed);
        else
            gamePanel->SetCounters(0, 0);
    }
}
