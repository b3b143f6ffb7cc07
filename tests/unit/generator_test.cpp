#include <memory>
#include <set>
#include <type_traits>

#include "engine/square_board.h"
#include "engine/tree234.h"
#include "play_support.h"

namespace {

using GeneratorTest = BoardFixture<SquareBoard>;

int MineTotal(const Board& b)
{
    int n = 0;
    for (int i = 0; i < b.cellCount; i++)
        n += b.cells[i].mine;
    return n;
}

std::string CountFault(const Board& b)
{
    for (int i = 0; i < b.cellCount; i++) {
        const Cell& c = b.cells[i];
        int mines = 0;
        for (Cell* const* p = c.neighbours; *p; p++)
            mines += (*p)->mine;
        if (mines != c.mineCount)
            return "mineCount at " + std::to_string(c.x) + "," + std::to_string(c.y);
    }
    return "";
}

// The cells the start rule in force keeps free of mines.
std::set<const Cell*> KeptFree(Board* board, Cell* first)
{
    std::set<const Cell*> kept;
    if (PerimeterStart()) {
        for (int i = 0; board->perimeter[i] >= 0; i++)
            kept.insert(&board->cells[board->perimeter[i]]);
    } else {
        for (Cell** p = first->neighbours; *p; p++)
            kept.insert(*p);
        if (optGame == GameCross)
            for (Cell** p = board->cells[board->cellCount - 1].neighbours; *p; p++)
                kept.insert(*p);
    }
    return kept;
}

// Solves the layout in play again from its start, as the generator did:
// logic finishes it (in the Cross game, reaches the far corner) without
// moving a mine. The cells are left closed and the solver's store empty.
void ExpectLogicFinishes(Board* board, Cell* first, std::vector<int> candidates)
{
    // Stuck is stuck: the solver may not move a mine to go on.
    board->searchLeft = 0;
    const bool rim = PerimeterStart();
    const std::vector<int> mines = Mines(*board);
    std::vector<Cell*> opened{first};
    if (rim) {
        opened.clear();
        for (int i = 0; board->perimeter[i] >= 0; i++)
            opened.push_back(&board->cells[board->perimeter[i]]);
    }
    for (Cell* c : opened) {
        c->state = CellOpen;
        board->queue.Push(c);
        board->hintCount++;
    }
    EXPECT_EQ(board->Solve(candidates.data(), static_cast<int>(candidates.size())), 0);
    if (optGame == GameCross) {
        EXPECT_EQ(board->cells[board->cellCount - 1].state, CellOpen);
    } else {
        for (int i = 0; i < board->cellCount; i++) {
            const Cell& c = board->cells[i];
            ASSERT_EQ(c.state, c.mine ? CellMarked : CellOpen) << "cell " << c.x << "," << c.y;
        }
    }
    for (int i = 0; i < board->cellCount; i++) {
        EXPECT_EQ(board->cells[i].mine, mines[i]);
        board->cells[i].state = CellClosed;
    }
    board->hintCount = board->hintMines = 0;
    board->sets.Clear();
    board->queue.Clear();
    board->searchLeft = -1;
}

// The cells the start rule leaves to the mines.
std::vector<int> Candidates(Board* board, Cell* first)
{
    const std::set<const Cell*> kept = KeptFree(board, first);
    std::vector<int> candidates;
    for (int i = 0; i < board->cellCount; i++)
        if (!kept.count(&board->cells[i]))
            candidates.push_back(i);
    return candidates;
}

// The cells the start rule keeps free hold no mine, and logic finishes the
// layout from the start as ExpectLogicFinishes says.
void ExpectStartFreeAndLogicFinishes(Board* board, Cell* first)
{
    for (const Cell* c : KeptFree(board, first))
        EXPECT_EQ(c->mine, 0) << "cell " << c->x << "," << c->y;
    ExpectLogicFinishes(board, first, Candidates(board, first));
}

// Failures the running test has had so far.
int FailuresSoFar()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

const char* MakerName(int maker)
{
    switch (maker) {
    case MadeAtRandom:
        return "at random";
    case MadeBySearch:
        return "search";
    case MadeAroundCorridor:
        return "corridor";
    case MadeByTryingEvery:
        return "every layout";
    }
    return "?";
}

// Layouts for every start rule that asks for logic, on the standard levels
// and random sizes: the board is left as a new game left it, the start is
// free of mines, and the solver finishes the layout from the start without
// moving a mine.
template <class Style>
class GenerationSweep : public BoardFixture<Style> {
protected:
    // Makes a Cross layout through the first click's placement, the random
    // source seeded by the mine count, and checks it: the mine count asked
    // for, the start and the far corner free, logic reaches the far corner
    // from the first cell without moving a mine, one of the given ways made
    // it, and its search did no more work than its limit allows. Where the
    // corridor may make it, the corridor's own layout is checked first:
    // without a way through, the search would take over for minutes.
    void ExpectCrossLayout(int width, int height, int mines, std::set<LayoutMaker> ways)
    {
        Board* board = this->board.get();
        this->Layout(width, height, mines);
        ASSERT_EQ(board->currentSize.width, width);
        ASSERT_EQ(board->currentSize.height, height);
        ASSERT_EQ(board->currentSize.mines, mines);
        board->NewGame(LevelNewGame);
        Cell* first = &board->cells[0];
        board->firstCell = first;
        std::vector<int> candidates = Candidates(board, first);
        const int n = static_cast<int>(candidates.size());
        if (ways.count(MadeAroundCorridor)) {
            const int failures = FailuresSoFar();
            ASSERT_TRUE(board->PlaceAroundCorridor(candidates.data(), n));
            EXPECT_EQ(MineTotal(*board), mines);
            EXPECT_EQ(CountFault(*board), "");
            ExpectStartFreeAndLogicFinishes(board, first);
            ASSERT_EQ(FailuresSoFar(), failures) << "in the corridor's layout";
        }

        SeedRand(mines);
        ASSERT_TRUE(board->PlaceMines());
        EXPECT_EQ(MineTotal(*board), mines);
        EXPECT_EQ(CountFault(*board), "");
        EXPECT_EQ(board->searchLeft, -1);
        EXPECT_TRUE(ways.count(board->layoutMaker)) << "made by " << MakerName(board->layoutMaker);
        // A perturbation is charged a walk over the candidates and some
        // 600 steps more.
        const int64_t limit = board->crossSearchLimit + board->crossSearchLimit / 5000 * board->cellCount;
        EXPECT_LE(board->layoutPerturbations * (n + 600), limit)
            << board->layoutPerturbations << " perturbations of " << n << " candidates";
        ExpectStartFreeAndLogicFinishes(board, first);
    }
};
TYPED_TEST_SUITE(GenerationSweep, PropertyStyles);

TYPED_TEST(GenerationSweep, GeneratedLayoutsAreSolvable)
{
    Board* board = this->board.get();
    struct Rules {
        int game, start;
        bool wrap;
    } rules[] = {{GameNormal, StartBlank, false}, {GameNormal, StartBlank, true}, {GameNormal, StartPerimeter, false},
        {GameCross, StartNone, false}, {GameCross, StartBlank, false}, {GameCross, StartPerimeter, false}};
    struct Size {
        int level;  // 0: random size
    } sizes[] = {{LevelBeginner}, {LevelIntermediate}, {LevelExpert}, {0}, {0}, {0}};
    int layouts = 0;
    for (const Rules& r : rules) {
        for (const Size& size : sizes) {
            for (int round = 0; round < 3; round++) {
                SeedRand(1000 * layouts + 17);
                optGame = r.game;
                optStart = r.start;
                optLogical = true;
                optWraparound = r.wrap;
                if (size.level) {
                    this->Layout(9, 9, 10);
                    board->NewGame(size.level);
                } else {
                    const int w = 5 + Rand() % 20, h = 5 + Rand() % 15;
                    this->Layout(w, h, w * h * (8 + Rand() % 18) / 100);
                }
                board->RelinkPerimeter();
                board->NewGame(LevelNewGame);
                const LevelSize level = board->currentSize;
                SCOPED_TRACE(testing::Message() << "game " << r.game << " start " << r.start << " wrap " << r.wrap
                                                << " size " << level.width << "x" << level.height << " mines "
                                                << level.mines << " round " << round);
                Cell* first = r.game == GameCross ? &board->cells[0] : &board->cells[Rand() % board->cellCount];
                board->firstCell = first;
                ASSERT_TRUE(board->PlaceMines());
                layouts++;

                for (int i = 0; i < board->cellCount; i++)
                    ASSERT_EQ(board->cells[i].state, CellClosed);
                EXPECT_EQ(board->hintCount, 0);
                EXPECT_EQ(board->hintMines, 0);
                EXPECT_EQ(board->sets.Count(), 0);
                EXPECT_TRUE(board->queue.Empty());
                EXPECT_EQ(MineTotal(*board), level.mines);
                EXPECT_EQ(CountFault(*board), "");

                ExpectStartFreeAndLogicFinishes(board, first);
            }
        }
    }
    EXPECT_EQ(layouts, 108);
}

// The densest layouts the rules allow, and one mine in two cells, on a
// mid-size board: generation ends and logic finishes them from the start.
TYPED_TEST(GenerationSweep, DenseLayoutsAreSolvable)
{
    Board* board = this->board.get();
    struct Rules {
        int game, start;
    } rules[] = {{GameNormal, StartBlank}, {GameNormal, StartPerimeter}, {GameCross, StartNone}};
    // About 400 cells in each style.
    const int side = board->CellCount({20, 20, 0}) > 400 ? 12 : 20;
    for (const Rules& r : rules) {
        optGame = r.game;
        optStart = r.start;
        optLogical = true;
        const LevelSize size{side, side, 0};
        const int limit = board->MineLimit(size, r.game, r.start);
        for (int mines : {limit, board->CellCount(size) / 2}) {
            SCOPED_TRACE(testing::Message() << "game " << r.game << " start " << r.start << " mines " << mines);
            SeedRand(mines);
            this->Layout(side, side, mines);
            ASSERT_EQ(board->currentSize.mines, mines);
            board->RelinkPerimeter();
            board->NewGame(LevelNewGame);
            Cell* first = r.game == GameCross ? &board->cells[0] : &board->cells[Rand() % board->cellCount];
            board->firstCell = first;
            ASSERT_TRUE(board->PlaceMines());
            EXPECT_EQ(MineTotal(*board), mines);
            ExpectStartFreeAndLogicFinishes(board, first);
        }
    }
}

// The longest narrow boards of a 1280 x 1024 screen with Small cells, at
// or next to the Cross game's mine limit, under both starts. Without a
// limit the search can wander there for minutes; with its limit spent (cut
// short here to keep the test quick) the mines go around a corridor of
// blank cells.
TYPED_TEST(GenerationSweep, NarrowCrossBoardsNearTheLimit)
{
    Board* board = this->board.get();
    maxBoardWidth = 1256;
    maxBoardHeight = 860;
    board->crossSearchLimit = 100'000;
    optGame = GameCross;
    struct Size {
        int width, height;
    };
    // Long across and long down.
    const std::vector<Size> sizes = std::is_same_v<TypeParam, SquareBoard>    ? std::vector<Size>{{78, 5}, {5, 53}}
                                    : std::is_same_v<TypeParam, HexagonBoard> ? std::vector<Size>{{77, 6}, {6, 61}}
                                                                              : std::vector<Size>{{76, 3}, {3, 31}};
    for (const Size& size : sizes) {
        for (int start : {StartNone, StartPerimeter}) {
            optStart = start;
            const int limit = board->MineLimit({size.width, size.height, 0}, GameCross, start);
            for (int mines : {limit, limit - 1}) {
                SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " start " << start
                                                << " mines " << mines);
                this->ExpectCrossLayout(size.width, size.height, mines, {MadeAroundCorridor});
            }
        }
    }
}

// A search spent at once: a layout that needs a perturbation gives way to
// the corridor or, on the smallest hexagon boards (too small for one at the
// limit), to the first layout logic finishes. A layout logic finishes as
// placed is kept; one mine always is.
TYPED_TEST(GenerationSweep, SpentCrossSearch)
{
    Board* board = this->board.get();
    board->crossSearchLimit = 0;
    optGame = GameCross;
    const int style = std::is_same_v<TypeParam, SquareBoard> ? 0 : std::is_same_v<TypeParam, HexagonBoard> ? 1 : 2;
    struct Size {
        int width, height;
        bool corridor[3];  // at the limit, by style: squares, hexagons, hexagonal
    } sizes[] = {{3, 3, {true, true, false}},  {5, 5, {true, false, true}}, {6, 5, {true, false, true}},
                 {5, 6, {true, false, true}},  {9, 7, {true, true, true}},  {16, 16, {true, true, true}}};
    for (const Size& size : sizes) {
        const LevelSize level{size.width, size.height, 0};
        if (board->CellCount(level) > 300 || size.width < board->minWidth || size.height < board->minHeight)
            continue;
        const int limit = board->MineLimit(level, GameCross, StartNone);
        const LayoutMaker atLimit = size.corridor[style] ? MadeAroundCorridor : MadeByTryingEvery;
        const struct {
            int mines;
            std::set<LayoutMaker> ways;
        } rows[] = {{limit, {MadeBySearch, atLimit}},
                    {limit / 2, {MadeBySearch, MadeAroundCorridor}},
                    {1, {MadeBySearch}}};
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " mines " << row.mines);
            this->ExpectCrossLayout(size.width, size.height, row.mines, row.ways);
        }
    }
}

// Through the first click: the game opens on a logically solvable board.
TEST_F(GeneratorTest, FirstClickOnADenseBoard)
{
    optStart = StartBlank;
    optLogical = true;
    Layout(9, 9, 30);
    for (int round = 0; round < 5; round++) {
        board->NewGame(LevelNewGame);
        EXPECT_EQ(board->LeftClick(At(4, 4)), 1);
        EXPECT_EQ(MineTotal(*board), 30);
        EXPECT_EQ(At(4, 4)->mineCount, 0);
        board->CountHints();
        EXPECT_EQ(SolverFault(*board), "");
        // Logic alone now finishes the game.
        while (board->endState == EndRunning) {
            Cell* safe = nullptr;
            for (int i = 0; i < board->cellCount && !safe; i++)
                if (board->cells[i].state == CellClosed && board->cells[i].hint == HintSafe)
                    safe = &board->cells[i];
            ASSERT_NE(safe, nullptr) << "logic ran out";
            board->LeftClick(safe);
            board->CountHints();
        }
        EXPECT_EQ(board->endState, EndWon);
    }
}

// Hand-built stuck positions for the perturbation. Pictures: '.' closed
// safe, '*' closed mine, 'o' opened (decided safe), 'f' marked (decided
// mine), 'x' a safe cell that is no candidate.
class PerturbTest : public GeneratorTest {
protected:
    void Position(const std::vector<std::string>& rows)
    {
        std::vector<std::string> mines;
        for (std::string row : rows) {
            for (char& ch : row)
                ch = ch == 'f' ? '*' : ch;
            mines.push_back(row);
        }
        Plant(mines);
        board->started = false;  // a position inside the first click
        candidates.clear();
        for (int i = 0; i < board->cellCount; i++) {
            Cell& c = board->cells[i];
            const char ch = rows[c.y][c.x];
            c.state = ch == 'o' ? CellOpen : ch == 'f' ? CellMarked : CellClosed;
            board->hintCount += ch == 'o' || ch == 'f';
            board->hintMines += ch == 'f';
            if (ch != 'x')
                candidates.push_back(i);
        }
        total = MineTotal(*board);
    }
    // The changes made, checked for balance; the position stays consistent.
    std::vector<Board::PerturbChange> Perturb(int x, int y, uint32_t mask)
    {
        std::vector<Board::PerturbChange> out;
        Board::PerturbChanges* changes =
            board->Perturb(x, y, mask, candidates.data(), static_cast<int>(candidates.size()));
        if (!changes)
            return out;
        int in = 0, outCount = 0;
        for (int i = 0; i < changes->count; i++) {
            out.push_back(changes->entries[i]);
            (changes->entries[i].delta > 0 ? in : outCount)++;
        }
        MemFree(changes->entries);
        MemFree(changes);
        EXPECT_EQ(in, outCount);
        EXPECT_EQ(MineTotal(*board), total);
        EXPECT_EQ(CountFault(*board), "");
        int marked = 0;
        for (int i = 0; i < board->cellCount; i++) {
            const Cell& c = board->cells[i];
            marked += c.state == CellMarked;
            if (c.state != CellClosed) {
                EXPECT_EQ(c.mine, c.state == CellMarked ? 1 : 0);
            }
        }
        EXPECT_EQ(board->hintMines, marked);
        return out;
    }
    // One mine put in at `in` and one taken out at `out`; -1 stands for
    // any column or row.
    struct Place {
        int x, y;
    };
    static void ExpectOnePair(const std::vector<Board::PerturbChange>& got, Place in, Place out)
    {
        ASSERT_EQ(got.size(), 2u);
        const Place places[] = {in, out};
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(got[i].delta, i == 0 ? 1 : -1);
            if (places[i].x >= 0) {
                EXPECT_EQ(got[i].x, places[i].x) << i;
            }
            if (places[i].y >= 0) {
                EXPECT_EQ(got[i].y, places[i].y) << i;
            }
        }
    }
    std::vector<int> candidates;
    int total = 0;
};

// The stuck set is (2, 2)-(3, 2): one of them a mine.
TEST_F(PerturbTest, SetFormEmptiesOrFills)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        uint32_t mask;
        std::vector<Board::PerturbChange> expected;  // x -1: the entry may be either of two cells
    } cases[] = {
        // The first outside cell in order is a safe one next to the open
        // part: the set is emptied.
        {"empty",
         {"oooooo", "o....o", "oo*.oo", "oooooo", "oooooo"},
         0x03,
         {{-1, 1, 1}, {2, 2, -1}}},
        // The first outside cell holds a mine: the set is filled.
        {"fill",
         {"oooooo", "ooooo*", "oo*.oo", "oooooo", "oooooo"},
         0x03,
         {{5, 1, -1}, {3, 2, 1}}},
        // Only a decided cell outside: the open cell takes the mine.
        {"decided",
         {"xxxxxx", "xxxxxo", "xx*.xx", "xxxxxx", "xxxxxx"},
         0x03,
         {{5, 1, 1}, {2, 2, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position(c.rows);
        const std::vector<Board::PerturbChange> got = Perturb(2, 2, c.mask);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); i++) {
            if (c.expected[i].x >= 0) {
                EXPECT_EQ(got[i].x, c.expected[i].x) << i;
            }
            EXPECT_EQ(got[i].y, c.expected[i].y) << i;
            EXPECT_EQ(got[i].delta, c.expected[i].delta) << i;
        }
    }
}

TEST_F(PerturbTest, SetFormPartialFill)
{
    // The set (1, 1)-(2, 2) holds two mines; outside there is only one
    // candidate, a mine: it moves into one of the set's free cells.
    for (int round = 0; round < 6; round++) {
        SeedRand(round);
        Position({"xxxxx", "x**xx", "x..xx", "xxxx*", "xxxxx"});
        const std::vector<Board::PerturbChange> got = Perturb(1, 1, 0x1b);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].x, 4);
        EXPECT_EQ(got[0].y, 3);
        EXPECT_EQ(got[0].delta, -1);
        EXPECT_EQ(got[1].y, 2);
        EXPECT_EQ(got[1].delta, 1);
        EXPECT_EQ(At(1, 2)->mine + At(2, 2)->mine, 1);
    }
    // Nothing outside at all: nothing moves.
    Position({"xxxxx", "x**xx", "x..xx", "xxxxx", "xxxxx"});
    EXPECT_TRUE(Perturb(1, 1, 0x1b).empty());
}

// A cell the start rule keeps free (x) lies in the set: the set is
// emptied, never filled, even when the mines outside come first.
TEST_F(PerturbTest, SetWithAKeptCellIsNeverFilled)
{
    Position({"oooo*o*", "ooooooo", "o.*xooo", "ooooooo", "xxxxxxx", "xxx.xxx", "xxxxxxx"});
    const std::vector<Board::PerturbChange> got = Perturb(1, 2, 0x07);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].x, 3);
    EXPECT_EQ(got[0].y, 5);
    EXPECT_EQ(got[0].delta, 1);
    EXPECT_EQ(got[1].x, 2);
    EXPECT_EQ(got[1].delta, -1);
    EXPECT_EQ(At(3, 2)->mine, 0);
    EXPECT_EQ(At(1, 2)->mine, 0);
}

TEST_F(PerturbTest, WholeBoardOneRegion)
{
    // The closed cells at the left form one region behind the marked mines.
    Position({"..fooo", "..fooo", "fffooo", "oooooo", "oooooo"});
    const std::vector<Board::PerturbChange> got = Perturb(0, 0, 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].delta, 1);
    EXPECT_LE(got[0].x, 1);
    EXPECT_LE(got[0].y, 1);
    EXPECT_EQ(got[1].delta, -1);
    EXPECT_EQ(At(got[1].x, got[1].y)->state, CellOpen);  // a former border mine
}

TEST_F(PerturbTest, WholeBoardTenRegionsAtMost)
{
    // Eleven single closed cells, each with a marked mine above it.
    std::vector<std::string> rows(5, std::string(23, 'o'));
    for (int x = 1; x < 23; x += 2) {
        rows[1][x] = 'f';
        rows[2][x] = '.';
    }
    Position(rows);
    const std::vector<Board::PerturbChange> got = Perturb(0, 0, 0);
    ASSERT_EQ(got.size(), 20u);
    for (size_t i = 0; i < got.size(); i += 2) {
        EXPECT_EQ(got[i].x, static_cast<int>(2 * (i / 2) + 1));
        EXPECT_EQ(got[i].y, 2);
        EXPECT_EQ(got[i + 1].y, 1);
    }
    EXPECT_EQ(At(21, 2)->mine, 0);
    EXPECT_EQ(At(21, 1)->state, CellMarked);
}

TEST_F(PerturbTest, WholeBoardNothingToMove)
{
    // Every closed cell is a mine and no candidate is free of mines around.
    Position({"ooooo", "o*o*o", "ooooo", "o*o*o", "ooooo"});
    EXPECT_TRUE(Perturb(0, 0, 0).empty());
    // No candidates at all.
    Position({"ooooo", "o*o*o", "ooooo", "o*o*o", "ooooo"});
    candidates.clear();
    EXPECT_TRUE(Perturb(0, 0, 0).empty());
}

// On a dense board no free candidate may be clear of mines around it: an
// undecided free cell takes the mine then, and the game goes on with the
// same placement.
TEST_F(PerturbTest, WholeBoardDenseTakesAnUndecidedCell)
{
    // One region, a safe cell and mines, with no decided mine on its
    // border; every other cell is open and touches a mine.
    Position({".o*o*", "o*o*o", "*o*o*", "o*o*o", "*o*o*"});
    ExpectOnePair(Perturb(0, 0, 0), {0, 0}, {-1, -1});
}

// The Cross game's far corner (x, kept free) walled in by a decided mine,
// and no undecided cell left: the wall mine makes way and a decided free
// cell takes it.
TEST_F(PerturbTest, WholeBoardOpensAWalledCorner)
{
    Position({"xxxxx", "xxxxx", "xofox", "xxxxx", "xxxxx"});
    const std::vector<Board::PerturbChange> got = Perturb(0, 0, 0);
    ExpectOnePair(got, {-1, -1}, {2, 2});
    EXPECT_EQ(At(got[0].x, got[0].y)->state, CellMarked);
    EXPECT_EQ(At(2, 2)->state, CellOpen);
}

// In the Cross game a region's wall opens where it is nearest the far
// corner (bottom right) at least every other time; drawn at random it
// would be one time in seven.
TEST_F(PerturbTest, CrossWallOpensNearTheFarCorner)
{
    optGame = GameCross;
    int nearest = 0;
    for (unsigned seed = 0; seed < 40; seed++) {
        SeedRand(seed);
        Position({"...fo", "...fo", "...fo", "...fo", "...fo", "...fo", "...fo", "ooooo"});
        const std::vector<Board::PerturbChange> got = Perturb(0, 0, 0);
        ExpectOnePair(got, {-1, -1}, {3, -1});
        EXPECT_LE(got[0].x, 2);
        nearest += got.size() == 2 && got[1].y == 6;
    }
    EXPECT_GE(nearest, 16);
}

// Past ten regions, the next stuck point starts with the ones left over.
TEST_F(PerturbTest, WholeBoardRegionsTakeTurns)
{
    // Eleven regions of two closed cells, each under a marked mine.
    std::vector<std::string> rows(6, std::string(23, 'o'));
    for (int x = 1; x < 23; x += 2) {
        rows[1][x] = 'f';
        rows[2][x] = rows[3][x] = '.';
    }
    Position(rows);
    ASSERT_EQ(Perturb(0, 0, 0).size(), 20u);
    // The first ten have no mine left on their border: only the eleventh
    // has a change to make.
    ExpectOnePair(Perturb(0, 0, 0), {21, -1}, {21, 1});
}

// Lists that may come up empty are passed over, never drawn from.
TEST_F(PerturbTest, WholeBoardEmptyListsArePassedOver)
{
    // The first region has safe cells but no mine on its border; the second
    // has both.
    Position({"...ooooo", "...ooooo", "oooooo..", "oooooof.", "oooooooo"});
    const std::vector<Board::PerturbChange> got = Perturb(0, 0, 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_GE(got[0].x, 6);
    EXPECT_EQ(got[1].x, 6);
    EXPECT_EQ(got[1].y, 3);
    // A lone closed mine with only open cells around it: a free cell to put
    // a mine in, but no mine to take.
    Position({"ooooo", "ooooo", "oo*oo", "ooooo", "ooooo"});
    EXPECT_TRUE(Perturb(0, 0, 0).empty());
}

}  // namespace
