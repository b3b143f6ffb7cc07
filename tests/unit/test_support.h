#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/cell_images.h"
#include "engine/random.h"
#include "engine/services.h"
#include "engine/settings.h"

// Records what the engine asks of the game panel.
class RecordingPanel : public PanelServices {
public:
    struct Tile {
        int x, y;
        const wxBitmap* bitmap;  // which picture was drawn
    };
    std::vector<Tile> tiles;
    int flushes = 0;
    bool paused = false;
    int newGames = 0;
    int newGameArgs[4] = {};
    int startTimings = 0;
    int stopTimings = 0;
    bool lastLost = false;
    int gameTime = 1234;
    int counters[2] = {-1, -1};
    int hintCount = -2;

    // Called when the clock stops, before the board shows the end.
    std::function<void()> onStopTiming;

    void DrawTile(int x, int y, const wxBitmap& bitmap) override { tiles.push_back({x, y, &bitmap}); }
    void Flush() override { flushes++; }
    bool IsPaused() const override { return paused; }
    void NewGame(int w, int h, int minesLeft, int safeClosed) override
    {
        newGames++;
        newGameArgs[0] = w;
        newGameArgs[1] = h;
        newGameArgs[2] = minesLeft;
        newGameArgs[3] = safeClosed;
    }
    void StartTiming() override { startTimings++; }
    int StopTiming(bool lost) override
    {
        stopTimings++;
        lastLost = lost;
        if (onStopTiming)
            onStopTiming();
        return gameTime;
    }
    void SetCounters(int mines, int safeCells) override
    {
        counters[0] = mines;
        counters[1] = safeCells;
    }
    void SetHintCount(int count) override { hintCount = count; }
};

// Sounds the engine played (with sound switched on).
inline std::vector<GameSound>& PlayedSounds()
{
    static std::vector<GameSound> sounds;
    return sounds;
}

// A fresh board of a style with default settings, a recording panel and a
// fixed seed; the board is made current.
template <class Style>
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        SeedRand(12345);
        maxBoardWidth = 1200;
        maxBoardHeight = 800;
        gamePanel = &panel;
        PlayedSounds().clear();
        playSoundHook = [](GameSound sound) { PlayedSounds().push_back(sound); };
        board = std::make_unique<Style>();
        currentBoard = board.get();
    }
    void TearDown() override
    {
        currentBoard = nullptr;
        gamePanel = &nullPanel;
        playSoundHook = [](GameSound) {};
    }

    // Lays out a size with the given tiles, as a loaded Custom level.
    void Layout(int width, int height, int mines, int tileIndex = 0)
    {
        board->customSize = {width, height, mines};
        board->SelectLevel(LevelCustom, true);
        // The same tiles again lay the cells out without cutting the strip.
        if (!board->SetTileSize(tileIndex))
            board->ApplyTileSize(tileIndex);
    }

    // Lays out a picture of a layout ('*' a mine, anything else a safe cell,
    // one string per row) and starts a game that replays it, as Same Game
    // does: the next left click opens the clicked cell. The first cell of
    // the replayed game is the one at (firstX, firstY).
    void Plant(const std::vector<std::string>& rows, int firstX = 0, int firstY = 0)
    {
        int mines = 0;
        for (const std::string& row : rows)
            for (char ch : row)
                mines += ch == '*';
        Layout(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), mines);
        board->NewGame(LevelNewGame);
        for (int i = 0; i < board->cellCount; i++) {
            Cell* c = &board->cells[i];
            c->mine = rows[c->y][c->x] == '*';
            c->mineCount = 0;
        }
        board->firstCell = board->GridAt(firstX, firstY);
        board->NewGame(LevelSameGame);
        ASSERT_TRUE(board->sameGame) << "the picture's mines do not fit the rules";
        panel.tiles.clear();
    }
    Cell* At(int x, int y) { return board->GridAt(x, y); }

    RecordingPanel panel;
    NullPanel nullPanel;
    std::unique_ptr<Board> board;
};

// Which cells hold a mine, in cell order.
inline std::vector<int> Mines(const Board& b)
{
    std::vector<int> m(b.cellCount);
    for (int i = 0; i < b.cellCount; i++)
        m[i] = b.cells[i].mine;
    return m;
}

// The image last drawn on a cell, read back from the pictures the panel was
// given: the cell's tile and the icons drawn right after it. -1 when the
// cell was not drawn since entry `from`. A judged mark's flag (icons 15, 16
// on the closed tile) reads as 17 or 18.
inline int LastImage(const RecordingPanel& panel, const Board& board, const Cell* cell, size_t from = 0)
{
    auto tileIndex = [&](const wxBitmap* b) {
        for (int t = 0; t < 6; t++)
            if (b == &board.tiles[t])
                return t;
        return -1;
    };
    auto iconIndex = [](const wxBitmap* b) {
        for (int i = 0; i < CellIconCount; i++)
            if (b == &cellIcons[i])
                return i;
        return -1;
    };
    for (size_t i = panel.tiles.size(); i-- > from;) {
        const RecordingPanel::Tile& t = panel.tiles[i];
        const int tile = tileIndex(t.bitmap);
        if (tile < 0 || t.x != cell->pixelX || t.y != cell->pixelY)
            continue;
        std::vector<int> icons;
        for (size_t j = i + 1; j < panel.tiles.size() && iconIndex(panel.tiles[j].bitmap) >= 0; j++)
            icons.push_back(iconIndex(panel.tiles[j].bitmap));
        const int icon = icons.empty() ? -1 : icons[0];
        switch (tile) {
        case 0:
            if (icon < 0)
                return CellClosed;
            return icon == 0 ? CellMarked : icon + 2;
        case 1:
            if (icon < 0)
                return 0;
            if (icon == 10)
                return icons.size() > 1 && icons[1] == 11 ? 11 : 10;
            return icon;
        case 2:
            return icon == 10 ? 12 : CellMarked + icon;
        default:
            return CellMarked + icon;
        }
    }
    return -1;
}
