/*
 * Tests how a square board picks an image number for a cell, how it draws an image as a tile with
 * centred icons, how pixel positions map to cells, and what a full redraw shows while paused and
 * after a loss. Each test builds the fixture's board with Layout or Plant, then either sets cell
 * fields and option globals directly or drives the board through clicks. It then checks return
 * values or reads back what the recording panel was asked to draw. The table-driven tests reuse
 * one cell and rewrite every tested field and option for each row.
 */
#include "engine/cell_images.h"
#include "engine/square_board.h"
#include "test_support.h"

namespace {

using ImagesTest = BoardFixture<SquareBoard>;

TEST_F(ImagesTest, ImageOfACell)
{
    Layout(9, 9, 10);
    // Each row gives the cell's fields, the three options and the expected image. Under
    // CounterUpdate an open 3 with 2 marks shows 3 - 2 = 1, but with 4 marks, more than its mines,
    // it falls back to 3. A marked mine with marks on shows CellMarked + 3, or CellMarked + 2
    // under Update (3 mines, 1 mark).
    struct Case {
        int state, mine, mineCount, markCount, hint;
        int counter;
        bool marks;
        int clues;
        int image;
    } cases[] = {
        {CellOpen, 0, 3, 2, HintNone, CounterNormal, false, HelpNone, 3},
        {CellOpen, 0, 3, 2, HintNone, CounterUpdate, false, HelpNone, 1},   // Update: what is left to mark
        {CellOpen, 0, 3, 4, HintNone, CounterUpdate, false, HelpNone, 3},   // too many marks: the plain count
        {CellOpen, 0, 3, 3, HintNone, CounterRemove, false, HelpNone, 0},   // Remove: all marked shows empty
        {CellOpen, 0, 3, 2, HintNone, CounterRemove, false, HelpNone, 3},
        {CellOpen, 0, 0, 0, HintNone, CounterNormal, false, HelpNone, 0},
        {CellOpen, 1, 2, 0, HintNone, CounterNormal, false, HelpWhat, ImageExploded},  // the exploded mine
        {CellMarked, 1, 3, 1, HintNone, CounterNormal, true, HelpNone, CellMarked + 3}, // itself and two more
        {CellMarked, 1, 3, 1, HintNone, CounterUpdate, true, HelpNone, CellMarked + 2},
        {CellMarked, 1, 3, 1, HintNone, CounterNormal, false, HelpNone, CellMarked},
        {CellMarked, 0, 0, 1, HintMarkedSafe, CounterNormal, true, HelpWhere, CellMarked},
        {CellClosed, 1, 2, 0, HintMine, CounterNormal, false, HelpNone, CellClosed},
        {CellClosed, 1, 2, 0, HintMine, CounterNormal, false, HelpClues, CellClosed},
        {CellClosed, 1, 2, 0, HintMine, CounterNormal, false, HelpWhere, ImageWhere},
        {CellClosed, 1, 2, 0, HintMine, CounterNormal, false, HelpWhat, HintMine},
        {CellClosed, 0, 2, 0, HintSafe, CounterNormal, false, HelpWhat, HintSafe},
        {CellClosed, 0, 2, 0, HintNone, CounterNormal, false, HelpWhat, CellClosed},
    };
    // One cell is reused for every row, so each row must set every field CellImage reads or an
    // earlier row would leak into it.
    Cell* cell = At(4, 4);
    for (const Case& c : cases) {
        cell->state = c.state;
        cell->mine = c.mine;
        cell->mineCount = c.mineCount;
        cell->markCount = c.markCount;
        cell->hint = c.hint;
        optCounter = c.counter;
        optMarks = c.marks;
        optClues = c.clues;
        EXPECT_EQ(board->CellImage(cell), c.image)
            << "state " << c.state << " counts " << c.mineCount << "/" << c.markCount << " hint " << c.hint
            << " counter " << c.counter << " marks " << c.marks << " clues " << c.clues;
    }
}

// The tile and the icons of every image; the icons sit centred on the tile.
TEST_F(ImagesTest, PicturesOfAnImage)
{
    Layout(9, 9, 10, 1);  // 20-pixel tiles under 16-pixel icons
    ASSERT_EQ(board->tileWidth, 20);
    // tile is an index into board->tiles. icons are cellIcons indices in the order they must be
    // drawn over it: image 11 draws icons 10 then 11, and image 22 with marks off draws only tile
    // 0 and icon 0.
    struct Case {
        int image;
        bool marks;
        int clues, hint;
        int tile;
        std::vector<int> icons;
    } cases[] = {
        {0, false, HelpNone, HintNone, 1, {}},
        {5, false, HelpNone, HintNone, 1, {5}},
        {9, false, HelpNone, HintNone, 1, {9}},
        {10, false, HelpNone, HintNone, 1, {10}},
        {11, false, HelpNone, HintNone, 1, {10, 11}},
        {12, false, HelpNone, HintNone, 2, {10}},
        {13, false, HelpWhat, HintNone, 0, {}},
        {14, false, HelpNone, HintNone, 0, {12}},
        {15, false, HelpNone, HintNone, 0, {13}},
        {16, false, HelpNone, HintNone, 0, {14}},
        {17, false, HelpNone, HintNone, 0, {15}},
        {18, false, HelpNone, HintNone, 0, {16}},
        {19, false, HelpNone, HintNone, 0, {0}},
        {19, true, HelpWhere, HintMarkedSafe, 0, {15}},
        {19, false, HelpWhat, HintMarked, 0, {16}},
        {19, false, HelpClues, HintMarkedSafe, 0, {0}},  // Clues shows no verdicts
        {22, true, HelpNone, HintNone, 3, {3}},
        {22, false, HelpNone, HintNone, 0, {0}},        // without marks a count is not shown
        {22, true, HelpWhere, HintMarkedSafe, 4, {3}},
        {21, true, HelpWhat, HintMarked, 5, {2}},
        {22, true, HelpClues, HintMarkedSafe, 3, {3}},
    };
    // With 20-pixel tiles, cell (2, 3) starts at 2*20 = 40, 3*20 = 60. A 16-pixel icon centred on
    // it is offset by (20 - 16) / 2 = 2, which gives 42, 62.
    Cell* cell = At(2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "image " << c.image << " marks " << c.marks << " clues " << c.clues
                                        << " hint " << c.hint);
        optMarks = c.marks;
        optClues = c.clues;
        cell->hint = c.hint;
        // Clearing first makes index 0 this call's tile rather than an earlier row's.
        panel.tiles.clear();
        board->DrawCellImage(cell, c.image);
        // One draw for the tile plus one per icon. ASSERT stops the row before the loop below
        // could index past the recorded draws.
        ASSERT_EQ(panel.tiles.size(), 1 + c.icons.size());
        EXPECT_EQ(panel.tiles[0].bitmap, &board->tiles[c.tile]);
        EXPECT_EQ(panel.tiles[0].x, 40);
        EXPECT_EQ(panel.tiles[0].y, 60);
        for (size_t i = 0; i < c.icons.size(); i++) {
            EXPECT_EQ(panel.tiles[1 + i].bitmap, &cellIcons[c.icons[i]]);
            EXPECT_EQ(panel.tiles[1 + i].x, 42);
            EXPECT_EQ(panel.tiles[1 + i].y, 62);
        }
    }
}

TEST_F(ImagesTest, HitTest)
{
    // A 9x9 board with 16-pixel tiles spans pixels 0 to 143. Pixel 144 falls outside, and (17, 33)
    // falls in cell (17/16, 33/16) = (1, 2).
    Plant({
        ".........",
        ".*.......",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
    });
    ASSERT_EQ(board->tileWidth, 16);
    // When the hit test is made: before any click, during play, or after the mine at (1, 1) was
    // clicked.
    enum Game { NotStarted, Running, Over };
    struct Case {
        int game;
        Game when;
        int x, y;
        bool hit;
        int cellX, cellY;  // -1: nothing written
    } cases[] = {
        {GameNormal, NotStarted, -1, 5, false, -1, -1},
        {GameNormal, NotStarted, 5, -1, false, -1, -1},
        {GameNormal, NotStarted, 144, 5, false, -1, -1},
        {GameNormal, NotStarted, 5, 144, false, -1, -1},
        {GameNormal, NotStarted, 143, 143, true, 8, 8},
        {GameNormal, NotStarted, 17, 33, true, 1, 2},
        {GameNormal, Running, 17, 33, true, 1, 2},
        {GameCross, NotStarted, 17, 33, true, 1, 2},
        {GameCross, Running, 0, 0, true, 0, 0},      // open
        {GameCross, Running, 17, 33, false, 1, 2},   // closed without a hint
        {GameCross, Running, 48, 48, true, 3, 3},    // closed, shown safe
        {GameCross, Running, 64, 64, true, 4, 4},    // marked, not judged
        {GameCross, Over, 17, 33, true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " when " << c.when << " at " << c.x << "," << c.y);
        optGame = c.game;
        // Same Game restarts the planted layout, so every row begins from closed cells.
        board->NewGame(LevelSameGame);
        if (c.when != NotStarted) {
            // This sets up the Cross rows' cells: (0, 0) opened, (3, 3) closed with a safe hint,
            // and (4, 4) marked. The ASSERT confirms the right click left the hint HintMarked.
            board->LeftClick(At(0, 0));
            At(3, 3)->hint = HintSafe;
            board->RightClick(At(4, 4));
            ASSERT_EQ(At(4, 4)->hint, HintMarked);
        }
        if (c.when == Over)
            board->LeftClick(At(1, 1));
        // out starts null so a row can tell whether HitTest wrote a cell. A closed, unhinted cell
        // in a running Cross game is written but not hit.
        Cell* out = nullptr;
        EXPECT_EQ(board->HitTest(c.x, c.y, &out), c.hit);
        EXPECT_EQ(out, c.cellX < 0 ? nullptr : At(c.cellX, c.cellY));
    }
}

TEST_F(ImagesTest, RedrawWhilePausedHidesTheBoard)
{
    Plant({
        ".....",
        ".*...",
        ".....",
        ".....",
        ".....",
    });
    // (0, 0) opens as a 1 beside the mine, and (1, 1) is then marked, so the unpaused redraw has
    // three different images to check.
    board->LeftClick(At(0, 0));
    board->RightClick(At(1, 1));
    panel.paused = true;
    panel.tiles.clear();
    board->Redraw();
    // 25 draws for 25 cells, one each, and every one image 0, so neither the mark nor the number
    // shows while paused.
    EXPECT_EQ(panel.tiles.size(), 25u);
    for (int i = 0; i < board->cellCount; i++)
        EXPECT_EQ(LastImage(panel, *board, &board->cells[i]), 0);

    panel.paused = false;
    panel.tiles.clear();
    board->Redraw();
    EXPECT_EQ(LastImage(panel, *board, At(1, 1)), CellMarked);
    EXPECT_EQ(LastImage(panel, *board, At(0, 0)), 1);
    EXPECT_EQ(LastImage(panel, *board, At(4, 4)), CellClosed);
}

// A full redraw of a lost game shows the loss as it was first shown.
TEST_F(ImagesTest, RedrawAfterALoss)
{
    Plant({
        "*....",
        ".....",
        "..*..",
        ".....",
        "....*",
    });
    // (1, 1) opens as 2 beside the mines at (0, 0) and (2, 2). The marks go on the real mine (0,
    // 0) and the safe cell (3, 0), and clicking (2, 2) loses.
    board->LeftClick(At(1, 1));
    board->RightClick(At(0, 0));
    board->RightClick(At(3, 0));
    board->LeftClick(At(2, 2));
    ASSERT_EQ(board->endState, EndLost);
    panel.tiles.clear();
    board->Redraw();
    // The clicked mine, the unmarked mine, the wrong mark, the right mark, an untouched safe cell
    // and the opened number each keep the image the loss gave them.
    EXPECT_EQ(LastImage(panel, *board, At(2, 2)), 12);
    EXPECT_EQ(LastImage(panel, *board, At(4, 4)), 10);
    EXPECT_EQ(LastImage(panel, *board, At(3, 0)), 11);
    EXPECT_EQ(LastImage(panel, *board, At(0, 0)), CellMarked);
    EXPECT_EQ(LastImage(panel, *board, At(4, 0)), CellClosed);
    EXPECT_EQ(LastImage(panel, *board, At(1, 1)), 2);
}

}  // namespace
