#include <set>

#include "engine/square_board.h"
#include "test_support.h"

namespace {

using GameTest = BoardFixture<SquareBoard>;

int stopCalls = 0;

TEST_F(GameTest, NewGameResetsTheGameAndThePanel)
{
    stopCalls = 0;
    stopSoundsHook = [] { stopCalls++; };
    Plant({
        "*....",
        ".....",
        "..*..",
        ".....",
        "....*",
    });
    board->LeftClick(At(1, 1));
    board->RightClick(At(0, 0));
    board->LeftClick(At(1, 1));  // a chord that fails: leaves the pressed look
    board->RightClick(At(4, 4));
    ASSERT_EQ(board->GetState(), GameRunning);
    board->sets.Add(1, 1, 7, 1);
    while (board->sets.PopTodo()) {
    }
    At(3, 3)->hint = HintSafe;
    panel.tiles.clear();
    const int before = stopCalls;
    board->NewGame(LevelNewGame);
    stopSoundsHook = [] {};
    EXPECT_EQ(stopCalls, before + 1);
    EXPECT_EQ(board->GetState(), GameNotStarted);
    EXPECT_FALSE(board->sameGame);
    EXPECT_EQ(board->pressedCell, nullptr);
    EXPECT_EQ(board->minesLeft, 3);
    EXPECT_EQ(board->minesUnmarked, 3);
    EXPECT_EQ(board->solverMines, 3);
    EXPECT_EQ(board->safeClosed, 22);
    EXPECT_EQ(board->leftClicks + board->rightClicks, 0);
    EXPECT_EQ(board->crossDistance, 5);
    EXPECT_EQ(board->sets.Count(), 0);
    EXPECT_TRUE(board->queue.Empty());
    const int expected[4] = {80, 80, 3, 22};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(panel.newGameArgs[i], expected[i]);
    for (int i = 0; i < board->cellCount; i++) {
        const Cell& c = board->cells[i];
        EXPECT_EQ(c.state, CellClosed);
        EXPECT_EQ(c.hint, HintNone);
        EXPECT_EQ(c.markCount, 0);
        EXPECT_EQ(LastImage(panel, *board, &c), CellClosed);
    }
    EXPECT_EQ(panel.tiles.size(), 25u);
    EXPECT_GE(panel.flushes, 1);
}

TEST_F(GameTest, SameGameReplaysTheLayout)
{
    Layout(9, 9, 10);
    board->NewGame(LevelNewGame);
    board->LeftClick(At(4, 4));
    const std::vector<int> mines = Mines(*board);
    board->NewGame(LevelSameGame);
    EXPECT_TRUE(board->sameGame);
    board->LeftClick(At(0, 0));
    EXPECT_EQ(Mines(*board), mines);
}

// Same Game needs a layout of the cells in play: not after start-up, not
// after the cells were rebuilt for another level or size.
TEST_F(GameTest, SameGameWithoutALayoutIsANewGame)
{
    Layout(9, 9, 10);
    board->NewGame(LevelSameGame);
    EXPECT_FALSE(board->sameGame);
    EXPECT_EQ(board->LeftClick(At(4, 4)), 1);
    int placed = 0;
    for (int i = 0; i < board->cellCount; i++)
        placed += board->cells[i].mine;
    EXPECT_EQ(placed, 10);

    board->NewGame(LevelIntermediate);
    board->NewGame(LevelSameGame);
    EXPECT_FALSE(board->sameGame);
    EXPECT_EQ(board->LeftClick(At(8, 8)), 1);
    placed = 0;
    for (int i = 0; i < board->cellCount; i++)
        placed += board->cells[i].mine;
    EXPECT_EQ(placed, 40);
}

// Choosing the level in play again, or cancelling the Custom dialog,
// rebuilds the cells at the same size: Same Game replays the last layout.
TEST_F(GameTest, SameGameAfterTheSameSizeWasBuiltAgain)
{
    for (const int level : {LevelBeginner, LevelCustom}) {
        board->SelectLevel(LevelBeginner, false);
        board->NewGame(LevelNewGame);
        board->LeftClick(At(4, 4));
        const std::vector<int> mines = Mines(*board);
        board->NewGame(level);
        ASSERT_EQ(board->levelId, LevelBeginner) << level;
        board->NewGame(LevelSameGame);
        EXPECT_TRUE(board->sameGame) << level;
        board->LeftClick(At(4, 4));
        EXPECT_EQ(Mines(*board), mines) << level;
    }
}

// New tiles during a game keep the cells: Same Game then replays the
// layout from its first cell.
TEST_F(GameTest, SameGameAfterTheTilesChanged)
{
    optStart = StartBlank;
    Layout(9, 9, 10);
    board->NewGame(LevelNewGame);
    board->LeftClick(At(4, 4));
    const std::vector<int> mines = Mines(*board);
    ASSERT_TRUE(board->SetTileSize(1));
    board->NewGame(LevelSameGame);
    ASSERT_TRUE(board->sameGame);
    board->LeftClick(At(0, 0));
    EXPECT_EQ(At(4, 4)->state, CellOpen);
    EXPECT_EQ(Mines(*board), mines);
}

// Wrap-around switched between games changes the neighbour lists: the
// replayed layout's counts follow them.
TEST_F(GameTest, SameGameAfterWrapAroundChanged)
{
    Plant({
        "*....",
        ".....",
        ".....",
        ".....",
        ".....",
    });
    board->LeftClick(At(2, 2));
    optWraparound = true;
    board->RelinkPerimeter();
    board->NewGame(LevelSameGame);
    ASSERT_TRUE(board->sameGame);
    EXPECT_EQ(At(4, 4)->mineCount, 1);
    EXPECT_EQ(At(4, 0)->mineCount, 1);
    board->LeftClick(At(2, 2));
    EXPECT_EQ(At(4, 4)->state, CellOpen);  // a border cell now, not flooded past
    EXPECT_EQ(At(0, 0)->state, CellClosed);
}

TEST_F(GameTest, PressedCellDoesNotOutliveTheCells)
{
    Plant({
        "*....",
        ".....",
        "..*..",
        ".....",
        "....*",
    });
    board->LeftClick(At(1, 1));
    board->LeftClick(At(1, 1));
    ASSERT_EQ(board->pressedCell, At(1, 1));
    board->NewGame(LevelExpert);  // a level key while the button is held
    EXPECT_EQ(board->pressedCell, nullptr);
    board->ReleasePress();
    EXPECT_EQ(board->pressedCell, nullptr);
}

TEST_F(GameTest, NewGameKeepsTheRandomSize)
{
    Layout(9, 9, 10);
    board->NewGame(5);
    const LevelSize size = board->currentSize;
    EXPECT_EQ(board->CellCount(size) % 5, 0);
    board->NewGame(LevelNewGame);
    EXPECT_EQ(board->currentSize, size);
    EXPECT_EQ(board->levelId, 5);
}

// Wins by the finishing condition: mines marked first, then the safe cells
// opened, or the other way round.
TEST_F(GameTest, FinishingConditions)
{
    struct Case {
        int finish;
        bool marksFirst;
        bool wonAfterFirst, wonAfterSecond;
    } cases[] = {
        {0, true, false, true},  {0, false, false, true}, {1, true, false, true}, {1, false, true, true},
        {2, true, true, true},   {2, false, false, true}, {3, true, true, true},  {3, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "finish " << c.finish << " marks first " << c.marksFirst);
        optFinish = c.finish;
        Plant({
            "*....",
            ".....",
            ".....",
            ".....",
            "....*",
        });
        board->LeftClick(At(1, 1));  // shows 1
        auto mark = [&] {
            board->RightClick(At(0, 0));
            board->RightClick(At(4, 4));
        };
        auto open = [&] { board->LeftClick(At(2, 2)); };
        c.marksFirst ? mark() : open();
        EXPECT_EQ(board->endState, c.wonAfterFirst ? EndWon : EndRunning);
        EXPECT_EQ(panel.stopTimings, c.wonAfterFirst ? 1 : 0);
        if (!c.wonAfterFirst)
            c.marksFirst ? open() : mark();
        EXPECT_EQ(board->endState, c.wonAfterSecond ? EndWon : EndRunning);
        EXPECT_EQ(board->GetState(), GameOver);
        panel.stopTimings = 0;
    }
}

TEST_F(GameTest, CrossGameIsWonAtTheFarCorner)
{
    optGame = GameCross;
    optFinish = FinishOpened | FinishMarked;
    Plant({
        "....*",
        ".....",
        ".....",
        ".....",
        "*....",
    });
    board->LeftClick(At(3, 3));  // opens (0, 0)
    EXPECT_EQ(board->crossDistance, 4);
    board->RightClick(At(4, 0));
    board->RightClick(At(0, 4));
    EXPECT_EQ(board->minesUnmarked, 0);
    EXPECT_EQ(board->endState, EndRunning);
    board->LeftClick(At(2, 2));
    EXPECT_EQ(board->crossDistance, 2);
    EXPECT_EQ(board->endState, EndRunning);
    board->LeftClick(At(4, 4));
    EXPECT_EQ(board->endState, EndWon);
}

TEST_F(GameTest, LossView)
{
    optSound = true;
    Plant({
        "*....",
        ".....",
        "..*..",
        ".....",
        "....*",
    });
    board->LeftClick(At(1, 1));
    board->RightClick(At(0, 0));  // right
    board->RightClick(At(3, 0));  // wrong
    board->RightClick(At(0, 3));  // wrong
    ASSERT_EQ(board->minesLeft, 0);
    size_t atStop = 0;
    panel.onStopTiming = [&] { atStop = panel.tiles.size(); };
    PlayedSounds().clear();
    EXPECT_EQ(board->LeftClick(At(2, 2)), 0);
    EXPECT_EQ(board->endState, EndLost);
    EXPECT_TRUE(panel.lastLost);
    EXPECT_EQ(board->gameTimeMs, panel.gameTime);
    EXPECT_EQ(PlayedSounds(), std::vector<GameSound>{GameSound::Die});
    EXPECT_EQ(board->minesLeft, 2);  // each wrong mark gives one back
    EXPECT_EQ(LastImage(panel, *board, At(2, 2)), 12);
    EXPECT_EQ(LastImage(panel, *board, At(4, 4), atStop), 10);
    EXPECT_EQ(LastImage(panel, *board, At(3, 0), atStop), 11);
    EXPECT_EQ(LastImage(panel, *board, At(0, 3), atStop), 11);
    EXPECT_EQ(LastImage(panel, *board, At(0, 0), atStop), -1);  // keeps its flag
    EXPECT_EQ(LastImage(panel, *board, At(4, 0), atStop), -1);
    // Nothing more happens.
    EXPECT_EQ(board->LeftClick(At(4, 0)), 0);
    EXPECT_EQ(board->RightClick(At(4, 0)), 0);
    EXPECT_EQ(board->leftClicks, 2);
    EXPECT_EQ(board->rightClicks, 3);
}

TEST_F(GameTest, WinViews)
{
    const std::vector<std::string> layout = {
        "*....",
        ".....",
        ".....",
        ".....",
        "....*",
    };
    // Normal game: every mine flagged and every safe cell its number, also
    // those never opened; the hint count is blanked.
    optSound = true;
    optClues = HelpClues;
    optFinish = FinishMarked;
    Plant(layout);
    board->LeftClick(At(1, 1));
    board->RightClick(At(0, 0));
    size_t atStop = 0;
    panel.onStopTiming = [&] { atStop = panel.tiles.size(); };
    PlayedSounds().clear();
    board->RightClick(At(4, 4));
    ASSERT_EQ(board->endState, EndWon);
    EXPECT_FALSE(panel.lastLost);
    EXPECT_EQ(PlayedSounds().back(), GameSound::Win);
    for (int i = 0; i < board->cellCount; i++) {
        const Cell& c = board->cells[i];
        EXPECT_EQ(LastImage(panel, *board, &c, atStop), c.mine ? CellMarked : c.mineCount);
    }
    EXPECT_EQ(panel.hintCount, -1);
    EXPECT_EQ(optClues, HelpClues);

    // Cross game: the board stays as it is; the hint count shows with help on.
    for (int clues : {0, 1}) {
        optGame = GameCross;
        optClues = clues;
        Plant({
            "....*",
            ".....",
            ".....",
            ".....",
            "*....",
        });
        panel.hintCount = -2;
        board->LeftClick(At(2, 2));  // opens (0, 0)
        board->LeftClick(At(2, 2));
        board->hintCount = 3;
        atStop = 0;
        board->LeftClick(At(4, 4));
        ASSERT_EQ(board->endState, EndWon);
        EXPECT_EQ(atStop, panel.tiles.size()) << "nothing drawn after the end";
        EXPECT_EQ(At(1, 1)->state, CellClosed);
        EXPECT_EQ(panel.hintCount, clues ? 3 : -2);
    }
}

// 3BV of whole layouts: openings count one each, other safe cells one each;
// under the Perimeter start the rim counts one.
TEST_F(GameTest, Count3BV)
{
    struct Case {
        int start;
        std::vector<std::string> layout;
        int expected;
    } cases[] = {
        {StartNone, {".....", ".*.*.", ".....", ".*.*.", "....."}, 21},  // no empty cell
        {StartNone, {".....", ".....", ".....", ".....", "....*"}, 1},   // one opening
        {StartNone, {"...*...", "...*...", "...*...", "...*...", "...*..."}, 2},
        {StartNone, {".*...", "*....", ".....", ".....", "....."}, 2},  // the corner's 2 stands alone
        {StartPerimeter, {".....", ".*.*.", ".....", ".*.*.", "....."}, 6},  // the rim, then five inner cells
        {StartPerimeter, {".......", ".......", ".......", "...*...", ".......", ".......", "......."}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " layout " << c.layout[0] << "/" << c.layout[1]);
        optStart = c.start;
        Plant(c.layout);
        board->NewGame(LevelSameGame);
        EXPECT_EQ(board->Count3BV(false), c.expected);
        for (int i = 0; i < board->cellCount; i++)
            EXPECT_EQ(board->cells[i].state, CellClosed);
        EXPECT_TRUE(board->queue.Empty());
    }
}

TEST_F(GameTest, Count3BVOfTheOpenedPartAfterALoss)
{
    Plant({
        "...*.....",
        "...*.....",
        "...*.....",
        "...*.....",
        "...*...*.",
    });
    board->LeftClick(At(0, 2));  // the left opening
    board->LeftClick(At(6, 4));  // a single number on the right
    board->RightClick(At(8, 0));  // a wrong mark
    board->LeftClick(At(7, 4));  // the mine
    ASSERT_EQ(board->endState, EndLost);
    std::vector<int> states;
    for (int i = 0; i < board->cellCount; i++)
        states.push_back(board->cells[i].state);
    EXPECT_EQ(board->Count3BV(true), 2);
    EXPECT_EQ(board->Count3BV(false), 3);  // and the lone 1 in the corner
    for (int i = 0; i < board->cellCount; i++)
        EXPECT_EQ(board->cells[i].state, states[i]);
    EXPECT_EQ(At(7, 4)->state, CellOpen);
}

TEST_F(GameTest, Progress)
{
    Layout(10, 10, 10);
    board->NewGame(LevelNewGame);
    struct Case {
        int game, finish;
        int safeClosed, minesLeft, crossDistance;
        int expected;
    } cases[] = {
        {GameNormal, FinishOpened, 45, 10, 0, 50},  // 45 of 90 safe cells opened
        {GameNormal, FinishOpened, 0, 10, 0, 100},
        {GameNormal, FinishMarked, 90, 7, 0, 30},   // 3 marks for 10 mines
        {GameNormal, 0, 45, 7, 0, 48},   // (45 + 3) of 100
        {GameNormal, FinishOpened | FinishMarked, 89, 10, 0, 1},
        {GameCross, FinishOpened, 45, 10, 6, 6},   // the Cross game shows the distance
    };
    for (const Case& c : cases) {
        optGame = c.game;
        optFinish = c.finish;
        board->safeClosed = c.safeClosed;
        board->minesLeft = c.minesLeft;
        board->crossDistance = c.crossDistance;
        EXPECT_EQ(board->Progress(), c.expected) << c.game << " " << c.finish;
    }
}

}  // namespace
