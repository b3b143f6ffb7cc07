#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <dirent.h>
#include <sys/stat.h>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/testing.h>

#include "engine/board.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/square_board.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "frame_support.h"
#include "game_runner.h"
#include "gui_support.h"
#include "unit/wave_writer.h"
#include "window/sound.h"
#include "window/wave.h"
#include "window/sound_dialog.h"

namespace {

using Samples = std::vector<int16_t>;

// Fresh sound directories for each test: the user data directory and two
// program directories standing for the executable's and the installed one.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        DeleteSounds();
        savedDirs = SoundProgramDirs();
        dataDir = UserDataDir();
        progDir = TestHome() + "/prog";
        installedDir = TestHome() + "/installed";
        for (const std::string& dir : {dataDir, progDir, installedDir}) {
            Clear(dir);
            ASSERT_TRUE(MakeDirectories(dir));
        }
        SoundProgramDirs() = {progDir, installedDir};
    }
    void TearDown() override
    {
        DeleteSounds();
        SoundProgramDirs() = savedDirs;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ResetSettings();
    }
    static void Clear(const std::string& dir) { std::system(("rm -rf '" + dir + "'").c_str()); }
    static void Put(const std::string& dir, const char* name, const Bytes& bytes)
    {
        ASSERT_TRUE(WriteBytes(dir + "/" + name, bytes));
    }
    // A valid file whose single sample tells where it came from.
    static Bytes Marked(int16_t tag) { return SimpleWave({tag}); }
    static Bytes Garbage() { return Bytes(200, 0x3C); }

    std::vector<std::string> savedDirs;
    std::string dataDir, progDir, installedDir;
};

TEST_F(SoundTest, LoadSoundTakesTheFirstFileFoundAndTurnsOffWhatFails)
{
    enum File { None, Valid, Bad };
    struct Case {
        const char* name;
        bool master, on;
        File data, prog, installed;
        int16_t loaded;  // tag of the loaded file, 0 for none
        bool onAfter;
    } cases[] = {
        {"master off", false, true, Valid, Valid, Valid, 0, true},
        {"switch off", true, false, Valid, Valid, Valid, 0, false},
        {"user data first", true, true, Valid, Valid, Valid, 100, true},
        {"user data over a bad program file", true, true, Valid, Bad, Bad, 100, true},
        {"beside the program", true, true, None, Valid, Valid, 200, true},
        {"installed data", true, true, None, None, Valid, 300, true},
        {"bad user file is not passed over", true, true, Bad, Valid, Valid, 0, false},
        {"bad program file is not passed over", true, true, None, Bad, Valid, 0, false},
        {"bad installed file", true, true, None, None, Bad, 0, false},
        {"no file anywhere", true, true, None, None, None, 0, false},
    };
    const std::string dirs[3] = {dataDir, progDir, installedDir};
    for (const Case& c : cases) {
        const File files[3] = {c.data, c.prog, c.installed};
        for (int i = 0; i < 3; i++) {
            std::remove((dirs[i] + "/win.wav").c_str());
            if (files[i] != None)
                Put(dirs[i], "win.wav", files[i] == Valid ? Marked(static_cast<int16_t>(100 * (i + 1))) : Garbage());
        }
        optSound = c.master;
        optWinSound = c.on;
        // A sound loaded before is always freed first.
        if (!winSound)
            winSound = new Sound(dataDir + "/none.wav");
        LoadSound(&winSound, &optWinSound, "win.wav");
        EXPECT_EQ(optWinSound, c.onAfter) << c.name;
        if (c.loaded == 0) {
            EXPECT_EQ(winSound, nullptr) << c.name;
        } else if (winSound) {
            EXPECT_TRUE(winSound->IsOk()) << c.name;
            EXPECT_EQ(winSound->Samples(), (Samples{c.loaded, c.loaded})) << c.name;
        } else {
            ADD_FAILURE() << c.name << ": not loaded";
        }
    }
}

TEST_F(SoundTest, LoadSoundsLoadsEachSoundByItsOwnSwitchAndFile)
{
    Put(dataDir, "win.wav", Marked(1));
    Put(dataDir, "die.wav", Marked(2));
    Put(dataDir, "open.wav", Garbage());
    Put(progDir, "mark.wav", Marked(4));
    optSound = true;
    optWinSound = true;
    optDieSound = false;
    optOpenSound = true;
    optMarkSound = true;
    LoadSounds();
    ASSERT_NE(winSound, nullptr);
    EXPECT_EQ(winSound->Samples()[0], 1);
    EXPECT_EQ(dieSound, nullptr);
    EXPECT_FALSE(optDieSound);
    EXPECT_EQ(openSound, nullptr);
    EXPECT_FALSE(optOpenSound);  // its file is garbage
    ASSERT_NE(markSound, nullptr);
    EXPECT_EQ(markSound->Samples()[0], 4);
    EXPECT_TRUE(optWinSound && optMarkSound);

    // Master off frees everything and keeps the switches.
    optSound = false;
    LoadSounds();
    EXPECT_TRUE(!winSound && !dieSound && !openSound && !markSound);
    EXPECT_TRUE(optWinSound && optMarkSound);
}

TEST_F(SoundTest, WithoutAnAudioDevicePlayingIsSilentlyNothing)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    CloseSoundDevice();
    Put(dataDir, "win.wav", Marked(5));
    optSound = true;
    LoadSounds();
    ASSERT_NE(winSound, nullptr);
    EXPECT_FALSE(winSound->Play());
    PlayGameSound(GameSound::Win);
    StopGameSounds();
    EXPECT_TRUE(optWinSound);
    // The unusable sound never reaches the device at all.
    EXPECT_FALSE(Sound(dataDir + "/missing.wav").Play());
}

// The device reads the playing sound in place: a restart only sets the
// position back to the first sample, whatever the sound's length.
TEST_F(SoundTest, PlayingSetsWhatTheDeviceReadsAndFromWhere)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CloseSoundDevice();
    Put(dataDir, "open.wav", SimpleWave(Samples(10 * kSoundRate, 500)));
    Put(dataDir, "mark.wav", Marked(3));
    optSound = optOpenSound = optMarkSound = true;
    LoadSounds();
    ASSERT_TRUE(openSound && markSound);
    size_t played = 1;
    EXPECT_EQ(PlayingSound(&played), nullptr);
    EXPECT_EQ(played, 0u);

    // Half a second into the sound, a restart takes it back to the start.
    const size_t halfSecond = kSoundRate;
    ASSERT_TRUE(openSound->Play());
    const auto waitUntil = [&](auto done) {
        for (int i = 0; i < 500 && !done(); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    };
    ASSERT_TRUE(waitUntil([&] { return PlayingSound(&played) == openSound && played >= halfSecond; }));
    ASSERT_TRUE(openSound->Play());
    EXPECT_EQ(PlayingSound(&played), openSound);
    EXPECT_LT(played, halfSecond);

    // Another sound cuts it off and plays to its end.
    ASSERT_TRUE(markSound->Play());
    EXPECT_EQ(PlayingSound(&played), markSound);
    EXPECT_TRUE(waitUntil([&] { return PlayingSound(&played) == nullptr; }));

    // Stopping, or freeing the sound that plays, silences it.
    openSound->Play();
    StopGameSounds();
    EXPECT_EQ(PlayingSound(&played), nullptr);
    openSound->Play();
    optOpenSound = false;
    LoadSound(&openSound, &optOpenSound, "open.wav");
    EXPECT_EQ(PlayingSound(&played), nullptr);
}

// Entries of a /proc directory.
int Entries(const char* dir)
{
    int n = -1;
    if (DIR* d = opendir(dir)) {
        while (readdir(d))
            n++;
        closedir(d);
    }
    return n;
}

// Each close runs beside the game; none may leave a thread, a descriptor or
// SDL's audio behind, whether or not a sound came while it ran.
TEST_F(SoundTest, ClosingAndOpeningAgainLeavesNothingBehind)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CloseSoundDevice();
    Put(dataDir, "mark.wav", Marked(3));
    optSound = optMarkSound = true;
    LoadSounds();
    ASSERT_NE(markSound, nullptr);
    const int tasks = Entries("/proc/self/task"), fds = Entries("/proc/self/fd");
    size_t played = 0;
    const auto playToTheEnd = [&] { return markSound->Play() && WaitFor([&] { return !PlayingSound(&played); }); };
    for (int i = 0; i < 20; i++) {
        ASSERT_TRUE(playToTheEnd()) << i;
        ReleaseSoundDevice();
        if (i % 2) {
            ASSERT_TRUE(playToTheEnd()) << i;
        }
        // A device opened again by the closer may not be handed back yet.
        ASSERT_TRUE(WaitFor([] { return ReleaseSoundDevice(), AudioThreads() == 0; })) << i;
    }
    DeleteSounds();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    // Threads of the toolkit may end meanwhile, never start.
    EXPECT_LE(Entries("/proc/self/task"), tasks);
    EXPECT_LE(Entries("/proc/self/fd"), fds);
}

// Plays through SDL's disk driver, which writes what would be heard to a file
// in real time, in the playing format.
class PlayingTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        output = TestHome() + "/heard.raw";
        std::remove(output.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        CloseSoundDevice();
        // The program's own synthesised sounds.
        SoundProgramDirs() = {ZANDREL_SOUND_DIR};
        optSound = optWinSound = optDieSound = optOpenSound = optMarkSound = true;
        LoadSounds();
        ASSERT_TRUE(winSound && dieSound && openSound && markSound);
    }
    long Written() const
    {
        struct stat st;
        return stat(output.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
    }
    // Waits until the device has written the given number of bytes more.
    bool WaitForMore(long bytes) const
    {
        const long target = Written() + bytes;
        for (int i = 0; i < 1000 && Written() < target; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Written() >= target;
    }
    static long ByteCount(const Sound* sound) { return static_cast<long>(sound->Samples().size() * 2); }
    // Closes the device, which flushes the file, and reads what was heard.
    Samples Heard()
    {
        CloseSoundDevice();
        std::ifstream in(output, std::ios::binary);
        std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Samples out(raw.size() / 2);
        for (size_t i = 0; i < out.size(); i++)
            out[i] = static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) | static_cast<uint8_t>(raw[2 * i + 1]) << 8);
        return out;
    }
    static bool Contains(const Samples& heard, const Samples& part)
    {
        return std::search(heard.begin(), heard.end(), part.begin(), part.end()) != heard.end();
    }
    // Stereo frames [from, to) of a sound.
    static Samples Frames(const Sound* sound, double from, double to)
    {
        const Samples& s = sound->Samples();
        const size_t frames = s.size() / 2;
        return Samples(s.begin() + 2 * static_cast<size_t>(from * frames), s.begin() + 2 * static_cast<size_t>(to * frames));
    }

    std::string output;
    static constexpr long kMargin = 4 * 4096;  // device buffers and file buffering
};

TEST_F(PlayingTest, EachGameSoundPlaysItsSamples)
{
    const struct {
        GameSound which;
        const Sound* sound;
    } plays[] = {{GameSound::Open, openSound}, {GameSound::Mark, markSound}, {GameSound::Die, dieSound},
                 {GameSound::Win, winSound}};
    for (const auto& p : plays) {
        PlayGameSound(p.which);
        ASSERT_TRUE(WaitForMore(ByteCount(p.sound) + kMargin));
    }
    const Samples heard = Heard();
    EXPECT_TRUE(Contains(heard, openSound->Samples()));
    EXPECT_TRUE(Contains(heard, markSound->Samples()));
    EXPECT_TRUE(Contains(heard, dieSound->Samples()));
    EXPECT_TRUE(Contains(heard, winSound->Samples()));
}

TEST_F(PlayingTest, StopSilencesASoundStillPlaying)
{
    PlayGameSound(GameSound::Win);
    // A fifth of a second: the sound has started and has a second to go.
    ASSERT_TRUE(WaitForMore(kSoundRate * 4 / 5));
    StopGameSounds();
    ASSERT_TRUE(WaitForMore(ByteCount(winSound) + kMargin));
    const Samples heard = Heard();
    EXPECT_TRUE(Contains(heard, Frames(winSound, 0.02, 0.1)));
    EXPECT_FALSE(Contains(heard, Frames(winSound, 0.8, 0.85)));
}

// The device closes a quiet spell after the last sound, never while one
// plays, and the next sound opens it again and is heard whole and at once.
TEST_F(PlayingTest, TheDeviceClosesWhenQuietAndOpensAgainForTheNextSound)
{
    // Longer than the quiet spell, and no stretch of it repeats.
    const int milliseconds = kSoundQuietMilliseconds + 500;
    Samples ramp(kSoundRate / 1000 * milliseconds);
    for (size_t i = 0; i < ramp.size(); i++)
        ramp[i] = static_cast<int16_t>(i % 30000 + i / 30000 + 1);
    const std::string path = TestHome() + "/long.wav";
    ASSERT_TRUE(WriteBytes(path, SimpleWave(ramp)));
    Sound longSound(path);
    ASSERT_TRUE(longSound.IsOk());

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(longSound.Play());
    EXPECT_TRUE(WaitFor([] { return AudioThreads() == 1; }, 1000));  // named once it runs
    ASSERT_TRUE(WaitFor([] { return AudioThreads() == 0; }, milliseconds + kSoundQuietMilliseconds + 3000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(milliseconds + kSoundQuietMilliseconds));
    EXPECT_TRUE(Contains(Heard(), longSound.Samples()));

    // The device writes afresh from its opening.
    ASSERT_TRUE(openSound->Play());
    EXPECT_TRUE(WaitFor([] { return AudioThreads() == 1; }, 1000));
    ASSERT_TRUE(WaitForMore(ByteCount(openSound) + kMargin));
    const Samples heard = Heard();
    const auto first = std::search(heard.begin(), heard.end(), openSound->Samples().begin(), openSound->Samples().end());
    ASSERT_NE(first, heard.end());
    // Within the device's first buffers.
    EXPECT_LT(first - heard.begin(), 3 * 1024 * kSoundChannels);
}

// The close leaves the caller at once, and a sound that comes while it runs
// plays whole, from the start of a device opened afresh.
TEST_F(PlayingTest, ASoundPlayedWhileTheDeviceClosesIsHeardWhole)
{
    size_t played = 0;
    ASSERT_TRUE(markSound->Play());
    ASSERT_TRUE(WaitFor([&] { return !PlayingSound(&played) && AudioThreads() == 1; }));
    ReleaseSoundDevice();
    // The device's thread lets its last buffers drain before it ends.
    EXPECT_EQ(AudioThreads(), 1) << "the close held the caller";
    ASSERT_TRUE(openSound->Play());
    ASSERT_TRUE(WaitFor([&] { return !PlayingSound(&played); }));
    ASSERT_TRUE(WaitFor([&] { return Written() >= ByteCount(openSound) + kMargin; }));
    const Samples heard = Heard();
    EXPECT_FALSE(Contains(heard, markSound->Samples())) << "the old device was not closed";
    const auto first = std::search(heard.begin(), heard.end(), openSound->Samples().begin(), openSound->Samples().end());
    ASSERT_NE(first, heard.end());
    EXPECT_LT(first - heard.begin(), 3 * 1024 * kSoundChannels);
}

// Plays a game on a small board to its win by opening every safe cell.
void WinAGame(Board& board)
{
    board.NewGame(0);
    board.LeftClick(&board.cells[12]);
    for (int i = 0; i < board.cellCount && board.GetState() == GameRunning; i++)
        if (!board.cells[i].mine && board.cells[i].state != CellOpen)
            board.LeftClick(&board.cells[i]);
}

class GameSoundTest : public PlayingTest {
protected:
    void SetUp() override
    {
        PlayingTest::SetUp();
        optOpenSound = optMarkSound = false;
        SeedRand(7);
        board.customSize = {5, 5, 3};
        board.SelectLevel(LevelCustom, true);
        board.SetTileSize(0);
        currentBoard = &board;
    }
    void TearDown() override
    {
        currentBoard = nullptr;
        PlayingTest::TearDown();
    }
    SquareBoard board;
};

TEST_F(GameSoundTest, WinningAGamePlaysTheWinSound)
{
    WinAGame(board);
    ASSERT_EQ(board.endState, EndWon);
    ASSERT_TRUE(WaitForMore(ByteCount(winSound) + kMargin));
    EXPECT_TRUE(Contains(Heard(), winSound->Samples()));
}

TEST_F(GameSoundTest, ANewGameStopsTheSoundStillPlaying)
{
    WinAGame(board);
    ASSERT_EQ(board.endState, EndWon);
    ASSERT_TRUE(WaitForMore(kSoundRate * 4 / 5));
    board.NewGame(0);
    ASSERT_TRUE(WaitForMore(ByteCount(winSound) + kMargin));
    const Samples heard = Heard();
    EXPECT_TRUE(Contains(heard, Frames(winSound, 0.02, 0.1)));
    EXPECT_FALSE(Contains(heard, Frames(winSound, 0.8, 0.85)));
}

// The sound dialog, driven without being shown.
class SoundDialogTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        for (const char* name : {"win.wav", "die.wav", "open.wav", "mark.wav"})
            Put(dataDir, name, Marked(7));
    }
    static void Run(SoundDialog& dlg, int answer)
    {
        wxTEST_DIALOG(dlg.RunModal(), wxExpectDismissableModal<SoundDialog>(answer));
    }
    static void Set(SoundDialog& dlg, bool sound, bool win, bool die, bool open, bool mark)
    {
        dlg.soundCheck->SetValue(sound);
        dlg.winCheck->SetValue(win);
        dlg.dieCheck->SetValue(die);
        dlg.openCheck->SetValue(open);
        dlg.markCheck->SetValue(mark);
    }
};

TEST_F(SoundDialogTest, ShowsTheSwitches)
{
    const bool combos[][5] = {{true, false, true, false, true}, {false, true, false, true, false}};
    for (const auto& v : combos) {
        optSound = v[0];
        optWinSound = v[1];
        optDieSound = v[2];
        optOpenSound = v[3];
        optMarkSound = v[4];
        SoundDialog dlg;
        EXPECT_EQ(dlg.GetTitle(), "Sound");
        EXPECT_EQ(dlg.soundCheck->GetValue(), v[0]);
        EXPECT_EQ(dlg.winCheck->GetValue(), v[1]);
        EXPECT_EQ(dlg.dieCheck->GetValue(), v[2]);
        EXPECT_EQ(dlg.openCheck->GetValue(), v[3]);
        EXPECT_EQ(dlg.markCheck->GetValue(), v[4]);
        // The switches are independent of the master switch.
        EXPECT_TRUE(dlg.winCheck->IsEnabled() && dlg.markCheck->IsEnabled());
    }
}

// Each untitled frame keeps 4 pixels between its edges and its boxes.
TEST_F(SoundDialogTest, FramesKeepFourPixelsAroundTheirBoxes)
{
    SoundDialog dlg;
    const struct {
        wxCheckBox* box;
        std::vector<int> sides;
    } cases[] = {
        {dlg.soundCheck, {wxTOP, wxBOTTOM}},
        {dlg.winCheck, {wxTOP, wxLEFT, wxRIGHT}},
        {dlg.dieCheck, {wxBOTTOM, wxLEFT}},
        {dlg.openCheck, {wxTOP, wxLEFT, wxRIGHT}},
        {dlg.markCheck, {wxBOTTOM, wxLEFT}},
    };
    for (const auto& c : cases)
        for (int side : c.sides)
            EXPECT_EQ(ClearPixelsBeside(&dlg, c.box, side), 4) << c.box->GetLabel() << " side " << side;
}

TEST_F(SoundDialogTest, OkStoresTheSwitchesAndReloads)
{
    {
        SoundDialog dlg;
        Set(dlg, true, true, false, false, false);
        Run(dlg, wxID_OK);
    }
    EXPECT_TRUE(optSound && optWinSound);
    EXPECT_FALSE(optDieSound || optOpenSound || optMarkSound);
    EXPECT_NE(winSound, nullptr);
    EXPECT_TRUE(!dieSound && !openSound && !markSound);

    {
        SoundDialog dlg;
        Set(dlg, true, true, true, true, true);
        Run(dlg, wxID_OK);
    }
    EXPECT_TRUE(winSound && dieSound && openSound && markSound);

    // Sound off: all freed, the four switches kept for next time.
    {
        SoundDialog dlg;
        dlg.soundCheck->SetValue(false);
        Run(dlg, wxID_OK);
    }
    EXPECT_FALSE(optSound);
    EXPECT_TRUE(!winSound && !dieSound && !openSound && !markSound);
    EXPECT_TRUE(optWinSound && optDieSound && optOpenSound && optMarkSound);
}

TEST_F(SoundDialogTest, CancelChangesNothing)
{
    optSound = true;
    LoadSounds();
    const Sound* before[2] = {winSound, dieSound};
    SoundDialog dlg;
    Set(dlg, false, false, false, true, true);
    Run(dlg, wxID_CANCEL);
    EXPECT_TRUE(optSound && optWinSound && optDieSound);
    EXPECT_FALSE(optOpenSound || optMarkSound);
    EXPECT_EQ(winSound, before[0]);
    EXPECT_EQ(dieSound, before[1]);
}

TEST_F(SoundDialogTest, ASoundThatFailsShowsClearedNextTime)
{
    Put(dataDir, "die.wav", Garbage());
    {
        SoundDialog dlg;
        Set(dlg, true, true, true, false, false);
        Run(dlg, wxID_OK);
    }
    EXPECT_EQ(dieSound, nullptr);
    EXPECT_FALSE(optDieSound);
    EXPECT_NE(winSound, nullptr);
    SoundDialog again;
    EXPECT_FALSE(again.dieCheck->GetValue());
    EXPECT_TRUE(again.winCheck->GetValue());
}

}  // namespace
