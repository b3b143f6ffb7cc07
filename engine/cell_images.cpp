// Cell pictures and the pixel-to-cell test.
#include "engine/cell_images.h"

#include "engine/board.h"
#include "engine/services.h"
#include "engine/settings.h"

wxBitmap cellIcons[CellIconCount];
int cellIconWidth = 16;
int cellIconHeight = 16;

namespace {
enum Tile { TileClosed, TileOpen, TileRed, TileYellow, TileWhite, TileOlive };
enum Icon { IconFlag = 0, IconMine = 10, IconCross = 11 };
}

int Board::CellImage(const Cell* cell) const
{
    int count = cell->mineCount;
    if (optCounter == 1 && cell->markCount == cell->mineCount)
        count = 0;
    else if (optCounter == 2 && cell->mineCount >= cell->markCount)
        count = cell->mineCount - cell->markCount;
    switch (cell->state) {
    case CellClosed:
        if (cell->hint != HintNone && optClues >= 2)
            return optClues == 2 ? 14 : cell->hint;
        return CellClosed;
    case CellMarked:
        return optMarks ? CellMarked + count : CellMarked;
    default:
        return cell->mine ? 12 : count;
    }
}

void Board::DrawCellImage(const Cell* cell, int image)
{
    const int x = cell->pixelX;
    const int y = cell->pixelY;
    auto tile = [&](int t) { gamePanel->DrawTile(x, y, tiles[t]); };
    auto icon = [&](int i) {
        gamePanel->DrawTile(x + (tileWidth - cellIconWidth) / 2, y + (tileHeight - cellIconHeight) / 2,
                            cellIcons[i]);
    };
    if (image == CellClosed) {
        tile(TileClosed);
    } else if (image == 0) {
        tile(TileOpen);
    } else if (image <= 9) {
        tile(TileOpen);
        icon(image);
    } else if (image <= 12) {
        tile(image == 12 ? TileRed : TileOpen);
        icon(IconMine);
        if (image == 11)
            icon(IconCross);
    } else if (image <= 18) {
        tile(TileClosed);
        icon(image - 2);
    } else {
        // A marked cell; a judged mark shows its verdict when hints are shown.
        const bool judged = optClues > 1 && cell->hint != HintNone;
        if (!optMarks || image == CellMarked) {
            tile(TileClosed);
            icon(judged ? cell->hint - 2 : IconFlag);
        } else {
            tile(judged ? cell->hint - 13 : TileYellow);
            icon(image - CellMarked);
        }
    }
}

void Board::DrawCell(const Cell* cell)
{
    DrawCellImage(cell, CellImage(cell));
}

void Board::DrawBlank()
{
    for (int i = 0; i < cellCount; i++)
        DrawCellImage(&cells[i], 0);
}

void Board::Redraw()
{
    if (gamePanel->IsPaused()) {
        DrawBlank();
        return;
    }
    for (int i = 0; i < cellCount; i++)
        DrawCell(&cells[i]);
    if (endState == 0)
        return;
    if (endState == 2) {
        // The view of the loss as it was first shown.
        for (int i = 0; i < cellCount; i++) {
            const Cell* c = &cells[i];
            if (c->mine && c->state == CellClosed)
                DrawCellImage(c, 10);
            else if (!c->mine && c->state == CellMarked)
                DrawCellImage(c, 11);
        }
    }
    ShowHints();
}

bool Board::HitTest(int x, int y, Cell** cell) const
{
    if (x < 0 || y < 0)
        return false;
    int width = 0, height = 0;
    PixelSize(&width, &height);
    if (x >= width || y >= height)
        return false;
    PixelToCell(x, y);
    if (x < 0 || x >= columns || y < 0 || y >= rows)
        return false;
    Cell* hit = GridAt(x, y);
    if (!hit)
        return false;
    *cell = hit;
    if (optGame == 1 && GetState() == 1)
        return hit->state == CellOpen || hit->hint != HintNone;
    return true;
}
