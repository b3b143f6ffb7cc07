// Starting and ending a game; 3BV and progress.
#include "engine/board.h"
#include "engine/services.h"
#include "engine/settings.h"

namespace {
// Whether the cells hold the placed layout of a former game: a first click
// placed it (a rebuild of the cells or a refused placement forgets the first
// cell) and it still has the level's mines. The mine counts are taken again
// from the flags, since the neighbour lists may have changed with the
// wrap-around since.
bool RecountLayout(Board& board)
{
    // Without a first cell no layout was placed, or it was forgotten.
    if (!board.firstCell)
        return false;
    int mines = 0;
    for (int i = 0; i < board.cellCount; i++)
        mines += board.cells[i].mine;
    // A mine total other than the level's means the layout does not belong to it.
    if (mines != board.currentSize.mines)
        return false;
    for (int i = 0; i < board.cellCount; i++)
        board.cells[i].mineCount = 0;
    // Each mine adds one over its neighbour list, rebuilding every count from the flags alone.
    for (int i = 0; i < board.cellCount; i++)
        if (board.cells[i].mine)
            board.AddMineCount(&board.cells[i], 1);
    return true;
}
}

void Board::NewGame(int arg)
{
    StopGameSounds();
    // Above LevelSameGame, arg is a level to switch to before starting; 0 starts anew on the level
    // in play.
    if (arg > LevelSameGame)
        SelectLevel(arg, false);
    // Same Game needs a layout to replay; without one it is a new game.
    if (arg == LevelSameGame && !RecountLayout(*this))
        arg = LevelNewGame;
    const int mines = currentSize.mines;
    solverMines = mines;
    // Safe cells left to open: 81 cells with 10 mines start at 71.
    safeClosed = cellCount - mines;
    rightClicks = 0;
    leftClicks = 0;
    minesUnmarked = mines;
    minesLeft = mines;
    // Steps from the first cell to the far corner, plus one; Progress reports this value for the
    // Cross game.
    crossDistance = cellCount > 0 ? DistanceToFarCorner(&cells[0]) + 1 : 0;
    hintMines = 0;
    hintCount = 0;
    sets.Clear();
    endState = EndRunning;
    queue.Clear();
    moveWork.clear();
    sameGame = arg == LevelSameGame;
    started = false;
    pressedCell = nullptr;
    int width = 0, height = 0;
    PixelSize(&width, &height);
    gamePanel->NewGame(width, height, minesLeft, safeClosed);
    // Mine flags and counts are left as they are, so Same Game replays them; only the play state
    // is reset and drawn closed.
    for (int i = 0; i < cellCount; i++) {
        Cell* c = &cells[i];
        c->markCount = 0;
        c->hint = HintNone;
        c->state = CellClosed;
        DrawCellImage(c, CellClosed);
    }
    gamePanel->Flush();
}

bool Board::CheckEnd(bool lost)
{
    if (!lost) {
        if (optGame != GameNormal) {
            // Games other than Normal are won once the last cell is open.
            if (cells[cellCount - 1].state != CellOpen)
                return false;
        } else {
            const bool opened = safeClosed == 0;
            const bool marked = minesUnmarked == 0;
            // Each finish flag that is set suffices alone; with none set, all safe cells must be
            // opened and all mines marked.
            const bool won = (opened && (optFinish & FinishOpened)) || (marked && (optFinish & FinishMarked))
                             || (opened && marked && optFinish == 0);
            if (!won)
                return false;
        }
    }
    gameTimeMs = gamePanel->StopTiming(lost);
    endState = lost ? EndLost : EndWon;
    if (lost) {
        PlayGameSound(GameSound::Die);
        for (int i = 0; i < cellCount; i++) {
            Cell* c = &cells[i];
            if (c->mine && c->state == CellClosed) {
                DrawCellImage(c, ImageMine);
            } else if (!c->mine && c->state == CellMarked) {
                DrawCellImage(c, ImageWrongMark);
                // Each wrong mark gives back to the counter the mine it took.
                minesLeft++;
            }
        }
    } else {
        PlayGameSound(GameSound::Win);
        if (optGame != GameNormal) {
            if (optClues != HelpNone)
                gamePanel->SetHintCount(hintCount);
        } else {
            // Hints are switched off while drawing, so every mine shows as a plain flag and every
            // other cell its count; the option is put back after.
            const int clues = optClues;
            optClues = HelpNone;
            for (int i = 0; i < cellCount; i++) {
                Cell* c = &cells[i];
                DrawCellImage(c, c->mine ? CellMarked : c->mineCount);
            }
            optClues = clues;
            gamePanel->SetHintCount(-1);
        }
    }
    return true;
}

int Board::Count3BV(bool openedOnly)
{
    // The states are saved and restored at the end, so counting leaves the board as it was.
    std::vector<int32_t> saved(cellCount);
    for (int i = 0; i < cellCount; i++) {
        Cell& c = cells[i];
        saved[i] = c.state;
        // With openedOnly the open cells are closed and all others opened, so only what the opened
        // part was worth in clicks is counted.
        if (openedOnly)
            c.state = c.state == CellOpen ? CellClosed : CellOpen;
        else
            c.state = CellClosed;
    }
    queue.Clear();
    // Opens c and everything an opening reached from it would open.
    auto flood = [this](Cell* c) {
        // The walk ends when Pop gives null; each blank cell reached is queued to open its own
        // neighbours in turn.
        for (; c; c = queue.Pop()) {
            for (Cell** p = c->neighbours + 1; *p; p++) {
                if ((*p)->state != CellClosed)
                    continue;
                (*p)->state = CellOpen;
                if ((*p)->mineCount == 0)
                    queue.Push(*p);
            }
        }
    };
    int count = 0;
    if (optStart == StartPerimeter) {
        // The first click opens the whole rim.
        count = 1;
        // The whole rim counts as one click; the perimeter list ends at a negative index.
        for (int i = 0; perimeter[i] >= 0; i++) {
            Cell* c = &cells[perimeter[i]];
            if (c->state != CellClosed)
                continue;
            c->state = CellOpen;
            if (c->mineCount == 0)
                flood(c);
        }
    }
    for (int i = 0; i < cellCount; i++) {
        Cell* c = &cells[i];
        // Each blank not yet reached is one more click, opening its whole opening.
        if (c->mineCount == 0 && c->state == CellClosed) {
            count++;
            c->state = CellOpen;
            flood(c);
        }
    }
    // Every safe cell still closed needs a click of its own: one opening and five numbered cells
    // off its edge give 6.
    for (int i = 0; i < cellCount; i++)
        if (cells[i].state == CellClosed && !cells[i].mine)
            count++;
    for (int i = 0; i < cellCount; i++)
        cells[i].state = saved[i];
    return count;
}

int Board::Progress() const
{
    const int mines = currentSize.mines;
    // The Cross game reports the distance, not a percentage.
    if (optGame != GameNormal)
        return crossDistance;
    int done, total;
    if (optFinish == FinishOpened) {
        // 71 safe cells with 35 still closed give 36 * 100 / 71 = 50.
        done = cellCount - mines - safeClosed;
        total = cellCount - mines;
    } else if (optFinish == FinishMarked) {
        done = mines - minesLeft;
        total = mines;
    } else {
        // Both or neither finish flag: opened safe cells plus marks over all cells; 81 cells, 4
        // mines left and 35 safe closed give 42 * 100 / 81 = 51.
        done = cellCount - minesLeft - safeClosed;
        total = cellCount;
    }
    return total > 0 ? done * 100 / total : 0;
}
