#include "engine/square_board.h"
#include "test_support.h"

namespace {

using HintsTest = BoardFixture<SquareBoard>;

// What ShowHints draws by the state of the game and the help level.
TEST_F(HintsTest, ShowHintsViews)
{
    // A marked mine not judged, B closed mine shown as one, C closed safe
    // cell shown safe, D wrong mark judged, E closed mine and F closed safe
    // cell without hints.
    enum { A, B, C, D, E, F };
    const int px[] = {0, 2, 4, 0, 5, 3}, py[] = {0, 2, 0, 3, 4, 3};
    const int none = -1;
    struct Case {
        int endState, game, clues;
        int images[6];
        int hintShown;
        int counters[2];  // -1: not set
    } cases[] = {
        {EndRunning, GameNormal, HelpNone, {19, 13, 13, 19, none, none}, -1, {-1, -1}},
        {EndRunning, GameNormal, HelpWhat, {18, 15, 16, 17, none, none}, 4, {-1, -1}},
        {EndLost, GameNormal, HelpNone, {19, 10, 13, 11, none, none}, -1, {-1, -1}},
        {EndLost, GameNormal, HelpClues, {19, 10, 13, 11, none, none}, 4, {-1, -1}},
        {EndLost, GameNormal, HelpWhere, {18, 14, 14, 17, none, none}, 4, {-1, -1}},
        {EndWon, GameNormal, HelpNone, {19, 19, 0, 0, 19, 1}, -1, {0, 0}},
        {EndWon, GameNormal, HelpClues, {13, 13, 13, 13, 13, 13}, 4, {1, 26}},
        {EndWon, GameCross, HelpNone, {13, 13, 13, 13, none, none}, -1, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "end " << c.endState << " game " << c.game << " clues " << c.clues);
        optGame = GameNormal;
        optClues = HelpNone;
        Plant({
            "*.....",
            "......",
            "..*...",
            "......",
            ".....*",
        });
        board->LeftClick(At(1, 1));
        board->RightClick(At(0, 0));
        board->RightClick(At(0, 3));
        At(0, 0)->hint = HintMarked;
        At(2, 2)->hint = HintMine;
        At(4, 0)->hint = HintSafe;
        At(0, 3)->hint = HintMarkedSafe;
        board->hintCount = 4;
        board->endState = c.endState;
        optGame = c.game;
        optClues = c.clues;
        panel.tiles.clear();
        panel.hintCount = -2;
        panel.counters[0] = panel.counters[1] = -1;
        board->ShowHints();
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(LastImage(panel, *board, At(px[i], py[i])), c.images[i]) << "cell " << "ABCDEF"[i];
        EXPECT_EQ(panel.hintCount, c.hintShown);
        EXPECT_EQ(panel.counters[0], c.counters[0]);
        EXPECT_EQ(panel.counters[1], c.counters[1]);
    }
}

// After a move the solver runs whatever the help level; what shows of it
// depends on the level.
TEST_F(HintsTest, CountHintsByHelpLevel)
{
    const std::vector<std::string> layout = {
        ".*....",
        "......",
        "......",
        "......",
        "....*.",
    };
    for (int clues = 0; clues <= 3; clues++) {
        SCOPED_TRACE(testing::Message() << "clues " << clues);
        optClues = clues;
        Plant(layout);
        board->LeftClick(At(0, 3));  // an opening: its border tells
        panel.tiles.clear();
        panel.hintCount = -2;
        board->CountHints();
        ASSERT_GT(board->hintCount, 0);
        EXPECT_EQ(panel.hintCount, clues ? board->hintCount : -2);
        int shown = 0;
        for (int i = 0; i < board->cellCount; i++) {
            const Cell& c = board->cells[i];
            if (c.hint == HintNone)
                continue;
            EXPECT_EQ(c.hint, c.mine ? HintMine : HintSafe);
            const int image = LastImage(panel, *board, &c);
            EXPECT_EQ(image, clues < 2 ? -1 : clues == 2 ? 14 : c.hint);
            shown++;
        }
        EXPECT_EQ(shown, board->hintCount);
        // Switching to What shows every verdict without a further move.
        optClues = HelpWhat;
        panel.tiles.clear();
        board->ShowHints();
        for (int i = 0; i < board->cellCount; i++) {
            const Cell& c = board->cells[i];
            if (c.hint != HintNone) {
                EXPECT_EQ(LastImage(panel, *board, &c), c.hint);
            }
        }
        EXPECT_EQ(panel.hintCount, board->hintCount);
    }
}

}  // namespace
