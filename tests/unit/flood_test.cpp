// The flood and the automatic rules: order of opening and depth.
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/square_board.h"
#include "test_support.h"

namespace {

// The rules of a running game written as plain recursion, the way they read:
// the board's own steps do the bookkeeping (with the automatic options held
// off), the recursion here decides what is opened, marked and chorded next.
class RecursiveRules {
public:
    // Holds a reference only: the board must outlive this object.
    explicit RecursiveRules(Board& b) : b(b) {}

    // Returns 1 when a safe cell was opened or a chord opened something, and 0 otherwise, matching
    // what the board's LeftClick is compared against. Clicks after the end are not counted.
    int LeftClick(Cell* c)
    {
        if (b.endState != EndRunning)
            return 0;
        b.leftClicks++;
        if (c->state != CellClosed) {
            if (optGame == GameCross && !optAutoClear && !optAutoOpen)
                return 0;
            return Chord(c, true) ? 1 : 0;
        }
        OpenCell(c);
        // Flood after a zero in the normal game, or under either automatic option, and after a
        // cell whose marks already match its count under those options. Nothing more happens once
        // opening the cell ended the game.
        if (b.endState == EndRunning
            && ((c->mineCount == 0 && (optGame == GameNormal || optAutoClear || optAutoOpen))
                || (c->mineCount == c->markCount && (optAutoClear || optAutoOpen))))
            OpenAround(c);
        return c->mine ? 0 : 1;
    }

    // Returns 1 for a mine marked, -1 for a mark taken off a mine and 0 for anything else,
    // including a right click on an open cell that auto-marks nothing.
    int RightClick(Cell* c)
    {
        if (b.endState != EndRunning)
            return 0;
        b.rightClicks++;
        if (c->state == CellOpen)
            return AutoMarkAround(c, true) ? 1 : 0;
        if (c->state == CellClosed) {
            // A closed cell is refused when no mines are left to mark, when the clue mode gives it
            // no hint (Where) or no mine hint (What), or when it borders a satisfied cell.
            if (b.minesLeft == 0 || (optClues == HelpWhere && c->hint == HintNone)
                || (optClues == HelpWhat && c->hint != HintMine) || b.IsNextToSatisfied(c))
                return 0;
        } else if (optMarks && AutoMarkAround(c, false)) {
            return 1;
        }
        ToggleMark(c);
        // With auto open on, the chord inside ToggleMark does the opening, so this step runs only
        // with auto clear alone.
        if (b.endState == EndRunning && optMarks && c->state == CellMarked && b.IsSatisfied(c) && optAutoClear
            && !optAutoOpen)
            OpenAround(c);
        if (!c->mine)
            return 0;
        return c->state == CellMarked ? 1 : -1;
    }

private:
    // Turns auto mark and auto open off for one board step and restores them when the scope ends.
    // The members are initialised before the body runs, so they save the values in force
    // beforehand. The board then performs only the single action, and the recursion here takes
    // over the rest.
    struct HoldAutomatic {
        bool mark = optAutoMark, open = optAutoOpen;
        HoldAutomatic() { optAutoMark = optAutoOpen = false; }
        ~HoldAutomatic()
        {
            optAutoMark = mark;
            optAutoOpen = open;
        }
    };

    void OpenCell(Cell* c)
    {
        {
            // The inner block ends the hold before the automatic marking below, which reads
            // optAutoMark.
            HoldAutomatic hold;
            b.OpenCell(c);
        }
        if (b.endState != EndRunning || !optAutoMark)
            return;
        // Walks the list from its first entry, which the loops below skip with neighbours + 1. It
        // stops early when a mark ends the game.
        for (Cell** p = c->neighbours; *p && b.endState == EndRunning; p++)
            if (b.CountsAsOpen(*p))
                AutoMarkAround(*p, false);
    }

    // Depth first: each closed neighbour is opened, and if it qualifies, all its own neighbours
    // are handled before the next one. This order is what the drawing comparison checks against
    // the board. Returns true once anything was opened, and as soon as the game ends.
    bool OpenAround(Cell* c)
    {
        bool opened = false;
        for (Cell** p = c->neighbours + 1; *p; p++) {
            Cell* n = *p;
            if (n->state != CellClosed)
                continue;
            opened = true;
            OpenCell(n);
            if (b.endState != EndRunning)
                return true;
            // Unlike the first click, a cell whose marks match its count spreads here only under
            // auto open, not auto clear.
            if ((n->mineCount == 0 && (optGame == GameNormal || optAutoClear || optAutoOpen))
                || (n->mineCount == n->markCount && optAutoOpen)) {
                OpenAround(n);
                if (b.endState != EndRunning)
                    return true;
            }
        }
        return opened;
    }

    // Open cells are left alone. Only a newly set mark, not one taken off, spreads further marks
    // or chords every cell in its list.
    void ToggleMark(Cell* c)
    {
        if (c->state != CellClosed && c->state != CellMarked)
            return;
        {
            HoldAutomatic hold;
            b.ToggleMark(c);
        }
        if (b.endState != EndRunning || c->state != CellMarked)
            return;
        if (optAutoMark && optMarks)
            AutoMarkAround(c, false);
        if (optAutoOpen)
            for (Cell** p = c->neighbours; *p && b.endState == EndRunning; p++)
                Chord(*p, false);
    }

    // Counts marks plus closed neighbours. For example, a 3 with one mark and two closed
    // neighbours gives n = 3, so both closed cells must be mines and get marked. It gives up if
    // the cell is already satisfied, if any closed neighbour borders a satisfied cell, or if the
    // sum misses. In the last case it can show the pressed look.
    bool AutoMarkAround(Cell* c, bool showPress)
    {
        if (c->mineCount == c->markCount)
            return false;
        int n = c->markCount;
        for (Cell** p = c->neighbours + 1; *p; p++) {
            if ((*p)->state != CellClosed)
                continue;
            if (b.IsNextToSatisfied(*p))
                return false;
            n++;
        }
        if (n != c->mineCount) {
            if (showPress)
                b.PressNeighbours(c, CellOpen);
            return false;
        }
        for (Cell** p = c->neighbours + 1; *p && b.endState == EndRunning; p++) {
            if ((*p)->state != CellClosed)
                continue;
            // An unhinted mine marked this way is recorded as a mine hint before its mark, raising
            // both hint counters.
            if ((*p)->hint == HintNone && (*p)->mine) {
                (*p)->hint = HintMine;
                b.hintCount++;
                b.hintMines++;
            }
            ToggleMark(*p);
        }
        return true;
    }

    // Opens the neighbours only when marks equal the count. A marked cell chords only with marks
    // on.
    bool Chord(Cell* c, bool showPress)
    {
        if (c->state == CellClosed || (c->state == CellMarked && !optMarks))
            return false;
        if (c->markCount == c->mineCount)
            return OpenAround(c);
        if (showPress)
            b.PressNeighbours(c, ImageMine);
        return false;
    }

    Board& b;
};

using FloodTest = BoardFixture<SquareBoard>;

// What a panel was asked to draw, as (x, y, picture) with the picture named
// by its place among the board's tiles or the cell icons.
std::vector<std::string> Drawn(const RecordingPanel& panel, const Board& b)
{
    // Each draw becomes "x,y:name", for example "40,60:t1" for board tile 1 or "i5" for icon 5. A
    // bitmap found in neither place stays "?".
    std::vector<std::string> out;
    for (const RecordingPanel::Tile& t : panel.tiles) {
        std::string what = "?";
        for (int i = 0; i < 6; i++)
            if (t.bitmap == &b.tiles[i])
                what = "t" + std::to_string(i);
        for (int i = 0; i < CellIconCount; i++)
            if (t.bitmap == &cellIcons[i])
                what = "i" + std::to_string(i);
        out.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + ":" + what);
    }
    return out;
}

// Flattens the board counters and then five fields per cell, so two boards match only if every
// counter and cell agrees.
std::vector<int> StateOf(const Board& b)
{
    std::vector<int> s{b.safeClosed, b.minesLeft, b.minesUnmarked, b.leftClicks, b.rightClicks,
                       b.hintCount, b.hintMines, b.solverMines, b.endState, b.crossDistance};
    for (int i = 0; i < b.cellCount; i++) {
        const Cell& c = b.cells[i];
        s.insert(s.end(), {c.state, c.hint, c.markCount, c.mine, c.mineCount});
    }
    return s;
}

// Seeded games with random settings, played on two boards with the same
// layout: one by the board's rules, one by the recursion above. Every move
// must draw the same pictures in the same order and leave the same state.
class RecursionTest : public FloodTest {
protected:
    void Play(int firstGame, int count)
    {
        SquareBoard other;
        RecordingPanel otherPanel;
        for (int game = firstGame; game < firstGame + count; game++) {
            // Seeding by game number lets any one failing game be replayed alone with Play(game,
            // 1).
            SeedRand(1000 + game);
            optGame = Rand() % 4 == 0 ? GameCross : GameNormal;
            optStart = StartNone;
            optAutoMark = Rand() % 2;
            optAutoOpen = Rand() % 2;
            optAutoClear = Rand() % 2;
            optMarks = Rand() % 2;
            optCounter = Rand() % 3;
            optClues = Rand() % 2;
            optFinish = Rand() % 4;
            optWraparound = Rand() % 2;
            const int w = 6 + Rand() % 10, h = 6 + Rand() % 8;
            // The mine share runs from 8 to 25 percent. A 10x8 board with a roll of 10 gets 80 *
            // 18 / 100 = 14 mines.
            const int mines = w * h * (8 + Rand() % 18) / 100;
            SCOPED_TRACE(testing::Message() << "game " << game << " size " << w << "x" << h << " mines " << mines);
            Layout(w, h, mines);
            other.customSize = {w, h, mines};
            other.SelectLevel(LevelCustom, true);
            if (!other.SetTileSize(0))
                other.ApplyTileSize(0);
            gamePanel = &panel;
            // New layouts are dealt until the first click opens a safe cell (returns 1), so both
            // boards start from a live game.
            do
                board->NewGame(LevelNewGame);
            while (board->LeftClick(&board->cells[Rand() % board->cellCount]) == 0);
            // The same layout and first move on the other board.
            gamePanel = &otherPanel;
            other.NewGame(LevelNewGame);
            // The mines and counts are copied and the first cell is set before Same Game, so the
            // other board replays exactly this layout rather than dealing its own.
            for (int i = 0; i < board->cellCount; i++) {
                other.cells[i].mine = board->cells[i].mine;
                other.cells[i].mineCount = board->cells[i].mineCount;
            }
            other.firstCell = &other.cells[board->firstCell - board->cells.data()];
            other.NewGame(LevelSameGame);
            ASSERT_TRUE(other.sameGame);
            ASSERT_EQ(other.LeftClick(&other.cells[board->firstCell - board->cells.data()]), 1);
            ASSERT_EQ(StateOf(*board), StateOf(other));
            RecursiveRules plain(other);
            // A cell that fits the move, looked for from a random place.
            auto pick = [&](auto fits) {
                const int start = Rand() % board->cellCount;
                for (int k = 0; k < board->cellCount; k++) {
                    const int i = (start + k) % board->cellCount;
                    if (fits(board->cells[i]))
                        return i;
                }
                return start;
            };
            for (int move = 0; move < 80 && board->endState == EndRunning; move++) {
                // Of 20 rolls: 9 open a safe cell, 3 chord, 6 right-click, and 2 make a random
                // click of either kind.
                const int roll = Rand() % 20;
                int kind = 0, i = 0;
                if (roll < 9) {  // open a safe cell
                    i = pick([](const Cell& c) { return c.state == CellClosed && !c.mine; });
                } else if (roll < 12) {  // chord
                    i = pick([](const Cell& c) { return c.state != CellClosed; });
                } else if (roll < 18) {  // mark a mine, or take a mark back
                    kind = 2;
                    // Closed mines always fit. Any other cell fits on a one-in-eight draw, so
                    // marks are sometimes removed or misplaced.
                    i = pick([&](const Cell& c) { return c.mine ? c.state == CellClosed : Rand() % 8 == 0; });
                } else {  // anything
                    kind = Rand() % 3;
                    i = Rand() % board->cellCount;
                }
                panel.tiles.clear();
                otherPanel.tiles.clear();
                int got, want;
                // Each board draws into its own recording panel while it moves. ReleasePress ends
                // any pressed look inside the same move, so its drawing is compared too.
                gamePanel = &panel;
                if (kind == 2)
                    got = board->RightClick(&board->cells[i]);
                else
                    got = board->LeftClick(&board->cells[i]);
                board->ReleasePress();
                gamePanel = &otherPanel;
                if (kind == 2)
                    want = plain.RightClick(&other.cells[i]);
                else
                    want = plain.LeftClick(&other.cells[i]);
                other.ReleasePress();
                ASSERT_EQ(got, want) << "move " << move;
                ASSERT_EQ(Drawn(panel, *board), Drawn(otherPanel, other)) << "move " << move;
                ASSERT_EQ(StateOf(*board), StateOf(other)) << "move " << move;
            }
        }
        // Leaves the fixture's panel current for teardown and later tests.
        gamePanel = &panel;
    }
};

TEST_F(RecursionTest, Games0To149) { Play(0, 150); }
TEST_F(RecursionTest, Games150To299) { Play(150, 150); }

// A flood over a hundred thousand cells, and long chains of automatic
// marking and opening, run without exhausting the machine stack.
TEST_F(FloodTest, LargeBoards)
{
    // Raised so that a 400x250 board of 16-pixel tiles is allowed.
    maxBoardWidth = 16 * 400;
    maxBoardHeight = 16 * 250;
    std::vector<std::string> rows(250, std::string(400, '.'));
    rows[0][0] = '*';
    Plant(rows);
    // With one mine in the corner, a click in the middle must flood all 99,999 safe cells in one
    // move and win.
    EXPECT_EQ(board->LeftClick(At(200, 125)), 1);
    EXPECT_EQ(board->safeClosed, 0);
    EXPECT_EQ(board->endState, EndWon);

    optAutoMark = true;
    optAutoOpen = true;
    optMarks = true;
    SeedRand(7);
    for (std::string& row : rows)
        for (char& ch : row)
            ch = Rand() % 100 < 12 ? '*' : '.';
    // Keeps the first cell scanned safe. The scan then clicks each still-closed safe cell in
    // order, and the automatic options must open most cells, so fewer than a quarter of the cells
    // need a click.
    rows[0][0] = '.';
    Plant(rows);
    int clicks = 0;
    for (int i = 0; i < board->cellCount && board->endState == EndRunning; i++) {
        Cell* c = &board->cells[i];
        if (c->state == CellClosed && !c->mine) {
            board->LeftClick(c);
            clicks++;
        }
    }
    EXPECT_EQ(board->endState, EndWon);
    EXPECT_EQ(board->safeClosed, 0);
    EXPECT_LT(clicks, board->cellCount / 4);
}

}  // namespace
