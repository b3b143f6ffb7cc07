/*
 * Tests the binary records file through the store's Serialize, Read, Load and Save. ByteBuilder
 * and BlockBytes write the expected bytes by hand, low byte first. Each block is a played count,
 * then totals and won, then sums and at most ten 32-byte entries per table; it is cut short when
 * nothing was played or won. LoadBytes makes the target board current and hands it bytes from
 * memory, and every test also sets the current board before a Load. Each test gets a fresh
 * directory, removed at teardown, and shown messages are collected in messages.
 */
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/fileconf.h>

#include "engine/hexagon_board.h"
#include "engine/paths.h"
#include "engine/services.h"
#include "engine/square_board.h"
#include "records/records_store.h"
#include "file_kinds.h"
#include "records_support.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The file layout written out by hand, independently of the writer.
struct ByteBuilder {
    Bytes b;
    ByteBuilder& I32(int32_t v) { return Raw(static_cast<uint32_t>(v), 4); }
    ByteBuilder& U32(uint32_t v) { return Raw(v, 4); }
    ByteBuilder& I64(int64_t v) { return Raw(static_cast<uint64_t>(v), 8); }
    // Writes the double's 64-bit pattern, taken with memcpy, low byte first like the integers.
    ByteBuilder& F64(double v)
    {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        return Raw(u, 8);
    }
    ByteBuilder& Zeros(size_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
    ByteBuilder& Append(const Bytes& more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    // One 32-byte entry: time, start, finish, flags and 3BV, a zero reserved field at offset 20,
    // then the 8-byte date.
    ByteBuilder& Entry(const GameRecord& r)
    {
        return I32(r.timeMs).I32(r.start).I32(r.finish).U32(r.flags).I32(r.threeBV).I32(0).I64(r.date);
    }

private:
    // Little-endian: byte i holds bits 8i to 8i+7. So I32(-1) gives four 0xFF bytes and I32(5000)
    // gives 0x88, 0x13, 0, 0.
    ByteBuilder& Raw(uint64_t v, int n)
    {
        for (int i = 0; i < n; i++)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

GameRecord MakeEntry(int timeMs, int threeBV, int start, int finish, uint32_t flags, DateValue date)
{
    GameRecord r;
    r.timeMs = timeMs;
    r.threeBV = threeBV;
    r.start = start;
    r.finish = finish;
    r.flags = flags;
    r.date = date;
    return r;
}

// A block with n wins of its own making and the given losses.
GameStats WonBlock(int won, int lost = 0)
{
    GameStats s;
    s.played = won + lost;
    s.won = won;
    s.oneClickWonders = 2;
    s.totalThreeBV = 31 * (won + lost);
    s.ratingSum = 12.75 * (won + lost);
    s.timeSum = 10.5 * won;
    s.speedSum = 0.25 * won;
    s.rateSum = 3.125 * won;
    s.threeBVSum = 31.0 * won;
    s.wonRatingSum = 12.75 * won;
    // A block with losses ends on a loss, giving a streak of -1; without losses the streak is all
    // its wins.
    s.streak = lost ? -1 : won;
    s.longestWinning = won;
    s.longestLosing = lost ? -1 : 0;
    s.firstWinDate = 1242561600000;
    // Only the first RecordTableSize entries of each table are filled. Each entry differs in time,
    // 3BV, start, finish and flags, so a swapped or misplaced entry shows. The rate table's times
    // are all above the 1000 s a time-table entry may have.
    for (int i = 0; i < won && i < RecordTableSize; i++) {
        s.bestTimes[i] = MakeEntry(5000 + 100 * i, 20 + i, i % 4, (i + 1) % 4, static_cast<uint32_t>(i % 3 | (i & 1) << 5),
                                   1242561600000 + 1000 * i);
        s.bestRates[i] = MakeEntry(1500000 + i, 40 - i, 3, 0, 4u | 8u | 16u, 1242561700000 + 1000 * i);
    }
    return s;
}

// The bytes of a block in the documented layout.
Bytes BlockBytes(const GameStats& s)
{
    // A block stops after played when no game was played (4 bytes) and after won when none was won
    // (28 bytes). Otherwise 84 bytes of counts and sums follow, plus min(won, 10) entries per
    // table, so two wins take 84 + 2 * 64 = 212 bytes.
    ByteBuilder b;
    b.I32(s.played);
    if (s.played == 0)
        return b.b;
    b.I32(s.totalThreeBV).F64(s.ratingSum).I32(s.streak).I32(s.longestLosing).I32(s.won);
    if (s.won == 0)
        return b.b;
    b.I32(s.oneClickWonders).F64(s.timeSum).F64(s.speedSum).F64(s.rateSum).F64(s.threeBVSum).F64(s.wonRatingSum);
    b.I32(s.longestWinning).I64(s.firstWinDate);
    // The written tables hold at most 10 entries however many wins there are, so twelve wins give
    // 84 + 10 * 64 = 724 bytes.
    const int n = s.won < 10 ? s.won : 10;
    for (int i = 0; i < n; i++)
        b.Entry(s.bestTimes[i]);
    for (int i = 0; i < n; i++)
        b.Entry(s.bestRates[i]);
    return b.b;
}

// What a block looks like after a save and a load: fields the file does not
// carry come back empty.
GameStats AfterRoundTrip(const GameStats& s)
{
    // Mirrors the cuts in BlockBytes. A block without games comes back empty. One without wins
    // keeps only the six fields written before the cut, losing for example oneClickWonders and
    // firstWinDate. A block with wins comes back whole.
    GameStats out;
    if (s.played == 0)
        return out;
    out.played = s.played;
    out.totalThreeBV = s.totalThreeBV;
    out.ratingSum = s.ratingSum;
    out.streak = s.streak;
    out.longestLosing = s.longestLosing;
    out.won = s.won;
    if (s.won == 0)
        return out;
    return s;
}

class RecordsFileTest : public BoardFixture<SquareBoard> {
protected:
    void SetUp() override
    {
        // The board fixture is set up first; then each test gets its own mkdtemp directory, with
        // the records file path inside it.
        BoardFixture<SquareBoard>::SetUp();
        char pattern[] = "/tmp/zandrel-records-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/kelbsqr.tym";
        messages.clear();
        oldHook = showMessageHook;
        // A captureless lambda converts to the hook's plain function pointer, which is why
        // messages is static rather than a member the lambda would have to capture.
        showMessageHook = [](const std::string& caption, const std::string& text) {
            EXPECT_EQ(caption, "Records");
            messages.push_back(text);
        };
    }
    void TearDown() override
    {
        showMessageHook = oldHook;
        // rm -rf removes whatever a test left, links and read-only files included, before the
        // board fixture is torn down.
        std::string command = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        BoardFixture<SquareBoard>::TearDown();
    }

    static void WriteFile(const std::string& file, const Bytes& bytes)
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes ReadFile(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> DirEntries() const { return DirEntries(dir); }
    // Names are sorted, so tests can compare against a sorted list whatever order readdir returns.
    static std::vector<std::string> DirEntries(const std::string& in)
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(in.c_str())) {
            while (dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, ".."))
                    names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Loads bytes from memory into a fresh board, which becomes current.
    LoadResult LoadBytes(Board& target, const Bytes& bytes)
    {
        currentBoard = &target;
        // An empty input opens /dev/null instead, because fmemopen may refuse a buffer of size
        // zero; either way Read gets a stream that ends at once.
        std::FILE* f = bytes.empty() ? std::fopen("/dev/null", "rb")
                                     : fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
        EXPECT_NE(f, nullptr);
        const LoadResult result = target.records.Read(f);
        std::fclose(f);
        return result;
    }

    // The store keeps its rules: a node for each layout text and no other.
    static void ExpectConsistent(Board& b, const std::string& what)
    {
        size_t nodes = 0;
        // Walks the custom list from customHead. Each node's size must have a name in layoutNames
        // and the two counts must match, so there is no node without a name and no name without a
        // node.
        for (auto* node = b.records.customHead.get(); node; node = node->next.get()) {
            nodes++;
            EXPECT_GE(FindLayout(b.layoutNames, node->size), 0) << what;
        }
        EXPECT_EQ(nodes, b.layoutNames.size()) << what;
        EXPECT_TRUE(std::is_sorted(b.layoutNames.begin(), b.layoutNames.end())) << what;
    }

    // A full store: every level and combination in some state, and layouts.
    void FillStore()
    {
        // Six block kinds: empty, one win, wins with losses, more wins than a table holds, losses
        // only, and exactly ten wins. Indexing by (level + k) % 6 gives every level all six kinds.
        const GameStats kinds[] = {
            GameStats(), WonBlock(1), WonBlock(3, 2), WonBlock(12, 4), WonBlock(0, 3), WonBlock(10),
        };
        for (int level = 0; level < 3; level++)
            for (int k = 0; k < CombinationCount; k++)
                board->records.levels[level][k] = kinds[(level + k) % 6];
        // Losses the format documents: one-click wonders without a counted
        // win, and a first-win date of a cleared block.
        board->records.levels[0][0].oneClickWonders = 4;
        board->records.levels[1][3].oneClickWonders = 1;
        // Reset leaves firstWinDate set in memory, as FullStoreRoundTrip checks, but a block
        // without games writes only its played count, so the date does not survive a save.
        board->records.levels[2][3].Reset();
        // AddLayout returns the new name's place in the sorted list, and the newest layout becomes
        // customHead, which is why stats are set on customHead right after each add.
        ASSERT_EQ(AddLayout(board->layoutNames, {20, 10, 30}), 0);
        board->records.customHead->stats[1] = WonBlock(2, 1);
        board->records.customHead->stats[5] = WonBlock(11);
        ASSERT_EQ(AddLayout(board->layoutNames, {12, 12, 20}), 0);
        board->records.customHead->stats[0] = WonBlock(0, 7);
        ASSERT_EQ(AddLayout(board->layoutNames, {40, 20, 150}), 2);
    }

    // Runs body in a child process as a user without root's right to read
    // any file, and expects its checks to pass there.
    template <typename Body>
    void ExpectAsUser(Body body)
    {
        // The directory is opened to everyone, so the child can still reach the files after it
        // switches to another user.
        ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Only a root test run switches user, and the child exits with 2 if the switch fails;
            // without root the body runs as the tester.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(2);
            body();
            // _exit leaves the child without running the parent's exit handlers or test teardown;
            // the status is 1 if any check failed and 0 otherwise.
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }

    std::string dir, path;
    // Static because the hook is a plain function pointer; SetUp clears it, so one test's messages
    // do not reach the next.
    static inline std::vector<std::string> messages;
    void (*oldHook)(const std::string&, const std::string&) = nullptr;
};

// The empty store writes a 4-byte zero played count for each of the 3 x 6 level blocks and no
// layout, 72 bytes in all, and reading them back gives an empty store.
TEST_F(RecordsFileTest, EmptyStoreIs72ZeroBytes)
{
    EXPECT_EQ(board->records.Serialize(), Bytes(72, 0));
    SquareBoard fresh;
    EXPECT_EQ(LoadBytes(fresh, Bytes(72, 0)), LoadResult::Read);
    EXPECT_TRUE(fresh.layoutNames.empty());
    EXPECT_EQ(fresh.records.customHead, nullptr);
    EXPECT_EQ(fresh.records.levels[2][5], GameStats());
}

TEST_F(RecordsFileTest, GoldenBlocks)
{
    // Three games lost in a row: streak and longest losing run are both stored as -3, with won 0,
    // so the block is cut at 28 bytes.
    GameStats lost;
    lost.played = 3;
    lost.totalThreeBV = 75;
    lost.ratingSum = 105.5;
    lost.streak = -3;
    lost.longestLosing = -3;
    lost.oneClickWonders = 9;  // not written without a counted win
    GameStats some = WonBlock(2, 1);
    GameStats twelve = WonBlock(12);
    struct Case {
        const char* what;
        GameStats block;
        size_t size;
    } cases[] = {
        {"no games", GameStats(), 4},
        {"losses only", lost, 28},
        {"two wins", some, 84 + 2 * 64},
        {"twelve wins", twelve, 724},
    };
    // Block [1][2] is the ninth of 18. Eight empty blocks (6 * 4 + 2 * 4 bytes) come before it and
    // nine (3 * 4 + 6 * 4) after it, which makes the file 68 + size bytes.
    for (const Case& c : cases) {
        board->records.levels[1][2] = c.block;
        const Bytes bytes = board->records.Serialize();
        ASSERT_EQ(bytes.size(), 68 + c.size) << c.what;
        const Bytes expected = ByteBuilder().Zeros(6 * 4 + 2 * 4).Append(BlockBytes(c.block)).Zeros(3 * 4 + 6 * 4).b;
        EXPECT_EQ(bytes, expected) << c.what;
    }
    // Spot checks of the twelve-win block against the layout itself.
    board->records.levels[0][0] = twelve;
    const Bytes bytes = board->records.Serialize();
    EXPECT_EQ(bytes[0], 12);                    // played
    EXPECT_EQ(bytes[24], 12);                   // won
    EXPECT_EQ(bytes[28], 2);                    // one-click wonders
    EXPECT_EQ(bytes[72], 12);                   // longest winning streak
    // Block [0][0] is first in the file, so offsets count from 0. With twelve wins the time table
    // holds 10 entries of 32 bytes, so the rate table starts 320 bytes after 84.
    const size_t times = 84, rates = 84 + 320;  // first entries of the two tables
    EXPECT_EQ(bytes[times] | bytes[times + 1] << 8, 5000);
    // Entry 9 is the last one kept: 5000 + 100 * 9 = 5900, read from its two low bytes.
    EXPECT_EQ(bytes[times + 9 * 32] | bytes[times + 9 * 32 + 1] << 8, 5900);
    EXPECT_EQ(bytes[times + 16], 20);           // 3BV
    EXPECT_EQ(bytes[rates + 12], 4 | 8 | 16);   // flags
    EXPECT_EQ(bytes[rates + 20] | bytes[rates + 21] | bytes[rates + 22] | bytes[rates + 23], 0);  // reserved
}

// After the 72 zero bytes of empty levels, each layout section is its three sizes followed by six
// empty blocks (24 zero bytes). Serialize starts from customHead, the newest layout.
TEST_F(RecordsFileTest, LayoutSectionsNewestFirst)
{
    AddLayout(board->layoutNames, {20, 10, 30});  // A
    AddLayout(board->layoutNames, {12, 12, 20});  // B, newest
    board->records.levels[2][0].played = 0;
    board->records.FindGameStats(LevelCustom, {20, 10, 30}, true, false, false)->played = 0;
    const Bytes expected =
        ByteBuilder().Zeros(72).I32(12).I32(12).I32(20).Zeros(24).I32(20).I32(10).I32(30).Zeros(24).b;
    const Bytes bytes = board->records.Serialize();
    EXPECT_EQ(bytes, expected);

    // After loading, A is the head, so the next save writes A first.
    SquareBoard loaded;
    // After loading, A, the section read last, is the head, so the order is reversed relative to
    // the file.
    ASSERT_EQ(LoadBytes(loaded, bytes), LoadResult::Read);
    ASSERT_NE(loaded.records.customHead, nullptr);
    EXPECT_EQ(loaded.records.customHead->size, (LevelSize{20, 10, 30}));
    EXPECT_EQ(loaded.layoutNames, board->layoutNames);
    EXPECT_EQ(loaded.records.Serialize(),
              ByteBuilder().Zeros(72).I32(20).I32(10).I32(30).Zeros(24).I32(12).I32(12).I32(20).Zeros(24).b);
}

TEST_F(RecordsFileTest, HandMadeFileDecodes)
{
    // The entries differ in every field. r1 has a time above 1000 s and a negative date, and both
    // are accepted in the 3BV/s table.
    const GameRecord t0 = MakeEntry(8123, 17, 2, 3, 1u | 32u, 1300000000000);
    const GameRecord r0 = MakeEntry(9000, 40, 0, 1, 2u | 4u, 1300000001000);
    const GameRecord r1 = MakeEntry(1200000, 3, 3, 2, 8u, -5000);
    ByteBuilder b;
    // Beginner: block 0 empty, block 1 with four games and no win, cut at 28 bytes, then four
    // empty blocks in 16 bytes.
    b.I32(0).I32(4).I32(120).F64(56.25).I32(-2).I32(-3).I32(0).Zeros(16);  // Beginner
    b.Zeros(6 * 4);                                                         // Intermediate
    // Expert: five empty blocks in 20 bytes, then block 5 with two wins: counts, the five sums,
    // the longest winning run and the first-win date, then two entries per table.
    b.Zeros(20).I32(6).I32(200).F64(80.5).I32(1).I32(-2).I32(2).I32(5);     // Expert, block 5
    b.F64(1208.123).F64(0.5).F64(2.25).F64(57).F64(30.75).I32(1).I64(1290000000000);
    // The time table's second slot is an empty record, and it is still read, because two wins mean
    // two slots per table.
    b.Entry(t0).Entry(GameRecord()).Entry(r0).Entry(r1);
    // One layout section, 8 x 6 with 7 mines, whose first block has two games and no win, followed
    // by five empty blocks.
    b.I32(8).I32(6).I32(7).I32(2).I32(50).F64(90).I32(-2).I32(-2).I32(0).Zeros(20);

    ASSERT_EQ(LoadBytes(*board, b.b), LoadResult::Read);
    const GameStats& beginner = board->records.levels[0][1];
    EXPECT_EQ(beginner.played, 4);
    EXPECT_EQ(beginner.totalThreeBV, 120);
    EXPECT_EQ(beginner.ratingSum, 56.25);
    EXPECT_EQ(beginner.streak, -2);
    EXPECT_EQ(beginner.longestLosing, -3);
    EXPECT_EQ(beginner.won, 0);
    // Without a win no first-win date is stored, so the block shows NoDate.
    EXPECT_EQ(beginner.firstWinDate, NoDate);

    const GameStats& expert = board->records.levels[2][5];
    EXPECT_EQ(expert.played, 6);
    EXPECT_EQ(expert.won, 2);
    EXPECT_EQ(expert.oneClickWonders, 5);
    EXPECT_EQ(expert.timeSum, 1208.123);
    EXPECT_EQ(expert.speedSum, 0.5);
    EXPECT_EQ(expert.rateSum, 2.25);
    EXPECT_EQ(expert.threeBVSum, 57);
    EXPECT_EQ(expert.wonRatingSum, 30.75);
    EXPECT_EQ(expert.longestWinning, 1);
    EXPECT_EQ(expert.firstWinDate, 1290000000000);
    EXPECT_EQ(expert.bestTimes[0], t0);
    EXPECT_TRUE(expert.bestTimes[1].IsEmpty());
    EXPECT_EQ(expert.bestRates[0], r0);
    EXPECT_EQ(expert.bestRates[1], r1);
    EXPECT_TRUE(expert.bestRates[2].IsEmpty());

    EXPECT_EQ(board->layoutNames, std::vector<std::string>{"  8 x   6,      7 mines"});
    GameStats* layout = board->records.FindGameStats(LevelCustom, {8, 6, 7}, false, false, false);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->played, 2);
    EXPECT_EQ(layout->totalThreeBV, 50);
    EXPECT_EQ(layout->ratingSum, 90);
}

TEST_F(RecordsFileTest, FullStoreRoundTrip)
{
    FillStore();
    // Save must write exactly Serialize's bytes and leave no other entry in the directory; the
    // Load after it must show no message.
    ASSERT_TRUE(board->records.Save(path));
    EXPECT_EQ(ReadFile(path), board->records.Serialize());
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"kelbsqr.tym"});

    SquareBoard loaded;
    currentBoard = &loaded;
    ASSERT_EQ(loaded.records.Load(path), LoadResult::Read);
    EXPECT_TRUE(messages.empty());
    for (int level = 0; level < 3; level++)
        for (int k = 0; k < CombinationCount; k++)
            EXPECT_EQ(loaded.records.levels[level][k], AfterRoundTrip(board->records.levels[level][k]))
                << level << " " << k;
    // The documented losses themselves.
    EXPECT_EQ(loaded.records.levels[0][0].oneClickWonders, 0);
    EXPECT_EQ(loaded.records.levels[1][3].oneClickWonders, 0);
    // The cleared block still holds its date in memory, but the loaded copy does not.
    EXPECT_EQ(board->records.levels[2][3].firstWinDate, 1242561600000);
    EXPECT_EQ(loaded.records.levels[2][3].firstWinDate, NoDate);

    EXPECT_EQ(loaded.layoutNames, board->layoutNames);
    // Custom blocks are matched by looking up each size in the original, because the list order
    // differs after a load.
    std::vector<LevelSize> order;
    for (auto* node = loaded.records.customHead.get(); node; node = node->next.get()) {
        order.push_back(node->size);
        auto* original = board->records.FindGameStats(LevelCustom, node->size, false, false, false);
        ASSERT_NE(original, nullptr);
        for (int k = 0; k < CombinationCount; k++)
            EXPECT_EQ(node->stats[k], AfterRoundTrip(original[k]));
    }
    // Reversed: the oldest layout comes first after a load.
    EXPECT_EQ(order, (std::vector<LevelSize>{{20, 10, 30}, {12, 12, 20}, {40, 20, 150}}));
    ExpectConsistent(loaded, "round trip");
}

TEST_F(RecordsFileTest, EveryPrefixLoadsSafely)
{
    FillStore();
    const Bytes whole = board->records.Serialize();
    // The places where a shorter file still ends on a whole block of the
    // levels, or on a whole section.
    std::vector<size_t> blockEnds, ends;
    // offset adds up the BlockBytes sizes, which must equal what Serialize writes, as the assert
    // after the loops checks. blockEnds marks the end of each of the 18 level blocks; ends marks
    // the end of the levels and of each layout section.
    size_t offset = 0;
    for (auto& level : board->records.levels)
        for (const GameStats& s : level) {
            offset += BlockBytes(s).size();
            blockEnds.push_back(offset);
        }
    ends.push_back(offset);
    for (auto* node = board->records.customHead.get(); node; node = node->next.get()) {
        // Each section starts with 12 bytes of width, height and mines.
        offset += 12;
        for (const GameStats& s : node->stats)
            offset += BlockBytes(s).size();
        ends.push_back(offset);
    }
    ASSERT_EQ(offset, whole.size());
    // Every length below the whole file is tried, 0 included. Only a length equal to a section end
    // is a whole file, so even the empty prefix counts as damaged.
    for (size_t n = 0; n < whole.size(); n++) {
        SquareBoard loaded;
        const Bytes prefix(whole.begin(), whole.begin() + n);
        const LoadResult result = LoadBytes(loaded, prefix);
        const bool whole_section = std::find(ends.begin(), ends.end(), n) != ends.end();
        EXPECT_EQ(result, whole_section ? LoadResult::Read : LoadResult::Damaged) << n;
        ExpectConsistent(loaded, "prefix " + std::to_string(n));
        // What was kept is every whole block of the levels and every whole
        // layout section of the prefix: no half-read layout.
        for (size_t b = 0; b < blockEnds.size(); b++) {
            // A level block is kept exactly when its end lies within the prefix; otherwise it must
            // be empty.
            const GameStats& original = board->records.levels[b / CombinationCount][b % CombinationCount];
            EXPECT_EQ(loaded.records.levels[b / CombinationCount][b % CombinationCount],
                      blockEnds[b] <= n ? AfterRoundTrip(original) : GameStats())
                << n << " block " << b;
        }
        // upper_bound counts the section ends at or below n. The first of them is the end of the
        // levels, so whole_sections - 1 layouts were read.
        const size_t whole_sections = std::upper_bound(ends.begin(), ends.end(), n) - ends.begin();
        const Bytes kept = loaded.records.Serialize();
        if (whole_sections > 0) {
            EXPECT_EQ(kept.size(), ends[whole_sections - 1]) << n;
            // The level part of what was kept must serialize byte for byte as in the original.
            EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + ends[0], kept.begin())) << n;
            EXPECT_EQ(loaded.layoutNames.size(), whole_sections - 1) << n;
        }
    }
}

TEST_F(RecordsFileTest, RandomMutationsLoadSafely)
{
    FillStore();
    const Bytes whole = board->records.Serialize();
    // A fixed seed makes the 3000 rounds the same on every run, so a failing round number can be
    // replayed.
    std::mt19937 rng(2024);
    for (int round = 0; round < 3000; round++) {
        Bytes bytes = whole;
        const int changes = 1 + static_cast<int>(rng() % 4);
        for (int c = 0; c < changes; c++) {
            const size_t at = rng() % bytes.size();
            // Each change overwrites a byte, flips one bit, deletes 1 to 8 bytes, or inserts 1 to
            // 8 copies of one byte.
            switch (rng() % 4) {
            case 0:
                bytes[at] = static_cast<uint8_t>(rng());
                break;
            case 1:
                bytes[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 2:
                bytes.erase(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + 1 + rng() % 8));
                break;
            default:
                bytes.insert(bytes.begin() + at, 1 + rng() % 8, static_cast<uint8_t>(rng()));
                break;
            }
            // A byte is put back into an emptied buffer because the next change takes rng() %
            // bytes.size(), which would divide by zero.
            if (bytes.empty())
                bytes.push_back(0);
        }
        SquareBoard loaded;
        // The result is not checked, since a mutation may still leave a valid file.
        LoadBytes(loaded, bytes);
        ExpectConsistent(loaded, "round " + std::to_string(round));
        // Whatever was kept saves and loads whole.
        SquareBoard again;
        // Whatever survived a damaged load must itself make a complete, readable file.
        EXPECT_EQ(LoadBytes(again, loaded.records.Serialize()), LoadResult::Read) << round;
    }
}

TEST_F(RecordsFileTest, ValuesOutOfRangeStopTheLoad)
{
    // Beginner block 0 with two wins, patched at an offset; the block and
    // everything after it are dropped.
    const GameStats good = WonBlock(2, 1);
    // The block is Beginner block 0, followed by 68 zero bytes for the other 17 blocks. Offsets
    // inside it: played 0, 3BV total 4, streak 16, longest losing 20, won 24, one-click wonders
    // 28, longest winning 72.
    const Bytes block = BlockBytes(good);
    // Entries start at 84, two per table, so the rate table starts at 84 + 64. Inside an entry,
    // start is at +4, finish +8, flags +12 and 3BV +16; rate0 + 32 is the second rate entry's
    // time.
    const size_t entry0 = 84, rate0 = 84 + 64;
    struct Patch {
        const char* what;
        size_t offset;
        int32_t value;
    } patches[] = {
        {"negative played", 0, -1},
        {"won above played", 24, 4},
        {"negative won", 24, -2},
        {"negative 3BV total", 4, -7},
        {"positive longest losing", 20, 1},
        {"longest losing beyond the games", 20, -4},
        {"streak beyond the wins", 16, 3},
        {"streak beyond the games", 16, -4},
        {"negative one-click wonders", 28, -1},
        {"longest winning beyond the wins", 72, 3},
        {"negative longest winning", 72, -1},
        {"start out of range", entry0 + 4, 4},
        {"finish out of range", entry0 + 8, -1},
        {"unknown flag bit", entry0 + 12, 64},
        {"counter mode 3", entry0 + 12, 3},
        {"time of zero", entry0, 0},
        {"time table beyond 1000 s", entry0, 1000001},
        {"negative 3BV", rate0 + 16, -1},
        {"negative time in the 3BV/s table", rate0 + 32, -1000},
    };
    for (const Patch& p : patches) {
        Bytes bytes = block;
        // Writes the value little-endian over the four bytes at the patch's offset.
        for (int i = 0; i < 4; i++)
            bytes[p.offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(p.value) >> (8 * i));
        bytes.insert(bytes.end(), 72 - 4, 0);
        SquareBoard loaded;
        EXPECT_EQ(LoadBytes(loaded, bytes), LoadResult::Damaged) << p.what;
        // A refused block leaves its place empty rather than half filled.
        EXPECT_EQ(loaded.records.levels[0][0], GameStats()) << p.what;
    }
    // Sums that play cannot make.
    for (double bad : {std::nan(""), -1.0, HUGE_VAL}) {
        Bytes bytes = block;
        uint64_t u;
        std::memcpy(&u, &bad, 8);
        for (int i = 0; i < 8; i++)
            bytes[40 + i] = static_cast<uint8_t>(u >> (8 * i));  // speed sum
        bytes.insert(bytes.end(), 68, 0);
        SquareBoard loaded;
        EXPECT_EQ(LoadBytes(loaded, bytes), LoadResult::Damaged) << bad;
    }
    // Unpatched, the same bytes load; so does a slow game in the 3BV/s table.
    Bytes bytes = block;
    bytes.insert(bytes.end(), 68, 0);
    SquareBoard loaded;
    ASSERT_EQ(LoadBytes(loaded, bytes), LoadResult::Read);
    EXPECT_EQ(loaded.records.levels[0][0], good);
    // The second rate entry's time, 1500001, is above the 1000001 the time table refuses, yet it
    // loads in this table.
    EXPECT_EQ(good.bestRates[1].timeMs, 1500001);
}

TEST_F(RecordsFileTest, BadLayoutSections)
{
    const Bytes levels(72, 0);
    const Bytes stats = BlockBytes(WonBlock(1));
    // A section is the three sizes, then either a one-win block or a 4-byte empty block, then five
    // empty blocks in 20 zero bytes.
    auto section = [&](LevelSize size, bool withStats) {
        ByteBuilder b;
        b.I32(size.width).I32(size.height).I32(size.mines);
        if (withStats)
            b.Append(stats);
        else
            b.Zeros(4);
        return b.Zeros(20).b;
    };
    // kept comes first with no games, the case's section with one win comes second, and later
    // comes last.
    const LevelSize kept{20, 10, 30}, later{12, 12, 20};
    struct Case {
        const char* what;
        LevelSize size;
        bool readsOn;  // the section is consumed and the next one read
    } cases[] = {
        {"standard size", {9, 9, 10}, true},
        {"the same layout again", kept, true},
        {"too narrow", {4, 10, 5}, false},
        {"too wide", {1001, 10, 5}, false},
        {"too low", {10, 4, 5}, false},
        {"no mines", {10, 10, 0}, false},
        {"more mines than any rules allow", {10, 10, 92}, false},
        {"negative size", {-10, -10, 5}, false},
    };
    // There are two kinds of refusal. A section repeating a level or an earlier layout is consumed
    // and skipped, so reading goes on. An out-of-range size ends the load. Either way the file
    // counts as damaged.
    for (const Case& c : cases) {
        const Bytes bytes = ByteBuilder()
                                .Append(levels)
                                .Append(section(kept, false))
                                .Append(section(c.size, true))
                                .Append(section(later, false))
                                .b;
        SquareBoard loaded;
        EXPECT_EQ(LoadBytes(loaded, bytes), LoadResult::Damaged) << c.what;
        ExpectConsistent(loaded, c.what);
        // The refused section's statistics land nowhere.
        GameStats* first = loaded.records.FindGameStats(LevelCustom, kept, false, false, false);
        ASSERT_NE(first, nullptr) << c.what;
        EXPECT_EQ(first->played, 0) << c.what;
        EXPECT_EQ(loaded.records.levels[0][0].played, 0) << c.what;
        EXPECT_EQ(loaded.layoutNames.size(), c.readsOn ? 2u : 1u) << c.what;
        EXPECT_EQ(loaded.records.FindGameStats(LevelCustom, later, false, false, false) != nullptr, c.readsOn)
            << c.what;
    }
    // The largest mine count any rules allow is accepted: 10 x 10 less 9.
    const Bytes bytes = ByteBuilder().Append(levels).Append(section({10, 10, 91}, true)).b;
    SquareBoard loaded;
    EXPECT_EQ(LoadBytes(loaded, bytes), LoadResult::Read);
    EXPECT_EQ(loaded.layoutNames.size(), 1u);
}

TEST_F(RecordsFileTest, LayoutLimitsFollowTheStyle)
{
    // The hexagon-shaped field counts its cells its own way: sides 20 and 10
    // make 461 cells, so 454 mines are possible under the Blank start.
    auto file = [](LevelSize size) {
        return ByteBuilder().Zeros(72).I32(size.width).I32(size.height).I32(size.mines).Zeros(24).b;
    };
    struct Case {
        LevelSize size;
        bool kept;
    } cases[] = {
        {{20, 10, 454}, true}, {{20, 10, 455}, false}, {{3, 3, 1}, true}, {{2, 3, 1}, false}, {{3, 2, 1}, false},
    };
    for (const Case& c : cases) {
        // A fresh hexagonal board for each case, so a layout kept in one case is not present in
        // the next.
        HexagonalBoard hex;
        ASSERT_EQ(hex.CellCount({20, 10, 0}), 461);
        EXPECT_EQ(LoadBytes(hex, file(c.size)), c.kept ? LoadResult::Read : LoadResult::Damaged)
            << LevelText(c.size, false);
        EXPECT_EQ(hex.layoutNames.size(), c.kept ? 1u : 0u);
    }
}

TEST_F(RecordsFileTest, TrailingBytes)
{
    // Bytes after the 72-byte levels are read as a layout section. Twelve bytes of 0x11 give
    // width, height and mines of 0x11111111, far too large, and shorter tails end too early. Every
    // case is damaged yet keeps the level block.
    for (size_t extra : {1u, 5u, 11u, 12u, 40u}) {
        Bytes bytes = BlockBytes(WonBlock(1));
        bytes.insert(bytes.end(), 68, 0);
        bytes.insert(bytes.end(), extra, 0x11);
        SquareBoard loaded;
        EXPECT_EQ(LoadBytes(loaded, bytes), LoadResult::Damaged) << extra;
        EXPECT_EQ(loaded.records.levels[0][0].won, 1) << extra;
        EXPECT_TRUE(loaded.layoutNames.empty()) << extra;
    }
}

TEST_F(RecordsFileTest, MissingFileAndDirectory)
{
    // No file is a normal first start: NoFile and no message.
    EXPECT_EQ(board->records.Load(path), LoadResult::NoFile);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    // A directory at the path is refused with one message, and the store stays empty.
    EXPECT_EQ(board->records.Load(path), LoadResult::Unreadable);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be read: it is not a regular file."), std::string::npos) << messages[0];
    EXPECT_EQ(board->records.levels[0][0], GameStats());

    // Saving over the directory fails and leaves it, and nothing else, there.
    SquareBoard other;
    other.records.levels[0][0] = WonBlock(1);
    // The save comes from another board. The directory stays, and no temporary file is left beside
    // it.
    EXPECT_FALSE(other.records.Save(path));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "The records could not be saved to " + path +
                               ": it is not a regular file.\nThe old records file was kept.");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"kelbsqr.tym"});
}

TEST_F(RecordsFileTest, ANameThatIsNoRegularFileIsToldOfAndLeftAlone)
{
    using namespace file_kinds;
    // Rows with a reason must be reported and left alone; rows without one count as no file, and a
    // save then succeeds.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Any failure other than EPERM stops the test.
        if (!Make(row.kind, path)) {
            ASSERT_EQ(errno, EPERM) << std::strerror(errno);
            continue;  // device nodes need root
        }
        // The name's shape is taken before and compared at the end, so a load or save that changed
        // it is caught.
        const Shape before = ShapeOf(path);
        messages.clear();
        {
            HangGuard guard(10);
            SquareBoard next;
            currentBoard = &next;
            EXPECT_EQ(next.records.Load(path), row.reason ? LoadResult::Unreadable : LoadResult::NoFile);
            if (row.reason) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0], "The records file " + path + " could not be read: " + row.reason +
                                           ".\nIt was left as it is, and the Squares records of this session "
                                           "will not be saved.");
            } else {
                EXPECT_TRUE(messages.empty());
            }
            next.records.levels[0][0] = WonBlock(3);
            // After a refused read this store's Save fails without a new message; the fresh store
            // below fails too, but says why.
            EXPECT_EQ(next.records.Save(path), row.reason == nullptr);
            EXPECT_EQ(messages.size(), row.reason ? 1u : 0u);
            // A store that never read the name does not replace it either.
            SquareBoard fresh;
            fresh.records.levels[0][0] = WonBlock(2);
            EXPECT_EQ(fresh.records.Save(path), row.reason == nullptr);
            if (row.reason) {
                EXPECT_NE(messages.back().find(std::string(": ") + row.reason + "."), std::string::npos)
                    << messages.back();
            }
            // currentBoard is pointed back at the fixture's board before next and fresh go out of
            // scope.
            currentBoard = board.get();
        }
        EXPECT_EQ(ShapeOf(path), before);
        Remove(path);
    }
}

TEST_F(RecordsFileTest, DamagedFileIsKeptAsideOnce)
{
    // Three bytes short of a one-win block, so the read ends inside the block.
    Bytes damaged = BlockBytes(WonBlock(1));
    damaged.resize(damaged.size() - 3);
    WriteFile(path, damaged);
    // The damaged file is renamed rather than copied, so only the .damaged name remains.
    EXPECT_EQ(board->records.Load(path), LoadResult::Damaged);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("kelbsqr.tym.damaged"), std::string::npos) << messages[0];
    EXPECT_EQ(ReadFile(path + ".damaged"), damaged);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"kelbsqr.tym.damaged"});

    // A second damaged file does not replace the first.
    const Bytes other(80, 0x7F);
    WriteFile(path, other);
    SquareBoard next;
    currentBoard = &next;
    // The second damaged file takes .damaged-2, and the first keeps its bytes.
    EXPECT_EQ(next.records.Load(path), LoadResult::Damaged);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(ReadFile(path + ".damaged"), damaged);
    EXPECT_EQ(ReadFile(path + ".damaged-2"), other);

    // The new save goes beside them.
    ASSERT_TRUE(next.records.Save(path));
    EXPECT_EQ(DirEntries(), (std::vector<std::string>{"kelbsqr.tym", "kelbsqr.tym.damaged", "kelbsqr.tym.damaged-2"}));
}

TEST_F(RecordsFileTest, DamageKeepsEveryBlockReadBeforeIt)
{
    // Blocks of the levels before the damage each hold games of their own.
    auto before = [](int block) { return WonBlock(block + 1, 2); };
    const Bytes playedMinusOne = ByteBuilder().I32(-1).b;
    Bytes cutShort = BlockBytes(WonBlock(2));
    // Forty bytes of a two-win block end inside its sums.
    cutShort.resize(40);
    // played 3, zero totals, streak 0, longest losing 0 and won 4: more wins than games.
    const Bytes wonAbovePlayed = ByteBuilder().I32(3).I32(0).F64(0).I32(0).I32(0).I32(4).b;
    // A layout section of the given size with six empty blocks.
    auto layout = [](LevelSize size) { return ByteBuilder().I32(size.width).I32(size.height).I32(size.mines).Zeros(24).b; };
    const std::string beginnerUpToSixth = "Kept: Beginner records for Clear, Clear (auto-mark), Clear (auto-open), "
                                          "Perimeter and Perimeter (auto-mark).\n"
                                          "Dropped: everything from the damage on, saved layouts included.";
    struct Case {
        const char* what;
        int damagedBlock;  // 18: the levels are whole
        Bytes tail;
        size_t layouts;
        std::string says;
    } cases[] = {
        {"sixth Beginner block played -1", 5, playedMinusOne, 0, beginnerUpToSixth},
        {"file cut in the sixth Beginner block", 5, cutShort, 0, beginnerUpToSixth},
        {"third Intermediate block", 8, wonAbovePlayed, 0,
         "Kept: Beginner records; Intermediate records for Clear and Clear (auto-mark).\n"
         "Dropped: everything from the damage on, saved layouts included."},
        {"first Expert block", 12, cutShort, 0,
         "Kept: Beginner and Intermediate records.\n"
         "Dropped: everything from the damage on, saved layouts included."},
        {"first block", 0, playedMinusOne, 0, "Nothing could be read from it."},
        {"second layout cut short", 18, ByteBuilder().Append(layout({20, 10, 30})).I32(12).I32(12).I32(20).I32(5).b, 1,
         "Kept: the Beginner, Intermediate and Expert records and 1 saved layout.\n"
         "Dropped: everything from the damage on."},
        {"a layout of the Beginner size", 18,
         ByteBuilder().Append(layout({20, 10, 30})).Append(layout({9, 9, 10})).Append(layout({12, 12, 20})).b, 2,
         "Kept: the Beginner, Intermediate and Expert records and 2 saved layouts.\n"
         "Dropped: 1 layout section repeating a level or another layout."},
    };
    // The file is the whole blocks up to damagedBlock followed by the case's tail. The single
    // message names what was kept and what was dropped, and says where the file went.
    for (const Case& c : cases) {
        ByteBuilder file;
        for (int b = 0; b < c.damagedBlock; b++)
            file.Append(BlockBytes(before(b)));
        WriteFile(path, file.Append(c.tail).b);
        SquareBoard loaded;
        currentBoard = &loaded;
        messages.clear();
        EXPECT_EQ(loaded.records.Load(path), LoadResult::Damaged) << c.what;
        // Blocks before the damage come back as saved; every later block is empty.
        for (int b = 0; b < 3 * CombinationCount; b++)
            EXPECT_EQ(loaded.records.levels[b / CombinationCount][b % CombinationCount],
                      b < c.damagedBlock ? AfterRoundTrip(before(b)) : GameStats())
                << c.what << " block " << b;
        EXPECT_EQ(loaded.layoutNames.size(), c.layouts) << c.what;
        EXPECT_EQ(messages, std::vector<std::string>{"The records file " + path + " is damaged.\n" + c.says +
                                                     "\nThe file was renamed " + path + ".damaged."})
            << c.what;
        // The renamed file is removed, so the next case's rename gets the plain .damaged name
        // again.
        ASSERT_EQ(std::remove((path + ".damaged").c_str()), 0) << c.what;
    }
}

TEST_F(RecordsFileTest, LayoutsPastTheLimitAreSetAside)
{
    // Each i gives a distinct size with one mine, so no section repeats another.
    auto size = [](int i) { return LevelSize{10 + i % 100, 10 + i / 100, 1}; };
    auto file = [&](int sections) {
        ByteBuilder b;
        b.Zeros(72);
        for (int i = 0; i < sections; i++)
            b.I32(size(i).width).I32(size(i).height).I32(size(i).mines).Zeros(24);
        return b.b;
    };

    // A full list loads whole, and a full board saves no more.
    WriteFile(path, file(MaxLayouts));
    {
        SquareBoard loaded;
        currentBoard = &loaded;
        messages.clear();
        EXPECT_EQ(loaded.records.Load(path), LoadResult::Read);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(loaded.layoutNames.size(), static_cast<size_t>(MaxLayouts));
        // AddLayout refuses with -1 once MaxLayouts are held, and the list keeps its size.
        EXPECT_EQ(AddLayout(loaded.layoutNames, size(MaxLayouts)), -1);
        EXPECT_EQ(loaded.layoutNames.size(), static_cast<size_t>(MaxLayouts));
        // The full list saves, and loads back to the same count, with no other file left in the
        // directory.
        ASSERT_TRUE(loaded.records.Save(path));
    }
    {
        SquareBoard again;
        currentBoard = &again;
        EXPECT_EQ(again.records.Load(path), LoadResult::Read);
        EXPECT_EQ(again.layoutNames.size(), static_cast<size_t>(MaxLayouts));
    }
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"kelbsqr.tym"});

    // One more section: the first ones are kept, the file goes aside whole.
    const Bytes over = file(MaxLayouts + 1);
    WriteFile(path, over);
    SquareBoard loaded;
    currentBoard = &loaded;
    messages.clear();
    // The first MaxLayouts sections are kept and the extra one is not added. The whole file, extra
    // section included, is renamed .damaged.
    EXPECT_EQ(loaded.records.Load(path), LoadResult::Damaged);
    EXPECT_EQ(loaded.layoutNames.size(), static_cast<size_t>(MaxLayouts));
    EXPECT_GE(FindLayout(loaded.layoutNames, size(0)), 0);
    EXPECT_GE(FindLayout(loaded.layoutNames, size(MaxLayouts - 1)), 0);
    EXPECT_EQ(FindLayout(loaded.layoutNames, size(MaxLayouts)), -1);
    EXPECT_EQ(messages, std::vector<std::string>{"The records file " + path + " is damaged.\n" +
                                                 "Kept: the Beginner, Intermediate and Expert records and " +
                                                 std::to_string(MaxLayouts) + " saved layouts.\n" +
                                                 "Dropped: everything from the damage on.\n" +
                                                 "The file was renamed " + path + ".damaged."});
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"kelbsqr.tym.damaged"});
    EXPECT_EQ(ReadFile(path + ".damaged"), over);
}

TEST_F(RecordsFileTest, UnreadableFileIsNeverWrittenOver)
{
    // Each case makes kelbsqr.tym unreadable for the child: a file of mode 0, a link to itself, or
    // a link into a directory the child may not enter.
    FillStore();
    const Bytes old = board->records.Serialize();
    struct Case {
        const char* what;
        const char* linkTo;  // kelbsqr.tym is a link to this, or the file itself when null
    } cases[] = {
        {"file of mode 000", nullptr},
        {"link round in a loop", "kelbsqr.tym"},
        {"link into a closed directory", "closed/kelbsqr.tym"},
    };
    // closed has mode 0700 and belongs to the tester. The copy inside keeps the old bytes and must
    // survive every case.
    ASSERT_EQ(mkdir((dir + "/closed").c_str(), 0700), 0);
    WriteFile(dir + "/closed/kelbsqr.tym", old);
    for (const Case& c : cases) {
        if (c.linkTo) {
            ASSERT_EQ(symlink(c.linkTo, path.c_str()), 0) << c.what;
        } else {
            WriteFile(path, old);
            ASSERT_EQ(chmod(path.c_str(), 0), 0);
        }
        const std::vector<std::string> entries = DirEntries();
        // Under root the checks run as another user, since root may read files of mode 0 and enter
        // closed directories.
        ExpectAsUser([&] {
            SquareBoard next;
            currentBoard = &next;
            EXPECT_EQ(next.records.Load(path), LoadResult::Unreadable) << c.what;
            ASSERT_EQ(messages.size(), 1u) << c.what;
            // rfind at position 0 checks that the message starts with this text.
            EXPECT_EQ(messages[0].rfind("The records file " + path + " could not be read: ", 0), 0u) << messages[0];
            EXPECT_NE(messages[0].find("\nIt was left as it is, and the Squares records of this session will not be saved."),
                      std::string::npos)
                << messages[0];
            EXPECT_EQ(next.records.levels[0][0], GameStats()) << c.what;
            // A session's games are not saved over it, and nothing is said again.
            next.records.levels[0][0] = WonBlock(3);
            EXPECT_FALSE(next.records.Save(path)) << c.what;
            EXPECT_EQ(messages.size(), 1u) << c.what;
        });
        // Back in the parent, the directory holds the same names, and the path is still the kind
        // the case made.
        EXPECT_EQ(DirEntries(), entries) << c.what;
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0) << c.what;
        EXPECT_EQ(S_ISLNK(st.st_mode), c.linkTo != nullptr) << c.what;
        if (!c.linkTo) {
            EXPECT_EQ(ReadFile(path), old) << c.what;
        }
        // The link or file is removed, so the next case can create its own at the same name.
        ASSERT_EQ(std::remove(path.c_str()), 0);
    }
    EXPECT_EQ(ReadFile(dir + "/closed/kelbsqr.tym"), old);
}

TEST_F(RecordsFileTest, SaveKeepsTheModeAndWritesThroughLinks)
{
    FillStore();
    struct Case {
        const char* what;
        mode_t mask;
        const char* linkTo;  // kelbsqr.tym links here (in the case's directory), or is the file when null
        bool absolute;       // the link holds the full path
        int oldMode;         // the file there before the save, -1 for none
        mode_t mode;         // the saved file's
    } cases[] = {
        {"new file", 022, nullptr, false, -1, 0644},
        {"new file under a tighter mask", 027, nullptr, false, -1, 0640},
        {"old file's mode", 022, nullptr, false, 0604, 0604},
        {"link to another directory", 022, "real/records", false, 0640, 0640},
        {"link by its full path", 077, "real/records", true, 0664, 0664},
        {"link to a file not made yet", 027, "real/records", false, -1, 0640},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Each case gets its own subdirectory with real/ inside it, so links and leftover files
        // from one case cannot reach another.
        const std::string at = dir + "/" + std::to_string(row++);
        ASSERT_EQ(mkdir(at.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((at + "/real").c_str(), 0700), 0);
        const std::string file = at + "/kelbsqr.tym";
        const std::string real = c.linkTo ? at + "/" + c.linkTo : file;
        // link is what the symlink holds: the full path when absolute, otherwise the relative
        // target; it stays empty when there is no link.
        const std::string link = c.absolute ? real : std::string(c.linkTo ? c.linkTo : "");
        if (c.linkTo) {
            ASSERT_EQ(symlink(link.c_str(), file.c_str()), 0) << c.what;
        }
        if (c.oldMode >= 0) {
            WriteFile(real, Bytes(72, 0));
            ASSERT_EQ(chmod(real.c_str(), static_cast<mode_t>(c.oldMode)), 0) << c.what;
        }
        // A new file takes 0666 less the umask: 0644 under 022, 0640 under 027. An existing file
        // keeps its mode whatever the mask, as 0664 under 077 shows.
        const mode_t oldMask = umask(c.mask);
        const bool saved = board->records.Save(file);
        umask(oldMask);
        ASSERT_TRUE(saved) << c.what;
        // The data must land in the link's target, not in a file that replaces the link.
        EXPECT_EQ(ReadFile(real), board->records.Serialize()) << c.what;
        struct stat st;
        ASSERT_EQ(stat(real.c_str(), &st), 0) << c.what;
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.what;
        // The link stays a link to the same name, and no temporary file is left.
        if (c.linkTo) {
            // readlink adds no terminating zero; the zeroed buffer, with one byte kept free,
            // supplies it.
            char target[4096] = {};
            ASSERT_GT(readlink(file.c_str(), target, sizeof target - 1), 0) << c.what;
            EXPECT_EQ(target, link) << c.what;
        }
        // Only the link or file and real/ remain, so no temporary file is left in either
        // directory.
        EXPECT_EQ(DirEntries(at), (std::vector<std::string>{"kelbsqr.tym", "real"})) << c.what;
        EXPECT_EQ(DirEntries(at + "/real"), c.linkTo ? std::vector<std::string>{"records"} : std::vector<std::string>{})
            << c.what;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(RecordsFileTest, TemporaryFileOfAKilledSaveGoesAtTheNextLoad)
{
    // A first save gives a known old file; FillStore then makes the next save larger.
    board->records.levels[0][0] = WonBlock(1);
    ASSERT_TRUE(board->records.Save(path));
    const Bytes old = ReadFile(path);
    FillStore();
    // The game killed by a file size limit in the middle of its save.
    auto killedSave = [&] {
        // With SIGXFSZ at its default action, the child dies inside Save once writing passes 512
        // bytes. EXPECT_EXIT runs the lambda in a child process, so the test itself survives.
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small = {512, 512};
        setrlimit(RLIMIT_FSIZE, &small);
        board->records.Save(path);
        std::_Exit(0);
    };
    EXPECT_EXIT(killedSave(), ::testing::KilledBySignal(SIGXFSZ), "");
    // The killed save left the old file untouched and one temporary file beside it.
    EXPECT_EQ(ReadFile(path), old);
    const std::vector<std::string> left = DirEntries();
    // Sorted, the records file comes first because its name is a prefix of the temporary's, so the
    // temporary is left[1].
    ASSERT_EQ(left.size(), 2u);
    const std::string ours = std::string("kelbsqr.tym") + TemporaryMark;
    EXPECT_EQ(left[1].rfind(ours, 0), 0u) << left[1];

    // Files of other names, and another style's, stay: a player's own
    // look-alikes among them.
    const std::vector<std::string> others = {std::string("kelbhxr.tym") + TemporaryMark + "Ab12Cd",
                                             "kelbsqr.tym.backup",
                                             "kelbsqr.tym.damaged",
                                             ours + "Ab12Cd.txt",
                                             ours + "Ab12",
                                             "kelbsqr.tym240501",
                                             "kelbsqr.tym.new-backup",
                                             "kelbsqr.tym.new-Ab12Cd"};
    for (const std::string& name : others)
        WriteFile(dir + "/" + name, Bytes(3, 1));
    // A second name of exactly our temporary form, a regular file, which the load must also
    // remove.
    WriteFile(dir + "/" + ours + "Zz9Yy8", Bytes(3, 1));
    // A directory with a name of that form, which must stay.
    ASSERT_EQ(mkdir((dir + "/" + ours + "Dir123").c_str(), 0700), 0);

    SquareBoard next;
    currentBoard = &next;
    EXPECT_EQ(next.records.Load(path), LoadResult::Read);
    std::vector<std::string> expected = others;
    expected.push_back("kelbsqr.tym");
    expected.push_back(ours + "Dir123");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DirEntries(), expected);
    EXPECT_TRUE(messages.empty());
}

TEST_F(RecordsFileTest, CountsStopAtTheirLargestAndStillLoad)
{
    board->levelId = LevelBeginner;
    board->currentSize = board->beginnerSize;
    constexpr int32_t Max = INT32_MAX;
    GameStats wins = WonBlock(10);
    // These counts are already at INT32_MAX, and the games below must leave them there rather than
    // wrap.
    wins.played = wins.won = wins.streak = wins.longestWinning = Max;
    GameStats losses = WonBlock(0, 3);
    losses.played = Max;
    losses.streak = losses.longestLosing = -Max;
    GameStats wonders = WonBlock(1);
    wonders.oneClickWonders = Max;
    GameStats nearly = WonBlock(10, 5);
    nearly.played = Max - 1;
    nearly.won = Max - 2;
    struct Case {
        const char* what;
        GameStats start;
        const char* games;  // W win, L loss, O one-click wonder
        int32_t played, won, streak, longestWinning, longestLosing, oneClickWonders;
    } cases[] = {
        {"wins at the top", wins, "WWL", Max, Max, -1, Max, -1, 2},
        {"losses at the top", losses, "LLW", Max, 1, 1, 1, -Max, 2},
        {"one-click wonders at the top", wonders, "OOW", 2, 2, 2, 2, 0, Max},
        {"a game short of the top", nearly, "WLW", Max, Max, 1, 10, -1, 2},
    };
    for (const Case& c : cases) {
        GameStats s = c.start;
        // Each game adds 20 3BV, so a total starting 10 below the top must stop at INT32_MAX.
        s.totalThreeBV = Max - 10;
        for (const char* g = c.games; *g; g++) {
            // O is a win with one left click; W and L use five. From WonBlock(1), O O W gives 2
            // played and 2 won, so one-click games raise only oneClickWonders.
            board->leftClicks = *g == 'O' ? 1 : 5;
            if (*g == 'L')
                RecordLoss(s, *board, 20);
            else
                RecordWin(s, *board, 9000, 20);
        }
        EXPECT_EQ(s.played, c.played) << c.what;
        EXPECT_EQ(s.won, c.won) << c.what;
        EXPECT_EQ(s.streak, c.streak) << c.what;
        EXPECT_EQ(s.longestWinning, c.longestWinning) << c.what;
        EXPECT_EQ(s.longestLosing, c.longestLosing) << c.what;
        EXPECT_EQ(s.oneClickWonders, c.oneClickWonders) << c.what;
        EXPECT_EQ(s.totalThreeBV, Max) << c.what;
        // What the store holds saves and loads whole.
        board->records.levels[2][4] = s;
        SquareBoard loaded;
        EXPECT_EQ(LoadBytes(loaded, board->records.Serialize()), LoadResult::Read) << c.what;
        EXPECT_EQ(loaded.records.levels[2][4], AfterRoundTrip(s)) << c.what;
    }
}

TEST_F(RecordsFileTest, FailedSaveKeepsTheOldFile)
{
    board->records.levels[0][0] = WonBlock(1);
    ASSERT_TRUE(board->records.Save(path));
    const Bytes old = ReadFile(path);
    FillStore();
    // The store serializes to more than 1000 bytes, so its write must cross the 512-byte limit set
    // below.
    ASSERT_GT(board->records.Serialize().size(), 1000u);

    // A file size limit makes the write fail part-way, as a full disk would.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the soft limit fails with an error instead of killing the
    // test; limit and handler are restored right after Save.
    void (*oldSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = board->records.Save(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFile(path), old);
    // The failed save removed its temporary file.
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"kelbsqr.tym"});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("old records file was kept"), std::string::npos);

    // A directory that does not exist: no old file to speak of.
    EXPECT_FALSE(board->records.Save(dir + "/missing/kelbsqr.tym"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].find("old records file"), std::string::npos) << messages[1];
}

TEST_F(RecordsFileTest, LayoutsAndRecordsSurviveTheBoardSettings)
{
    // recordsPath points the settings at this directory's records file.
    board->recordsPath = path;
    AddLayout(board->layoutNames, {20, 10, 30});
    AddLayout(board->layoutNames, {7, 6, 5});
    board->records.FindGameStats(LevelCustom, {20, 10, 30}, false, true, false)->played = 3;
    board->records.levels[1][0] = WonBlock(4, 2);
    board->customSize = {20, 10, 30};
    board->levelId = LevelCustom;
    board->tileSizeIndex = 0;
    {
        // The config is written inside a scope because wxFileConfig writes its file when
        // destroyed; the second instance then reads that file.
        wxFileConfig config("", "", dir + "/test.conf", "", wxCONFIG_USE_LOCAL_FILE);
        board->SaveSettings(config);
    }
    wxFileConfig config("", "", dir + "/test.conf", "", wxCONFIG_USE_LOCAL_FILE);
    SquareBoard next;
    next.recordsPath = path;
    // LoadSettings also brings back the records from recordsPath, with no message, along with the
    // custom level and its layout.
    next.LoadSettings(config);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(next.layoutNames, board->layoutNames);
    EXPECT_EQ(next.levelId, LevelCustom);
    EXPECT_EQ(next.currentSize, (LevelSize{20, 10, 30}));
    GameStats* stats = next.records.FindGameStats(LevelCustom, next.currentSize, false, true, false);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->played, 3);
    EXPECT_EQ(next.records.levels[1][0], board->records.levels[1][0]);
}

}  // namespace
