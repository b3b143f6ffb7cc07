// libFuzzer target for the records file reader: any bytes must load into a
// valid store without crashing or hanging, and what was kept must save and
// load again unchanged.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/settings.h"
#include "engine/square_board.h"
#include "records/record_lines.h"
#include "records/records_store.h"

namespace {

std::FILE* OpenBytes(const uint8_t* data, size_t size)
{
    if (size == 0)
        return std::fopen("/dev/null", "rb");
    return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

// Loads bytes into a new board's store; returns what the reader said.
LoadResult LoadInto(SquareBoard& board, const uint8_t* data, size_t size)
{
    currentBoard = &board;
    std::FILE* file = OpenBytes(data, size);
    if (!file)
        std::abort();
    const LoadResult result = board.records.Read(file);
    std::fclose(file);
    return result;
}

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

void CheckStore(SquareBoard& board)
{
    // The layout list and the nodes hold the same sizes, sorted, once each.
    size_t nodes = 0;
    for (const CustomLevelRecords* node = board.records.customHead.get(); node; node = node->next.get()) {
        nodes++;
        Check(FindLayout(board.layoutNames, node->size) >= 0, "node without a layout text");
        Check(node->size != board.beginnerSize && node->size != board.intermediateSize &&
                  node->size != board.expertSize,
              "standard size saved as a layout");
    }
    Check(nodes == board.layoutNames.size(), "layout list and nodes differ");
    for (size_t i = 1; i < board.layoutNames.size(); i++)
        Check(board.layoutNames[i - 1] < board.layoutNames[i], "layout list not sorted");

    // Every block prints without trouble.
    auto print = [&](const GameStats& s, const LevelSize& size) {
        Check(s.won >= 0 && s.won <= s.played, "won out of range");
        for (int k = 0; k < RecordTableSize; k++) {
            FormatRecordLine(s.bestTimes[k], size, false);
            FormatRecordLine(s.bestRates[k], size, true);
        }
        for (int mode : {AveragesRecords, AveragesBest, AveragesWinning})
            for (int table : {0, 1})
                FormatAverages(s, size, table, mode);
        RelativeDateText(DateDifference(1600000000000, s.firstWinDate));
    };
    const LevelSize standard[3] = {board.beginnerSize, board.intermediateSize, board.expertSize};
    for (int level = 0; level < 3; level++)
        for (const GameStats& s : board.records.levels[level])
            print(s, standard[level]);
    for (const CustomLevelRecords* node = board.records.customHead.get(); node; node = node->next.get())
        for (const GameStats& s : node->stats)
            print(s, node->size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ResetSettings();
    maxBoardWidth = 1200;
    maxBoardHeight = 800;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SquareBoard board;
    LoadInto(board, data, size);
    CheckStore(board);

    // What was kept saves and loads whole; two loads restore the order of
    // the layout sections.
    const std::vector<uint8_t> first = board.records.Serialize();
    SquareBoard again;
    Check(LoadInto(again, first.data(), first.size()) == LoadResult::Read, "saved store does not load whole");
    const std::vector<uint8_t> second = again.records.Serialize();
    Check(second.size() == first.size(), "round trip changed the size");
    SquareBoard third;
    Check(LoadInto(third, second.data(), second.size()) == LoadResult::Read, "second round trip failed");
    Check(third.records.Serialize() == first, "round trip changed the bytes");
    currentBoard = nullptr;
    return 0;
}
