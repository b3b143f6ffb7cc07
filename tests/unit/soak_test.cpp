// The soak: many seeded games on every board style, level, tile size and
// option combination, the board checked after every move and every finished
// game filed in the records. ZANDREL_SOAK_GAMES sets the total number of
// games, shared among the test cases; ZANDREL_SOAK_SEED plays one game of a
// test case alone (the seed a failure prints).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "play_support.h"
#include "records/records_store.h"

namespace {

// Games of the default test run, over all test cases.
constexpr long DefaultSoakGames = 720;
// Test cases sharing the games: three styles, four start rules, two game types.
constexpr long SoakCases = 3 * 4 * 2;

long EnvNumber(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end ? fallback : value;
}

// The custom-size dialog accepting soakCustomSize, fitted to the board as
// the dialog fits what the player enters.
LevelSize soakCustomSize;
bool AcceptCustomSize(Board& board)
{
    LevelSize size = soakCustomSize;
    board.FitsLimits(size);
    board.ClampMines(size);
    board.customSize = size;
    return true;
}

int announcements = 0;
void CountAnnouncement(GameStats&, int, int) { announcements++; }

// Order and sums of one block that hold whatever was filed in it.
std::string StatsFault(const GameStats& s)
{
    if (s.won < 0 || s.won > s.played || s.oneClickWonders < 0)
        return "played " + std::to_string(s.played) + " won " + std::to_string(s.won);
    if (s.longestWinning < 0 || s.longestLosing > 0 || s.streak > s.longestWinning || s.streak < s.longestLosing)
        return "streaks";
    for (int i = 1; i < RecordTableSize; i++) {
        const GameRecord &a = s.bestTimes[i - 1], &b = s.bestTimes[i];
        if (a.IsEmpty() ? !b.IsEmpty() : !b.IsEmpty() && b.timeMs < a.timeMs)
            return "best times out of order at " + std::to_string(i);
        const GameRecord &c = s.bestRates[i - 1], &d = s.bestRates[i];
        if (c.IsEmpty() ? !d.IsEmpty()
                        : !d.IsEmpty() && d.threeBV / (d.timeMs / 1000.0) > c.threeBV / (c.timeMs / 1000.0))
            return "best rates out of order at " + std::to_string(i);
    }
    return "";
}

// A block as the file keeps it: without a counted win neither the
// one-click wonders nor the first-win date are stored.
GameStats AsStored(GameStats s)
{
    if (s.won == 0) {
        s.oneClickWonders = 0;
        s.firstWinDate = NoDate;
    }
    return s;
}

// The first field where a block read back differs from the one written.
std::string BlockDifference(const GameStats& a, const GameStats& b)
{
    const double fa[] = {double(a.played), double(a.won), double(a.oneClickWonders), double(a.totalThreeBV),
                         a.ratingSum, a.timeSum, a.speedSum, a.rateSum, a.threeBVSum, a.wonRatingSum,
                         double(a.streak), double(a.longestWinning), double(a.longestLosing), double(a.firstWinDate)};
    const double fb[] = {double(b.played), double(b.won), double(b.oneClickWonders), double(b.totalThreeBV),
                         b.ratingSum, b.timeSum, b.speedSum, b.rateSum, b.threeBVSum, b.wonRatingSum,
                         double(b.streak), double(b.longestWinning), double(b.longestLosing), double(b.firstWinDate)};
    for (size_t i = 0; i < sizeof fa / sizeof fa[0]; i++)
        if (!(fa[i] == fb[i]))
            return "field " + std::to_string(i) + ": " + std::to_string(fa[i]) + " read as " + std::to_string(fb[i]);
    for (int i = 0; i < RecordTableSize; i++) {
        if (a.bestTimes[i] != b.bestTimes[i])
            return "best time " + std::to_string(i);
        if (a.bestRates[i] != b.bestRates[i])
            return "best rate " + std::to_string(i);
    }
    return "";
}

template <class Style>
class Soak : public BoardFixture<Style> {
protected:
    void SetUp() override
    {
        BoardFixture<Style>::SetUp();
        savedDialog = runCustomSizeDialog;
        savedAnnounce = announceRecordHook;
        runCustomSizeDialog = AcceptCustomSize;
        announceRecordHook = CountAnnouncement;
    }
    void TearDown() override
    {
        runCustomSizeDialog = savedDialog;
        announceRecordHook = savedAnnounce;
        helpUsed = HelpNone;
        BoardFixture<Style>::TearDown();
    }

    // This case's share of the games, or the one game ZANDREL_SOAK_SEED names.
    void Run(int start, int game)
    {
        const long total = EnvNumber("ZANDREL_SOAK_GAMES", DefaultSoakGames);
        const long games = (total + SoakCases - 1) / SoakCases;
        const long only = EnvNumber("ZANDREL_SOAK_SEED", -1);
        const unsigned base = static_cast<unsigned>(((StyleIndex() * 4 + start) * 2 + game) * 1000003);
        int played = 0;
        for (long g = 0; g < games; g++) {
            const unsigned seed = only >= 0 ? static_cast<unsigned>(only) : base + static_cast<unsigned>(g);
            const std::string fault = PlayOne(seed, start, game);
            ASSERT_EQ(fault, "") << "replay alone: ZANDREL_SOAK_SEED=" << seed << " unit_tests --gtest_filter="
                                 << testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() << "."
                                 << testing::UnitTest::GetInstance()->current_test_info()->name() << "\n"
                                 << Options();
            played++;
            if (only >= 0)
                break;
        }
        EXPECT_GT(played, 0);
        EXPECT_EQ(RecordsRoundTrip(), "");
        std::printf("%d games: %d won (%d by logic alone), %d lost, %d unfinished, %d replayed by Same Game, "
                    "%d moves, %d filed in the records\n",
                    tally.games, tally.won, tally.byLogic, tally.lost, tally.games - tally.won - tally.lost,
                    tally.same, tally.moves, tally.filed);
    }

    int StyleIndex() const
    {
        const Board* b = this->board.get();
        // Hexagons derive from squares: asked first.
        return dynamic_cast<const HexagonBoard*>(b) ? 1 : dynamic_cast<const HexagonalBoard*>(b) ? 2 : 0;
    }

    std::string Options() const
    {
        const Board& b = *this->board;
        return "start " + std::to_string(optStart) + " game " + std::to_string(optGame) + " finish " +
               std::to_string(optFinish) + " open " + std::to_string(optAutoOpen) + " mark " +
               std::to_string(optAutoMark) + " clear " + std::to_string(optAutoClear) + " marks " +
               std::to_string(optMarks) + " counter " + std::to_string(optCounter) + " wrap " +
               std::to_string(optWraparound) + " clues " + std::to_string(optClues) + " logical " +
               std::to_string(optLogical) + " level " + std::to_string(b.levelId) + " tiles " +
               std::to_string(b.tileSizeIndex) + " size " + std::to_string(b.currentSize.width) + "x" +
               std::to_string(b.currentSize.height) + " mines " + std::to_string(b.currentSize.mines);
    }

    // Sets the options, the tile size and the level a game of this seed is
    // played with, as the menus and dialogs would.
    void ChooseGame(int start, int game)
    {
        Board& b = *this->board;
        optStart = start;
        optGame = game;
        optFinish = Rand() % 4;
        optAutoOpen = Rand() % 2;
        optAutoMark = Rand() % 2;
        optAutoClear = Rand() % 2;
        optMarks = Rand() % 2;
        optCounter = Rand() % 3;
        optWraparound = Rand() % 2;
        optTracking = Rand() % 2;
        optLogical = start >= 2 && Rand() % 2;
        optClues = Rand() % 4;
        helpUsed = HelpNone;
        this->panel.gameTime = 1 + Rand() % 400000;
        b.SetTileSize(Rand() % 3);
        // Layouts that logic must solve are slow to make when dense: they
        // keep to one mine in four cells or fewer.
        const int densest = optGame == GameCross || (optLogical && optStart >= StartBlank) ? 4 : 2;
        const int roll = Rand() % 9;
        if (roll < 3) {
            b.NewGame(LevelBeginner + roll);
        } else if (roll < 6) {
            const int w = 5 + Rand() % 30, h = 5 + Rand() % 24;
            soakCustomSize = {w, h, 1 + Rand() % (w * h / (Rand() % 2 ? densest : 8))};
            b.NewGame(LevelCustom);
            // Some custom sizes are saved layouts, which keep records.
            if (Rand() % 2)
                AddLayout(b.layoutNames, b.currentSize);
        } else if (roll < 8) {
            b.NewGame(LevelRandomFirst + densest - 2 + Rand() % (LevelRandomLast - LevelRandomFirst + 3 - densest));
        } else if (b.currentSize.mines * densest > b.cellCount) {
            b.NewGame(LevelBeginner);
        }
        // else: the level of the game before, under the new options.
        b.RelinkPerimeter();
    }

    // A player who opens only what logic shows safe and marks what it shows
    // mined: a game generated to be solved by logic must end in a win.
    static Move LogicMove(Board& b)
    {
        if (b.endState != EndRunning)
            return RandomMove(b);
        Cell* safe = PickCell(b, [](const Cell& c) { return c.state == CellClosed && c.hint == HintSafe; });
        if (safe->state == CellClosed && safe->hint == HintSafe)
            return {safe, false};
        Cell* mine = PickCell(b, [](const Cell& c) { return c.state == CellClosed && c.hint == HintMine; });
        if (mine->state == CellClosed && mine->hint == HintMine)
            return {mine, true};
        return {nullptr, false};
    }

    // The 3BV of the layout (threeBV, or set now when it is -1) and of the
    // opened part, counted on a copy of the states: the game stays as it was.
    std::string ThreeBVFault(int& threeBV)
    {
        Board& b = *this->board;
        const std::vector<int> before = PlayState(b);
        const int whole = b.Count3BV(false);
        const int opened = b.Count3BV(true);
        if (PlayState(b) != before || !b.queue.Empty())
            return "3BV changed the game";
        if (whole < 1 || whole > b.cellCount - b.currentSize.mines)
            return "3BV " + std::to_string(whole);
        if (threeBV < 0)
            threeBV = whole;
        else if (whole != threeBV && noDisplacing)
            return "3BV changed during the game";
        if (b.safeClosed == 0 && opened != whole)
            return "3BV of the opened cells " + std::to_string(opened) + " on an opened board of " +
                   std::to_string(whole);
        return "";
    }

    // A click in the middle of a cell's tile finds the cell.
    std::string HitFault()
    {
        Board& b = *this->board;
        for (int i = 0; i < b.cellCount; i++) {
            const Cell* c = &b.cells[i];
            Cell* hit = nullptr;
            b.HitTest(c->pixelX + b.tileWidth / 2, c->pixelY + b.tileHeight / 2, &hit);
            if (hit != c)
                return "the middle of cell " + std::to_string(c->x) + "," + std::to_string(c->y) + " hits " +
                       (hit ? std::to_string(hit->x) + "," + std::to_string(hit->y) : "nothing");
        }
        return "";
    }

    // The panel's work after a counted move, and what must hold then.
    std::string AfterMove(int& threeBV)
    {
        Board& b = *this->board;
        b.CountHints();
        std::string f = BoardFault(b, false);
        if (f.empty())
            f = SolverFault(b);
        if (!f.empty())
            return f;
        const int progress = b.Progress();
        // Marking around an open cell may mark more cells than there are mines.
        const bool overMarked = b.minesLeft < 0;
        if (optGame == GameNormal ? progress < 0 || (progress > 100 && !overMarked)
                                  : progress < 0 || progress > lastProgress)
            return "progress " + std::to_string(progress);
        lastProgress = progress;
        if (threeBV < 0 || Rand() % 4 == 0) {
            f = ThreeBVFault(threeBV);
            if (!f.empty())
                return f;
        }
        // Now and then the tiles change size during the game, which goes on.
        if (Rand() % 60 == 0) {
            const std::vector<int> before = PlayState(b);
            if (b.SetTileSize(Rand() % 3)) {
                b.Redraw();
                f = BoardFault(b);
                if (f.empty() && PlayState(b) != before)
                    f = "the game changed";
                if (f.empty())
                    f = HitFault();
                if (!f.empty())
                    return "after the tiles changed: " + f;
            }
        }
        // Now and then the help level changes during the game, as in the menu.
        if (Rand() % 40 == 0) {
            optClues = Rand() % 4;
            if (optClues > helpUsed)
                helpUsed = optClues;
            const std::vector<int> before = PlayState(b);
            b.ShowHints();
            f = BoardFault(b, false);
            if (f.empty() && PlayState(b) != before)
                f = "showing hints changed the game";
            if (!f.empty())
                return "after the help level changed: " + f;
        }
        return "";
    }

    // Files the finished game as the panel does and checks what changed.
    std::string FileGame()
    {
        Board& b = *this->board;
        const bool counts = optGame == GameNormal && !b.sameGame && helpUsed <= HelpClues &&
                            b.levelId >= LevelBeginner && !(optAutoMark && optAutoOpen) &&
                            (b.levelId != LevelCustom || FindLayout(b.layoutNames, b.currentSize) != -1);
        GameStats* stats = CountingStats(b);
        if (counts != (stats != nullptr))
            return counts ? "a game that counts found no records" : "a game that may not count found records";
        const int announced = announcements;
        if (!stats) {
            const std::vector<uint8_t> image = b.records.Serialize();
            if (RecordGameResult(b) != -1 || b.records.Serialize() != image || announcements != announced)
                return "a game that may not count was filed";
            return "";
        }
        const GameStats before = *stats;
        const int threeBV = b.Count3BV(false);
        const int result = RecordGameResult(b);
        const GameStats& after = *stats;
        const std::string f = StatsFault(after);
        if (!f.empty())
            return "records: " + f;
        if (b.endState == EndLost) {
            if (result != -1 || after.played != before.played + 1 || after.won != before.won ||
                after.totalThreeBV != before.totalThreeBV + threeBV ||
                after.streak != (before.streak < 0 ? before.streak - 1 : -1))
                return "loss filed wrong";
            for (int i = 0; i < RecordTableSize; i++)
                if (after.bestTimes[i] != before.bestTimes[i] || after.bestRates[i] != before.bestRates[i])
                    return "a loss entered a table";
            return "";
        }
        if (b.leftClicks == 1 && b.rightClicks == 0) {
            GameStats expected = before;
            expected.oneClickWonders++;
            return result == -1 && after == expected ? "" : "one-click wonder filed wrong";
        }
        if (after.played != before.played + 1 || after.won != before.won + 1 ||
            after.totalThreeBV != before.totalThreeBV + threeBV ||
            after.streak != (before.streak > 0 ? before.streak + 1 : 1))
            return "win filed wrong";
        if (announcements != announced + (result != -1))
            return "new record not announced";
        if (result != -1) {
            const int i = result & 0xFFFF, j = result >> 16;
            if (i < RecordTableSize &&
                (after.bestTimes[i].timeMs != b.gameTimeMs || after.bestTimes[i].threeBV != threeBV))
                return "best time entry";
            if (j < RecordTableSize &&
                (after.bestRates[j].timeMs != b.gameTimeMs || after.bestRates[j].threeBV != threeBV))
                return "best rate entry";
        }
        return "";
    }

    std::string PlayOne(unsigned seed, int start, int game)
    {
        Board& b = *this->board;
        SeedRand(seed);
        ChooseGame(start, game);
        // Too many mines for rules changed after the level was chosen: the
        // first click may refuse to place them, leaving the game unstarted.
        if (b.currentSize.mines > b.MineLimit(b.currentSize, optGame, optStart)) {
            b.NewGame(LevelNewGame);
            if (b.LeftClick(&b.cells[Rand() % b.cellCount]) == 0 && !b.started) {
                if (b.leftClicks != 0 || b.endState != EndRunning)
                    return "a refused first click counted";
                b.ClampMines(b.currentSize);
            }
        }
        std::string hit = HitFault();
        if (!hit.empty())
            return hit;
        const bool logical = optGame == GameCross || (optLogical && optStart >= StartBlank);
        noDisplacing = optGame == GameCross || optStart == StartNone || optStart == StartPerimeter || logical;
        // A few rounds: a new layout, then now and then the same again.
        std::vector<int> layout;
        for (int round = 0; round < 3; round++) {
            const bool same = round > 0;
            if (same && Rand() % 3)
                break;
            const bool byLogic = logical && !same && Rand() % 3 == 0;
            int threeBV = -1;
            lastProgress = b.cellCount;
            auto after = [&](int) { return AfterMove(threeBV); };
            const int maxMoves = 4 * b.cellCount;
            PlayOptions play;
            play.newGame = same ? LevelSameGame : LevelNewGame;
            play.chooseMove = byLogic ? LogicMove : RandomMove;
            play.linksEveryMove = false;
            const std::string fault = PlayRandomGame(b, this->panel, maxMoves, after, play);
            if (!fault.empty())
                return std::string(same ? "same game: " : byLogic ? "logic player: " : "") + fault;
            if (same != b.sameGame)
                return "Same Game not kept";
            if (same && noDisplacing && Mines(b) != layout)
                return "Same Game played another layout";
            if (threeBV >= 0) {
                const std::string f = ThreeBVFault(threeBV);
                if (!f.empty())
                    return "at the end: " + f;
            }
            if (byLogic && b.endState != EndWon)
                return "a game generated for logic was not won by logic";
            // Marks on safe cells beyond the mine count (a right click on an
            // open cell marks its closed neighbours) push it past 100.
            if (b.endState == EndWon && optGame == GameNormal && optFinish != (FinishOpened | FinishMarked)
                && b.minesLeft >= 0 && b.Progress() != 100)
                return "progress " + std::to_string(b.Progress()) + " at a win";
            if (b.endState == EndWon && optGame == GameCross && b.cells[b.cellCount - 1].state != CellOpen)
                return "Cross won without the far corner";
            tally.games++;
            tally.won += b.endState == EndWon;
            tally.lost += b.endState == EndLost;
            tally.byLogic += byLogic;
            tally.same += same;
            tally.moves += b.leftClicks + b.rightClicks;
            tally.filed += CountingStats(b) != nullptr;
            if (b.endState != EndRunning) {
                const std::string f = FileGame();
                if (!f.empty())
                    return f;
            }
            layout = Mines(b);
        }
        return "";
    }

    // The records written and read back into a fresh board of the style hold
    // the same blocks.
    std::string RecordsRoundTrip()
    {
        Board& b = *this->board;
        const std::vector<uint8_t> image = b.records.Serialize();
        Style fresh;
        currentBoard = &fresh;
        std::FILE* file = std::tmpfile();
        std::fwrite(image.data(), 1, image.size(), file);
        std::rewind(file);
        const LoadResult loaded = fresh.records.Read(file);
        std::fclose(file);
        currentBoard = &b;
        if (loaded != LoadResult::Read)
            return "records read back damaged";
        for (int l = 0; l < 3; l++)
            for (int k = 0; k < CombinationCount; k++)
                if (fresh.records.levels[l][k] != AsStored(b.records.levels[l][k]))
                    return "block " + std::to_string(l) + "/" + std::to_string(k) + " changed: " +
                           BlockDifference(AsStored(b.records.levels[l][k]), fresh.records.levels[l][k]);
        int customs = 0;
        for (const CustomLevelRecords* c = b.records.customHead.get(); c; c = c->next.get(), customs++) {
            const CustomLevelRecords* d = fresh.records.customHead.get();
            while (d && d->size != c->size)
                d = d->next.get();
            if (!d)
                return "layout lost";
            for (int k = 0; k < CombinationCount; k++)
                if (d->stats[k] != AsStored(c->stats[k]))
                    return "block " + std::to_string(k) + " of a layout changed: " +
                           BlockDifference(AsStored(c->stats[k]), d->stats[k]);
        }
        return fresh.layoutNames.size() == static_cast<size_t>(customs) ? "" : "layout count";
    }

    bool (*savedDialog)(Board&) = nullptr;
    void (*savedAnnounce)(GameStats&, int, int) = nullptr;
    struct Tally {
        int games = 0, won = 0, lost = 0, byLogic = 0, same = 0, moves = 0, filed = 0;
    } tally;
    bool noDisplacing = true;
    int lastProgress = 0;  // Cross: the distance left only shrinks
};

TYPED_TEST_SUITE(Soak, PropertyStyles);

TYPED_TEST(Soak, NoStartRule) { this->Run(0, 0); }
TYPED_TEST(Soak, Displace) { this->Run(1, 0); }
TYPED_TEST(Soak, Blank) { this->Run(2, 0); }
TYPED_TEST(Soak, Perimeter) { this->Run(3, 0); }
TYPED_TEST(Soak, CrossNoStartRule) { this->Run(0, 1); }
TYPED_TEST(Soak, CrossDisplace) { this->Run(1, 1); }
TYPED_TEST(Soak, CrossBlank) { this->Run(2, 1); }
TYPED_TEST(Soak, CrossPerimeter) { this->Run(3, 1); }

}  // namespace
