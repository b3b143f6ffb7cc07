// A game that waits for the player leaves the processor alone.
#include <climits>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "engine/board.h"
#include "engine/settings.h"
#include "frame_support.h"
#include "gui_support.h"
#include "window/game_panel.h"
#include "window/main_frame.h"
#include "window/sound.h"

namespace {

// Times every thread of this process has gone to sleep so far. Being
// preempted on a busy machine is not a wake, so only the voluntary
// switches count. -1 when no thread's count could be read.
long ContextSwitches()
{
    long total = 0;
    int read = 0;
    ForEachThread([&](const std::string& taskDir) {
        std::ifstream status(taskDir + "/status");
        std::string key;
        long value = 0;
        while (status >> key) {
            if (key == "voluntary_ctxt_switches:" && status >> value) {
                total += value;
                read++;
            }
        }
    });
    return read > 0 ? total : -1;
}

// How often the process woke while its event loop ran, untouched, for this
// long. Starting and ending the loop count two. A count that cannot be
// taken fails the test.
long WakesWhileLeftAlone(int milliseconds)
{
    wxGUIEventLoop loop;
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    end.StartOnce(milliseconds);
    const long before = ContextSwitches();
    loop.Run();
    const long after = ContextSwitches();
    if (before < 0 || after < 0) {
        ADD_FAILURE() << "the threads' switches cannot be read";
        return LONG_MAX;
    }
    return after - before;
}

TEST_F(FrameCommandsTest, AGameAtRestWakesAtMostOnceASecond)
{
    const struct {
        const char* name;
        void (*reach)(GamePanel*);
        GameState state;
        bool paused;
    } cases[] = {
        {"new board", [](GamePanel*) {}, GameNotStarted, false},
        {"paused", [](GamePanel* panel) { StartGame(), panel->TogglePause(); }, GameRunning, true},
        {"game over", [](GamePanel*) { StartGame(), LoseGame(); }, GameOver, false},
    };
    const int seconds = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Send(CmdNewGame);
        c.reach(panel);
        ASSERT_EQ(currentBoard->GetState(), c.state);
        ASSERT_EQ(panel->paused, c.paused);
        // Whatever the change left to draw and settle is done first.
        WakesWhileLeftAlone(500);
        EXPECT_LE(WakesWhileLeftAlone(seconds * 1000), seconds + 2);
    }
}

// The open audio device wakes for every buffer, sound or silence: it stays
// open for sounds that follow each other and closes once quiet.
TEST_F(FrameCommandsTest, WithSoundOnAGameOverSleepsOnceItsSoundHasEnded)
{
    const std::vector<std::string> dirs = SoundProgramDirs();
    SoundProgramDirs() = {ZANDREL_SOUND_DIR};
    optSound = true;
    LoadSounds();
    ASSERT_NE(dieSound, nullptr);
    StartGame();
    LoseGame();
    ASSERT_EQ(currentBoard->GetState(), GameOver);
    size_t played = 0;
    EXPECT_EQ(PlayingSound(&played), dieSound);
    EXPECT_TRUE(WaitFor([] { return AudioThreads() == 1; }, 1000));  // named once it runs

    EXPECT_TRUE(WaitFor([&] { return !PlayingSound(&played); }, 5000));
    WaitFor([] { return false; }, kSoundQuietMilliseconds / 2);
    EXPECT_EQ(AudioThreads(), 1) << "closed before the quiet spell passed";
    EXPECT_TRUE(WaitFor([] { return AudioThreads() == 0; }, kSoundQuietMilliseconds + 2000));
    const int seconds = 2;
    EXPECT_LE(WakesWhileLeftAlone(seconds * 1000), seconds + 2);
    SoundProgramDirs() = dirs;
}

}  // namespace
