// Entry of the tests that need a real window. Test listing works without a
// display; wx asserts become test failures instead of modal boxes, and a
// test that never ends fails by its name.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "engine/strips.h"
#include "gui_support.h"

namespace {

void AssertToFailure(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assert in " << func.utf8_str() << ": " << cond.utf8_str() << " "
                                          << msg.utf8_str();
}

bool ListingOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

// Ends the run when a test is still running at its deadline, and names it:
// a test that waits for ever would otherwise be told of by nothing but the
// time limit of the whole run.
class Watchdog : public ::testing::EmptyTestEventListener {
public:
    explicit Watchdog(std::chrono::seconds limit) : limit(limit), thread([this] { Watch(); }) {}
    ~Watchdog() override
    {
        {
            std::lock_guard<std::mutex> hold(mutex);
            stop = true;
        }
        changed.notify_all();
        thread.join();
    }

    void OnTestStart(const ::testing::TestInfo& test) override
    {
        std::lock_guard<std::mutex> hold(mutex);
        name = std::string(test.test_suite_name()) + "." + test.name();
        deadline = std::chrono::steady_clock::now() + limit;
        running = true;
        changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> hold(mutex);
        running = false;
        changed.notify_all();
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> hold(mutex);
        while (!stop) {
            if (!running) {
                changed.wait(hold);
            } else if (std::chrono::steady_clock::now() < deadline) {
                changed.wait_until(hold, deadline);
            } else {
                // The main thread is stuck, perhaps holding the output's
                // lock: what it printed goes out if the lock is free, the
                // line is written directly, and nothing is cleaned up.
                if (ftrylockfile(stdout) == 0) {
                    fflush_unlocked(stdout);
                    funlockfile(stdout);
                }
                char line[512];
                const int length = std::snprintf(line, sizeof line, "\n[  FAILED  ] %s: still running after %lld s\n",
                                                 name.c_str(), static_cast<long long>(limit.count()));
                if (write(STDOUT_FILENO, line, std::min<size_t>(static_cast<size_t>(length), sizeof line - 1)) < 0)
                    _exit(2);
                _exit(1);
            }
        }
    }

    const std::chrono::seconds limit;
    std::mutex mutex;
    std::condition_variable changed;
    std::string name;
    std::chrono::steady_clock::time_point deadline;
    bool running = false;
    bool stop = false;
    std::thread thread;  // last: starts once the rest is set
};

class TestApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (ListingOnly(argc, argv))
        return RUN_ALL_TESTS();

    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("LC_NUMERIC", "C", 1);
    // Tests make no noise; the sound tests choose their own audio driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PrepareTestHome();

    wxSetAssertHandler(AssertToFailure);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxTheApp->CallOnInit();
    bitmapsEnabled = true;
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    auto* watchdog = new Watchdog(std::chrono::seconds(ZANDREL_TEST_SECONDS));
    listeners.Append(watchdog);
    const int result = RUN_ALL_TESTS();
    delete listeners.Release(watchdog);
    ReleaseTestObjects();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
