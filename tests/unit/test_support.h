#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/services.h"
#include "engine/settings.h"

// Records what the engine asks of the game panel.
class RecordingPanel : public PanelServices {
public:
    struct Tile {
        int x, y;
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

    void DrawTile(int x, int y, const wxBitmap&) override { tiles.push_back({x, y}); }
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
        return gameTime;
    }
    void SetCounters(int mines, int safeCells) override
    {
        counters[0] = mines;
        counters[1] = safeCells;
    }
    void SetHintCount(int count) override { hintCount = count; }
};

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
        board = std::make_unique<Style>();
        currentBoard = board.get();
    }
    void TearDown() override
    {
        currentBoard = nullptr;
        gamePanel = &nullPanel;
    }

    // Lays out a size with the given tiles, as a loaded Custom level.
    void Layout(int width, int height, int mines, int tileIndex = 0)
    {
        board->customSize = {width, height, mines};
        board->SelectLevel(LevelCustom, true);
        board->SetTileSize(tileIndex);
    }

    RecordingPanel panel;
    NullPanel nullPanel;
    std::unique_ptr<Board> board;
};
