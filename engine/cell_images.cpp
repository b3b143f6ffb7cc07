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
// Images 14 to 18 draw icons 12 to 16; a judged mark takes the tile and icon
// of its hint.
constexpr int HintIconShift = ImageWhere - IconQuestion;
constexpr int HintTileShift = HintMine - TileRed;
}

// The number shown: with CounterRemove a cell whose marks match its mines shows none; with
// CounterUpdate it shows the mines still unmarked, so 3 mines and 1 mark give 2, while more marks
// than mines leave the full count.
int Board::CellImage(const Cell* cell) const
{
    int count = cell->mineCount;
    if (optCounter == CounterRemove && cell->markCount == cell->mineCount)
        count = 0;
    else if (optCounter == CounterUpdate && cell->mineCount >= cell->markCount)
        count = cell->mineCount - cell->markCount;
    switch (cell->state) {
    case CellClosed:
        if (cell->hint != HintNone && optClues >= HelpWhere)
            return optClues == HelpWhere ? ImageWhere : cell->hint;
        return CellClosed;
    case CellMarked:
        return optMarks ? CellMarked + count : CellMarked;
    default:
        // An open cell is not counted in its own mineCount unless it is a mine, so count is the
        // neighbours' figure, drawn as digit icon count.
        return cell->mine ? ImageExploded : count;
    }
}

void Board::DrawCellImage(const Cell* cell, int image)
{
    const int x = cell->pixelX;
    const int y = cell->pixelY;
    auto tile = [&](int t) { gamePanel->DrawTile(x, y, tiles[t]); };
    auto icon = [&](int i) {
        // Icons are centred on the tile: a 24-pixel tile and a 16-pixel icon put it 4 pixels in.
        gamePanel->DrawTile(x + (tileWidth - cellIconWidth) / 2, y + (tileHeight - cellIconHeight) / 2,
                            cellIcons[i]);
    };
    if (image == CellClosed) {
        tile(TileClosed);
    } else if (image == CellOpen) {
        tile(TileOpen);
    } else if (image < ImageMine) {
        tile(TileOpen);
        icon(image);
    } else if (image <= ImageExploded) {
        tile(image == ImageExploded ? TileRed : TileOpen);
        icon(IconMine);
        if (image == ImageWrongMark)
            icon(IconCross);
    } else if (image < CellMarked) {
        tile(TileClosed);
        // Images 14 to 18 lose HintIconShift (14 - 12 = 2): 14 draws IconQuestion, 16 IconTick, 18
        // IconDarkFlag.
        icon(image - HintIconShift);
    } else {
        // A marked cell; a judged mark shows its verdict when hints are shown.
        const bool judged = optClues >= HelpWhere && cell->hint != HintNone;
        if (!optMarks || image == CellMarked) {
            tile(TileClosed);
            icon(judged ? cell->hint - HintIconShift : IconFlag);
        } else {
            // A hint loses HintTileShift (15 - 2 = 13): HintMine gives TileRed, HintSafe
            // TileYellow, HintMarkedSafe TileWhite, HintMarked TileOlive.
            tile(judged ? cell->hint - HintTileShift : TileYellow);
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
    // Every cell is drawn as a plain open tile, so a paused board shows nothing of the layout.
    for (int i = 0; i < cellCount; i++)
        DrawCellImage(&cells[i], CellOpen);
}

void Board::Redraw()
{
    if (gamePanel->IsPaused()) {
        DrawBlank();
        return;
    }
    for (int i = 0; i < cellCount; i++)
        DrawCell(&cells[i]);
    // A running game needs nothing over the plain cell images.
    if (endState == EndRunning)
        return;
    if (endState == EndLost) {
        // The view of the loss as it was first shown.
        for (int i = 0; i < cellCount; i++) {
            const Cell* c = &cells[i];
            if (c->mine && c->state == CellClosed)
                DrawCellImage(c, ImageMine);
            else if (!c->mine && c->state == CellMarked)
                DrawCellImage(c, ImageWrongMark);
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
    // From here on x and y hold the column and row.
    PixelToCell(x, y);
    if (x < 0 || x >= columns || y < 0 || y >= rows)
        return false;
    Cell* hit = GridAt(x, y);
    // A grid position with no cell is a miss.
    if (!hit)
        return false;
    *cell = hit;
    // In a running Cross game only open or hinted cells take clicks; *cell is still set when such
    // a hit is refused.
    if (optGame == GameCross && GetState() == GameRunning)
        return hit->state == CellOpen || hit->hint != HintNone;
    return true;
}
