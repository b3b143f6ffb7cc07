// Measures layout generation, the hint solver and a flood of opened cells.
//
//   zandrel-bench generate STYLE WIDTH HEIGHT MINES [--start blank|perimeter] [--cross] [--count N] [--seed S]
//   zandrel-bench hints STYLE WIDTH HEIGHT MINES [--count N] [--seed S]
//   zandrel-bench flood STYLE WIDTH HEIGHT MINES [--sound FILE] [--count N] [--seed S]
//   zandrel-bench sweep STYLE WIDTH HEIGHT [--start blank|perimeter] [--cross] [--count N] [--seed S]
//   zandrel-bench shapes STYLE [--start blank|perimeter] [--cross] [--wrap] [--area W H] [--count N] [--seed S]
//   zandrel-bench random STYLE [--area W H] [--count N] [--seed S]
//
// sweep generates layouts of one size at every density from one mine in
// ten cells up to the most the rules allow, in steps of one cell in twenty,
// one line per mine count (--count defaults to 10 there).
//
// shapes does the same on many sizes: the smallest width and height the
// style allows, one more, the middle of the range and the largest that fits
// a board area of W x H pixels with Small cells (by default 1256 x 860,
// which gives the largest sizes of a 1280 x 1024 screen), each width with
// each height. It prints one line per size and mine count with the longest
// time too, then the worst of them by p90 (--count defaults to 20, --repeat
// to 1 there).
//
// random makes Random levels of every N (one mine in N cells) on a board
// area of W x H pixels with Small cells, one line per N with the longest
// time (--count defaults to 1000 there).
//
// STYLE is squares, hexagons or hexagonal. The runs are seeded and play
// the same way every time; the whole run is repeated (--repeat R, default
// 3) and each item keeps its shortest time, which leaves out the moments a
// busy machine took the processor away. The flood plays FILE as the open
// sound of every cell, through the audio device SDL_AUDIODRIVER names.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/board.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/square_board.h"
#include "window/sound.h"
#if __has_include("engine/hexagon_board.h")
#include "engine/hexagon_board.h"
#define HAVE_HEXAGONS 1
#endif

namespace {

using Clock = std::chrono::steady_clock;

int Usage()
{
    std::fprintf(stderr,
                 "usage: zandrel-bench generate STYLE WIDTH HEIGHT MINES [--start blank|perimeter] [--cross]"
                 " [--count N] [--seed S] [--repeat R]\n"
                 "       zandrel-bench hints STYLE WIDTH HEIGHT MINES [--count N] [--seed S] [--repeat R]\n"
                 "       zandrel-bench flood STYLE WIDTH HEIGHT MINES [--sound FILE] [--count N] [--seed S]"
                 " [--repeat R]\n"
                 "       zandrel-bench sweep STYLE WIDTH HEIGHT [--start blank|perimeter] [--cross] [--count N]"
                 " [--seed S] [--repeat R]\n"
                 "       zandrel-bench shapes STYLE [--start blank|perimeter] [--cross] [--wrap] [--area W H]"
                 " [--count N] [--seed S] [--repeat R]\n"
                 "       zandrel-bench random STYLE [--area W H] [--count N] [--seed S] [--repeat R]\n"
                 "STYLE is squares, hexagons or hexagonal\n");
    return 2;
}

std::unique_ptr<Board> MakeBoard(const std::string& style)
{
    if (style == "squares") {
        optStyle = StyleSquares;
        return std::make_unique<SquareBoard>();
    }
#ifdef HAVE_HEXAGONS
    if (style == "hexagons") {
        optStyle = StyleHexagons;
        return std::make_unique<HexagonBoard>();
    }
    if (style == "hexagonal") {
        optStyle = StyleHexagonal;
        return std::make_unique<HexagonalBoard>();
    }
#endif
    return nullptr;
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(p * (v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Milliseconds to place the mines of each layout after a first click on a
// random cell (the top-left cell in the Cross game); empty when they do not fit.
std::vector<double> Generate(Board& board, int count)
{
    std::vector<double> ms;
    for (int i = 0; i < count; i++) {
        board.NewGame(LevelNewGame);
        board.firstCell = optGame == GameCross ? &board.cells[0] : &board.cells[Rand() % board.cellCount];
        const auto t0 = Clock::now();
        const bool placed = board.PlaceMines();
        const auto t1 = Clock::now();
        if (!placed)
            return {};
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return ms;
}

// Microseconds of the hint solver after each move of games played by the
// solver's own safe cells, solving after every move as the game panel does.
std::vector<double> Hints(Board& board, int count)
{
    std::vector<double> us;
    for (int game = 0; game < count; game++) {
        board.NewGame(LevelNewGame);
        Cell* cell = &board.cells[Rand() % board.cellCount];
        while (cell && board.endState == EndRunning) {
            const int result = board.LeftClick(cell);
            if (board.endState != EndRunning)
                break;
            if (result != 0) {
                const auto t0 = Clock::now();
                board.CountHints();
                const auto t1 = Clock::now();
                us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            }
            cell = nullptr;
            for (int i = 0; i < board.cellCount && !cell; i++)
                if (board.cells[i].state == CellClosed && board.cells[i].hint == HintSafe)
                    cell = &board.cells[i];
            // Logic has nothing more: the safe cell a player would have to guess.
            for (int i = 0; i < board.cellCount && !cell; i++)
                if (board.cells[i].state == CellClosed && !board.cells[i].mine)
                    cell = &board.cells[i];
        }
    }
    return us;
}

// Loads a file as the open sound, as the game loads open.wav from the user
// data directory, here a fresh one.
bool LoadOpenSound(const std::string& file)
{
    char dir[] = "/tmp/zandrel-bench-XXXXXX";
    if (!mkdtemp(dir) || setenv("XDG_DATA_HOME", dir, 1) != 0 || !MakeDirectories(UserDataDir()))
        return false;
    const std::string link = UserDataDir() + "/open.wav";
    char* target = realpath(file.c_str(), nullptr);
    const bool linked = target && symlink(target, link.c_str()) == 0;
    std::free(target);
    optSound = optOpenSound = linked;
    LoadSound(&openSound, &optOpenSound, "open.wav");
    unlink(link.c_str());
    rmdir(UserDataDir().c_str());
    rmdir(dir);
    return openSound != nullptr;
}

// Milliseconds of the first click of a layout, which floods the blank area
// around it, replayed as Same Game; *opened is the cells it opened.
std::vector<double> Flood(Board& board, int count, int* opened)
{
    board.NewGame(LevelNewGame);
    board.LeftClick(&board.cells[board.cellCount / 2]);
    std::vector<double> ms;
    for (int i = 0; i < count; i++) {
        board.NewGame(LevelSameGame);
        const auto t0 = Clock::now();
        board.LeftClick(board.firstCell);
        const auto t1 = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    *opened = 0;
    for (int i = 0; i < board.cellCount; i++)
        *opened += board.cells[i].state == CellOpen;
    return ms;
}

// Times of a seeded run, repeated, each item keeping its shortest time;
// empty (after a message) when the run could not be made.
std::vector<double> Measure(Board& board, const std::string& mode, int count, int repeat, unsigned seed, int* opened)
{
    std::vector<double> best;
    for (int r = 0; r < repeat; r++) {
        SeedRand(seed);
        const std::vector<double> times = mode == "hints"   ? Hints(board, count)
                                          : mode == "flood" ? Flood(board, count, opened)
                                                            : Generate(board, count);
        if (times.empty()) {
            std::fprintf(stderr, mode == "hints" || mode == "flood" ? "no move to measure\n" : "the mines do not fit\n");
            return {};
        }
        if (r == 0) {
            best = times;
        } else if (times.size() != best.size()) {
            std::fprintf(stderr, "the runs did not play alike\n");
            return {};
        } else {
            for (size_t i = 0; i < best.size(); i++)
                best[i] = std::min(best[i], times[i]);
        }
    }
    return best;
}

// A board of the style at the size under the rules in force, with its
// Small cells; a size past the limits of the board area is brought within.
std::unique_ptr<Board> SetUp(const std::string& style, int width, int height, int mines)
{
    std::unique_ptr<Board> board = MakeBoard(style);
    if (!board)
        return nullptr;
    currentBoard = board.get();
    board->customSize = {width, height, mines};
    board->SelectLevel(LevelCustom, true);
    board->SetTileSize(0);
    return board;
}

// The worst line of a walk over sizes and densities.
struct Worst {
    LevelSize size{0, 0, 0};
    double median = 0, p90 = -1, max = 0;
};

// Every density from one mine in ten cells up to the limit, one line each;
// with worst, the line names the size and gives the longest time too, and
// the worst line is kept. False when a run could not be made.
bool Sweep(Board& board, int count, int repeat, unsigned seed, Worst* worst)
{
    const LevelSize size = board.currentSize;
    const int cells = board.CellCount(size);
    const int limit = board.MineLimit(size, optGame, optStart);
    int opened = 0;
    for (int twentieths = 2; limit >= 1; twentieths++) {
        const int m = std::max(1, std::min(cells * twentieths / 20, limit));
        board.currentSize.mines = m;
        const std::vector<double> best = Measure(board, "generate", count, repeat, seed, &opened);
        if (best.empty())
            return false;
        const double median = Percentile(best, 0.5), p90 = Percentile(best, 0.9);
        const double max = *std::max_element(best.begin(), best.end());
        if (worst) {
            std::printf("size %dx%d mines %d density %.3f median_ms %.3f p90_ms %.3f max_ms %.3f layouts %d\n",
                        size.width, size.height, m, static_cast<double>(m) / cells, median, p90, max, count);
            if (p90 > worst->p90 || (p90 == worst->p90 && max > worst->max))
                *worst = {{size.width, size.height, m}, median, p90, max};
        } else {
            std::printf("mines %d density %.3f median_ms %.3f p90_ms %.3f layouts %d\n", m,
                        static_cast<double>(m) / cells, median, p90, count);
        }
        std::fflush(stdout);
        if (m == limit)
            break;
    }
    return true;
}

// The smallest value, one more, the middle and the largest.
std::vector<int> Ends(int lo, int hi)
{
    std::vector<int> v{lo, lo + 1, (lo + hi) / 2, hi};
    v.erase(std::remove_if(v.begin(), v.end(), [hi](int x) { return x > hi; }), v.end());
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Sweeps the sizes of Ends over heights and widths; the width range of the
// hexagonal field follows its height.
int Shapes(const std::string& style, int count, int repeat, unsigned seed)
{
    const int huge = 1 << 16;
    std::unique_ptr<Board> probe = SetUp(style, huge, huge, 1);
    if (!probe)
        return 2;
    const int minWidth = probe->minWidth, minHeight = probe->minHeight, maxHeight = probe->currentSize.height;
    std::printf("area %dx%d: heights %d to %d\n", maxBoardWidth, maxBoardHeight, minHeight, maxHeight);
    Worst worst;
    for (int h : Ends(minHeight, maxHeight)) {
        probe = SetUp(style, huge, h, 1);
        std::printf("height %d: widths %d to %d\n", h, minWidth, probe->currentSize.width);
        for (int w : Ends(minWidth, probe->currentSize.width)) {
            std::unique_ptr<Board> board = SetUp(style, w, h, 1);
            if (!Sweep(*board, count, repeat, seed, &worst))
                return 1;
        }
    }
    std::printf("worst size %dx%d mines %d median_ms %.3f p90_ms %.3f max_ms %.3f\n", worst.size.width,
                worst.size.height, worst.size.mines, worst.median, worst.p90, worst.max);
    return 0;
}

// Times Random levels of every N on the board area in force, with Small
// cells; each level keeps its shortest time over the repeats.
int RandomLevels(const std::string& style, int count, int repeat, unsigned seed)
{
    std::unique_ptr<Board> board = MakeBoard(style);
    if (!board)
        return 2;
    currentBoard = board.get();
    board->SelectLevel(LevelBeginner, true);
    board->SetTileSize(0);
    std::printf("area %dx%d: widths %d to %d, heights %d to %d\n", maxBoardWidth, maxBoardHeight, board->minWidth,
                board->maxWidth, board->minHeight, board->maxHeight);
    double worst = 0;
    for (int n = LevelRandomFirst; n <= LevelRandomLast; n++) {
        LevelSize some;
        const bool multiple = board->FindSizeWithMultipleOf(n, some);
        std::vector<double> best(count, 1e300);
        for (int r = 0; r < repeat; r++) {
            SeedRand(seed);
            for (int i = 0; i < count; i++) {
                const auto t0 = Clock::now();
                board->MakeRandomLevel(n);
                const auto t1 = Clock::now();
                best[i] = std::min(best[i], std::chrono::duration<double, std::micro>(t1 - t0).count());
            }
        }
        const double most = *std::max_element(best.begin(), best.end());
        worst = std::max(worst, most);
        std::printf("n %d %s median_us %.2f max_us %.2f levels %d\n", n, multiple ? "multiple" : "nearest",
                    Percentile(best, 0.5), most, count);
    }
    std::printf("worst max_us %.2f\n", worst);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string mode = argv[1];
    const std::string style = argv[2];
    const bool sweep = mode == "sweep", random = mode == "random";
    // Modes over a board area rather than one size.
    const bool shapes = mode == "shapes" || random;
    const int sizeArgs = shapes ? 0 : sweep ? 2 : 3;
    if (argc < 3 + sizeArgs)
        return Usage();
    const int width = sizeArgs ? std::atoi(argv[3]) : 0, height = sizeArgs ? std::atoi(argv[4]) : 0;
    const int mines = sizeArgs == 3 ? std::atoi(argv[5]) : 1;
    int count = random ? 1000 : shapes ? 20 : sweep ? 10 : 100, repeat = shapes ? 1 : 3;
    unsigned seed = 1;
    std::string start = "blank", sound;
    bool cross = false, wrap = false;
    // The board area of a 1280 x 1024 screen; the largest sizes with Small
    // cells are then Squares 78 x 53, Hexagons 77 x 61, Hexagonal 48 x 31.
    int areaWidth = 1256, areaHeight = 860;
    for (int i = 3 + sizeArgs; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--cross")
            cross = true;
        else if (a == "--wrap" && shapes)
            wrap = true;
        else if (a == "--start" && i + 1 < argc)
            start = argv[++i];
        else if (a == "--count" && i + 1 < argc)
            count = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--repeat" && i + 1 < argc)
            repeat = std::atoi(argv[++i]);
        else if (a == "--sound" && i + 1 < argc)
            sound = argv[++i];
        else if (a == "--area" && shapes && i + 2 < argc) {
            areaWidth = std::atoi(argv[++i]);
            areaHeight = std::atoi(argv[++i]);
        } else
            return Usage();
    }
    if ((mode != "generate" && mode != "hints" && mode != "flood" && !sweep && !shapes) ||
        (start != "blank" && start != "perimeter") || count < 1 || repeat < 1 || (random && (cross || wrap)) ||
        ((mode == "hints" || mode == "flood") && cross) || (mode != "flood" && !sound.empty()) ||
        areaWidth < 1 || areaHeight < 1)
        return Usage();

    ResetSettings();
    optLogical = true;
    optGame = cross ? GameCross : GameNormal;
    optStart = start == "perimeter" ? StartPerimeter : StartBlank;
    optFinish = FinishOpened;
    optClues = HelpClues;
    optWraparound = wrap;
    maxBoardWidth = shapes ? areaWidth : 1 << 20;
    maxBoardHeight = shapes ? areaHeight : 1 << 20;
    if (shapes) {
        const int result = random ? RandomLevels(style, count, repeat, seed) : Shapes(style, count, repeat, seed);
        if (result == 2)
            std::fprintf(stderr, "unknown or unavailable style: %s\n", style.c_str());
        return result;
    }
    std::unique_ptr<Board> board = SetUp(style, width, height, sweep ? 1 : mines);
    if (!board) {
        std::fprintf(stderr, "unknown or unavailable style: %s\n", style.c_str());
        return 2;
    }
    const LevelSize size = board->currentSize;
    if (size.width != width || size.height != height || (!sweep && size.mines != mines))
        std::printf("size brought into the limits: %d x %d, %d mines\n", size.width, size.height, size.mines);

    if (!sound.empty() && !LoadOpenSound(sound)) {
        std::fprintf(stderr, "the sound cannot be used: %s\n", sound.c_str());
        return 1;
    }

    int opened = 0;
    if (sweep)
        return Sweep(*board, count, repeat, seed, nullptr) ? 0 : 1;
    const std::vector<double> best = Measure(*board, mode, count, repeat, seed, &opened);
    if (best.empty())
        return 1;
    if (mode == "generate")
        std::printf("median_ms %.3f p90_ms %.3f layouts %d\n", Percentile(best, 0.5), Percentile(best, 0.9), count);
    else if (mode == "flood")
        std::printf("median_ms %.3f p90_ms %.3f opened %d\n", Percentile(best, 0.5), Percentile(best, 0.9), opened);
    else
        std::printf("median_us %.1f max_us %.1f moves %zu\n", Percentile(best, 0.5),
                    *std::max_element(best.begin(), best.end()), best.size());
    return 0;
}
