/*
 * Tests DecodeWave, which turns a RIFF WAVE byte buffer into interleaved stereo 16-bit samples at
 * the playing rate, and ReadWaveFile, which reads such a file from disk. Files are assembled with
 * the shared writer helpers WaveBuilder, SimpleWave, FmtPayload and Pcm16. The case tables cover
 * the sample formats, linear resampling, malformed headers, every truncation length of one file,
 * streamed files whose declared sizes run past the end, and 3000 randomly damaged headers. A
 * fixture in a temporary directory checks that only regular files within the size limit are read.
 * It uses inotify to show that the other kinds of path are never opened.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/random.h"
#include "file_kinds.h"
#include "window/wave.h"
#include "wave_writer.h"

namespace {

using Samples = std::vector<int16_t>;

Samples Decode(const Bytes& bytes, bool* ok)
{
    // out is prefilled so that each test sees DecodeWave replace whatever out held. A success
    // leaves only the decoded samples, and a refusal leaves out empty.
    Samples out = {1, 2, 3};
    *ok = DecodeWave(bytes.data(), bytes.size(), &out);
    return out;
}

Bytes Raw(std::initializer_list<int> values)
{
    // Each int is cut to its low byte, so bytes can be listed as hex values or as chars.
    Bytes b;
    for (int v : values)
        b.push_back(static_cast<uint8_t>(v));
    return b;
}

Bytes Float32(std::initializer_list<float> values)
{
    Bytes b;
    for (float v : values) {
        // The float's bit pattern is copied and written little-endian in 4 bytes, which is how
        // WAVE stores IEEE floats.
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        PutLe(b, bits, 4);
    }
    return b;
}

Bytes Float64(std::initializer_list<double> values)
{
    Bytes b;
    for (double v : values) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        PutLe(b, bits, 8);
    }
    return b;
}

Bytes Wave(const Bytes& fmt, const Bytes& data)
{
    // A minimal RIFF WAVE file: a fmt chunk followed by a data chunk.
    return WaveBuilder().Chunk("fmt ", fmt).Chunk("data", data).Build();
}

TEST(DecodeWave, SampleFormatsBecomeStereo16Bit)
{
    // 8-bit samples are unsigned around 0x80 and become (byte - 128) * 256, so 0xFF gives 32512
    // and 0x00 gives -32768. 24-bit and 32-bit samples keep their two most significant bytes, so
    // 99 34 12 yields 0x1234. Floats are scaled by 32767 and rounded, so 0.5 gives 16384 and -0.25
    // gives -8192. Out-of-range floats clamp to ±32767, never -32768.
    struct Case {
        const char* name;
        Bytes file;
        Samples expected;
    } cases[] = {
        {"16-bit mono is doubled", SimpleWave({0, 1000, -32768, 32767}),
         {0, 0, 1000, 1000, -32768, -32768, 32767, 32767}},
        {"16-bit stereo as is", SimpleWave({1, -2, 3, -4}, 2), {1, -2, 3, -4}},
        {"8-bit is unsigned", Wave(FmtPayload(1, 1, 44100, 8), Raw({0x80, 0xFF, 0x00, 0x81})),
         {0, 0, 32512, 32512, -32768, -32768, 256, 256}},
        {"24-bit keeps the top bytes", Wave(FmtPayload(1, 1, 44100, 24), Raw({0x99, 0x34, 0x12, 0x00, 0x00, 0x80})),
         {0x1234, 0x1234, -32768, -32768}},
        {"32-bit keeps the top bytes", Wave(FmtPayload(1, 2, 44100, 32), Raw({9, 9, 0xFE, 0xFF, 9, 9, 0x00, 0x40})),
         {-2, 16384}},
        {"32-bit float clamps and zeroes NaN", Wave(FmtPayload(3, 1, 44100, 32), Float32({0.5f, -2.0f, 3.0f, NAN})),
         {16384, 16384, -32767, -32767, 32767, 32767, 0, 0}},
        {"64-bit float", Wave(FmtPayload(3, 1, 44100, 64), Float64({-0.25})), {-8192, -8192}},
        {"extensible PCM", Wave(FmtPayload(1, 1, 44100, 16, -1, 1), Pcm16({7, 8})), {7, 7, 8, 8}},
        {"extensible float", Wave(FmtPayload(3, 1, 44100, 32, -1, 3), Float32({1.0f})), {32767, 32767}},
        {"four channels keep the first two", Wave(FmtPayload(1, 4, 44100, 16), Pcm16({1, 2, 3, 4, 5, 6, 7, 8})),
         {1, 2, 5, 6}},
        {"partial last frame is dropped", Wave(FmtPayload(1, 2, 44100, 16), Raw({1, 0, 2, 0, 3})), {1, 2}},
        {"other chunks, odd sizes and data before fmt",
         WaveBuilder()
             .Chunk("LIST", Raw({1, 2, 3}))
             .Chunk("data", Pcm16({5}))
             .Chunk("junk", {})
             .Chunk("fmt ", FmtPayload(1, 1, 44100, 16))
             .Build(),
         {5, 5}},
        {"trailing bytes after the RIFF chunk are ignored",
         [] {
             Bytes b = SimpleWave({9});
             b.insert(b.end(), {'d', 'a', 't', 'a', 0xFF, 0xFF, 0xFF, 0xFF});
             return b;
         }(),
         {9, 9}},
    };
    // Mono samples are doubled into both channels, and only the first two channels of a wider
    // frame are kept. Five bytes of 16-bit stereo hold one whole 4-byte frame, so the fifth byte
    // is dropped.
    for (const Case& c : cases) {
        bool ok = false;
        const Samples out = Decode(c.file, &ok);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(DecodeWave, OtherRatesAreResampledLinearly)
{
    bool ok = false;
    // 22050 Hz: every second output frame lies half-way between two inputs.
    Samples out = Decode(SimpleWave({0, 1000, -1000}, 1, 22050), &ok);
    ASSERT_TRUE(ok);
    // Three inputs at half the rate become six output frames. The last frame repeats -1000 because
    // no later input exists to blend with.
    EXPECT_EQ(out, (Samples{0, 0, 500, 500, 1000, 1000, 0, 0, -1000, -1000, -1000, -1000}));

    // 88200 Hz stereo: every second input frame is taken.
    out = Decode(SimpleWave({1, 2, 3, 4, 5, 6, 7, 8}, 2, 88200), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(out, (Samples{1, 2, 5, 6}));

    // One second at 8000 Hz lasts one second at the playing rate.
    out = Decode(SimpleWave(Samples(8000, 100), 1, 8000), &ok);
    ASSERT_TRUE(ok);
    // 8000 mono samples at 8000 Hz yield kSoundRate stereo frames.
    EXPECT_EQ(out.size(), 2u * kSoundRate);
}

TEST(DecodeWave, MalformedFilesAreRefused)
{
    // Sound parts are reused so that each case breaks exactly one thing.
    const Bytes fmt16 = FmtPayload(1, 1, 44100, 16);
    const Bytes data = Pcm16({1, 2, 3, 4});
    Bytes longFmt = fmt16;
    // fmt16 is cut to its first 14 bytes, for the "short fmt" case.
    longFmt.resize(14);
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"RIFF header only", Raw({'R', 'I', 'F', 'F', 4, 0, 0, 0})},
        {"not WAVE", [] {
             Bytes b = SimpleWave({1});
             b[8] = 'A';
             return b;
         }()},
        {"not RIFF", [] {
             Bytes b = SimpleWave({1});
             b[0] = 'X';
             return b;
         }()},
        {"no fmt", WaveBuilder().Chunk("data", data).Build()},
        {"no data", WaveBuilder().Chunk("fmt ", fmt16).Build()},
        {"short fmt", Wave(longFmt, data)},
        {"no samples", Wave(fmt16, {})},
        {"one byte of a 16-bit frame", Wave(fmt16, Raw({1}))},
        {"compressed", Wave(FmtPayload(2, 1, 44100, 4, 1), data)},
        {"no channels", Wave(FmtPayload(1, 0, 44100, 16, 2), data)},
        {"17 channels", Wave(FmtPayload(1, 17, 44100, 16), Bytes(34 * 4, 0))},
        {"zero rate", Wave(FmtPayload(1, 1, 0, 16), data)},
        {"rate too low", Wave(FmtPayload(1, 1, 999, 16), data)},
        {"rate too high", Wave(FmtPayload(1, 1, 384001, 16), data)},
        {"12 bits", Wave(FmtPayload(1, 1, 44100, 12, 2), data)},
        {"16-bit float", Wave(FmtPayload(3, 1, 44100, 16), data)},
        {"block size mismatch", Wave(FmtPayload(1, 2, 44100, 16, 2), data)},
        {"zero block size", Wave(FmtPayload(1, 1, 44100, 0, 0), data)},
        {"extensible with a foreign GUID", [&] {
             // The case name marks this flipped byte as making the extensible subformat foreign,
             // which must be refused.
             Bytes f = FmtPayload(1, 1, 44100, 16, -1, 1);
             f[30] ^= 1;
             return Wave(f, data);
         }()},
        {"extensible cut short", [&] {
             // Cut to 24 bytes, shorter than the extensible payload it declares.
             Bytes f = FmtPayload(1, 1, 44100, 16, -1, 1);
             f.resize(24);
             return Wave(f, data);
         }()},
        {"data larger than the file", WaveBuilder().Chunk("fmt ", fmt16).Chunk("data", data, 100).Build()},
        {"chunk size near 4 GiB", WaveBuilder().Chunk("fmt ", fmt16).Chunk("data", data, 0xFFFFFFFF).Build()},
        {"chunk before fmt overruns", WaveBuilder().Chunk("LIST", {}, 0xFFFFFFF0).Chunk("fmt ", fmt16).Build()},
        {"RIFF size cuts the data off", [] {
             // The RIFF size is set to 20, ending the RIFF chunk before the data chunk's samples.
             Bytes b = SimpleWave({1, 2});
             b[4] = 20;
             b[5] = b[6] = b[7] = 0;
             return b;
         }()},
        {"longer than a minute", Wave(FmtPayload(1, 1, 1000, 8), Bytes(1000 * kMaxSoundSeconds + 1, 0x80))},
    };
    // ok starts as true, so a refusal must actively report false.
    for (const Case& c : cases) {
        bool ok = true;
        const Samples out = Decode(c.file, &ok);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
    bool ok = false;
    // The limit is inclusive. 8-bit mono at 1000 Hz takes 1000 bytes a second, so 1000 *
    // kMaxSoundSeconds bytes just fit, while one byte more was refused above.
    Decode(Wave(FmtPayload(1, 1, 1000, 8), Bytes(1000 * kMaxSoundSeconds, 0x80)), &ok);
    EXPECT_TRUE(ok) << "exactly a minute";
}

// A file cut anywhere before its first whole sample frame is refused; cut
// within the samples it plays the whole frames present.
TEST(DecodeWave, EveryTruncationIsRefusedUntilAFrameIsWhole)
{
    const Samples samples = {1, 2, 3, 4, 5, 6};
    const Bytes full = WaveBuilder()
                           .Chunk("LIST", Raw({1, 2, 3, 4, 5}))
                           .Chunk("fmt ", FmtPayload(1, 2, 44100, 16))
                           .Chunk("data", Pcm16(samples))
                           .Build();
    // The offset of the first sample byte: the data chunk is last and holds 6 samples of 2 bytes.
    const size_t firstSample = full.size() - 2 * samples.size();
    bool ok = false;
    Decode(full, &ok);
    ASSERT_TRUE(ok);
    // Every length from 0 up to one byte short of the full file is tried, including cuts inside
    // the LIST, fmt and chunk headers.
    for (size_t n = 0; n < full.size(); n++) {
        Samples out = {1};
        // A copy of exactly n bytes, so that the sanitizer sees any overrun.
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        // Stereo 16-bit frames take 4 bytes. For example, n = firstSample + 5 gives one frame, the
        // samples {1, 2}. Any cut before firstSample gives no frame and must be refused.
        const size_t frames = n < firstSample ? 0 : (n - firstSample) / 4;
        EXPECT_EQ(DecodeWave(cut.data(), cut.size(), &out), frames > 0) << n << " bytes";
        EXPECT_EQ(out, Samples(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(2 * frames)))
            << n << " bytes";
    }
}

// Written through a pipe, a file declares sizes it cannot know: what is
// there is played when the data chunk runs past the end.
TEST(DecodeWave, DataRunningPastTheDeclaredEndOfAPipedFileIsPlayed)
{
    // Builds a fmt chunk, optional bytes, and a data chunk of three mono samples, with the given
    // data size and RIFF size written in place of the true ones.
    const auto piped = [](uint32_t riffSize, uint32_t dataSize, const Bytes& before = {}) {
        Bytes b = WaveBuilder().Chunk("fmt ", FmtPayload(1, 1, 44100, 16)).Build();
        b.insert(b.end(), before.begin(), before.end());
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        PutLe(b, dataSize, 4);
        const Bytes pcm = Pcm16({7, -7, 9});
        b.insert(b.end(), pcm.begin(), pcm.end());
        // The RIFF size is stored little-endian at bytes 4 to 7.
        for (int i = 0; i < 4; i++)
            b[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
        bool played;
    } cases[] = {
        {"sizes of a stream", piped(0x7FFFF024, 0x7FFFF000), true},
        {"largest sizes", piped(0xFFFFFFFF, 0xFFFFFFFF), true},
        {"after another chunk", piped(0x7FFFF024, 0x7FFFF000, WaveBuilder().Chunk("LIST", Raw({1, 2})).Build()), true},
        // The RIFF size says the 50-byte file is whole: the data size is wrong.
        {"whole file declaring more data", piped(50 - 8, 100), false},
        // Cut inside a chunk that is not the data.
        {"other chunk runs past the end", piped(0x7FFFF024, 0x7FFFF000, Raw({'L', 'I', 'S', 'T', 0xF0, 0xFF, 0xFF, 0x7F})),
         false},
    };
    for (const Case& c : cases) {
        // ok starts as the opposite of the expected result, so a decode that never sets it fails.
        bool ok = !c.played;
        const Samples out = Decode(c.file, &ok);
        EXPECT_EQ(ok, c.played) << c.name;
        EXPECT_EQ(out, c.played ? (Samples{7, 7, -7, -7, 9, 9}) : Samples{}) << c.name;
    }
}

TEST(DecodeWave, DamagedFilesNeverOverrunOrExplode)
{
    // 22050 Hz stereo with a LIST chunk between fmt and data. The first 64 bytes span the header
    // chunks and chunk sizes, which is where the damage lands.
    const Bytes base = WaveBuilder()
                           .Chunk("fmt ", FmtPayload(1, 2, 22050, 16))
                           .Chunk("LIST", Raw({1, 2, 3}))
                           .Chunk("data", Pcm16(Samples(64, 1000)))
                           .Build();
    // A fixed seed repeats the same damage on every run.
    SeedRand(99);
    int decoded = 0;
    for (int round = 0; round < 3000; round++) {
        Bytes damaged = base;
        // One to four random bytes among the first 64 are overwritten, then up to 7 bytes are cut
        // from the end.
        const int hits = 1 + Rand() % 4;
        for (int h = 0; h < hits; h++)
            damaged[Rand() % 64] = static_cast<uint8_t>(Rand());
        damaged.resize(damaged.size() - Rand() % 8);
        Samples out;
        if (DecodeWave(damaged.data(), damaged.size(), &out)) {
            decoded++;
            EXPECT_FALSE(out.empty());
            // Any accepted result is non-empty, made of whole stereo frames, and at most one frame
            // over the length limit at the playing rate.
            EXPECT_EQ(out.size() % 2, 0u);
            EXPECT_LE(out.size(), 2u * kSoundRate * kMaxSoundSeconds + 2);
        }
    }
    EXPECT_GT(decoded, 0);  // damage to unread bytes leaves the file usable
}

class WaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the new directory's name.
        char pattern[] = "/tmp/zandrel-wave-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // Removes the directory and everything in it, including the FIFO and any device node.
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir;
};

TEST_F(WaveFileTest, ReadsRegularFilesOnly)
{
    const std::string good = dir + "/good.wav";
    ASSERT_TRUE(WriteBytes(good, SimpleWave({4, 5})));
    Samples out;
    EXPECT_TRUE(ReadWaveFile(good, &out));
    EXPECT_EQ(out, (Samples{4, 4, 5, 5}));

    const std::string fifo = dir + "/fifo.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir + "/big.wav";
    {
        Bytes head = SimpleWave({1});
        ASSERT_TRUE(WriteBytes(big, head));
        // truncate extends the file to one byte over kMaxWaveFileBytes. The valid header at its
        // start means the size alone must cause the refusal.
        ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(kMaxWaveFileBytes) + 1), 0);
    }
    const std::string unreadable = dir + "/locked.wav";
    ASSERT_TRUE(WriteBytes(unreadable, SimpleWave({1})));
    // Mode 0 denies reading to anyone but root.
    chmod(unreadable.c_str(), 0);
    const std::string garbage = dir + "/garbage.wav";
    ASSERT_TRUE(WriteBytes(garbage, Bytes(300, 0x5A)));

    // A missing file, a directory, a FIFO, an oversized file and bytes that are not a WAVE file
    // must each be refused, with out left empty.
    std::vector<std::string> refused = {dir + "/missing.wav", dir, fifo, big, garbage};
    if (geteuid() != 0)  // root reads it all the same
        refused.push_back(unreadable);
    // A device node of the test's own (root only), read as a zero device.
    const std::string device = dir + "/device.wav";
    if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        refused.push_back(device);
    // What is no regular file is never opened, not even to read nothing:
    // the open of a FIFO with no writer would wait (the guard cuts it
    // short), and any open shows on the watch.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0) << std::strerror(errno);
    std::map<int, std::string> watched;
    for (const std::string& path : refused)
        if (path == dir || path == fifo || path == device)
            watched[inotify_add_watch(watch, path.c_str(), IN_OPEN)] = path;
    // A failed inotify_add_watch returns -1, so a key of -1 means one watch was not set up.
    ASSERT_EQ(watched.count(-1), 0u) << std::strerror(errno);
    for (const std::string& path : refused) {
        out = {1};
        // The guard cuts short an open that would block, and Fired tells whether it had to.
        file_kinds::HangGuard guard(2);
        EXPECT_FALSE(ReadWaveFile(path, &out)) << path;
        EXPECT_FALSE(guard.Fired()) << path << " was waited on";
        EXPECT_TRUE(out.empty()) << path;
    }
    alignas(inotify_event) char events[4096];
    const ssize_t got = read(watch, events, sizeof events);
    // Events vary in length: each header is followed by len bytes of name.
    for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        // Opens of the files in the directory come with their names.
        if (event->len == 0)
            ADD_FAILURE() << watched[event->wd] << " was opened";
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    close(watch);
}

}  // namespace
