// The lock and the socket that keep a second copy off a data directory.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "game_runner.h"
#include "window/one_copy.h"

namespace {

using Start = OneCopyGuard::Start;

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a name is, to the nanosecond of its last change.
std::string Identity(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return "missing";
    std::ostringstream text;
    text << st.st_ino << " " << std::oct << st.st_mode << std::dec << " " << st.st_size << " " << st.st_mtim.tv_sec
         << "." << st.st_mtim.tv_nsec;
    return text.str();
}

// The sockets this process has open.
int OpenSockets()
{
    int count = 0;
    DIR* fds = opendir("/proc/self/fd");
    while (dirent* entry = fds ? readdir(fds) : nullptr) {
        char target[64] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        if (readlink(link.c_str(), target, sizeof(target) - 1) > 0 && std::string(target).rfind("socket:", 0) == 0)
            count++;
    }
    if (fds)
        closedir(fds);
    return count;
}

// Connects to a socket as a second copy would; -1 when that fails.
int Connect(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return -1;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Handles events until the far end closes a connection, for at most this
// long: 0 for an end of file, -errno for an error, 1 when something came,
// -ETIMEDOUT when it stayed open.
int WaitClosed(int fd, int milliseconds)
{
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    while (wxGetLocalTimeMillis() < end) {
        PumpEvents(5);
        pollfd watch{fd, POLLIN, 0};
        if (poll(&watch, 1, 0) == 1) {
            char byte;
            const ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT);
            return got < 0 ? -errno : got > 0 ? 1 : 0;
        }
    }
    return -ETIMEDOUT;
}

// Drops root's groups and becomes the unprivileged user 65534.
bool BecomeOtherUser()
{
    return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

// Listens on a socket in a child process as a running copy does, taking
// each call and closing it at once. The socket is made by root; then its
// file may be given to another user, and the child may become another user
// before it listens (the user a caller sees at the other end). The child
// ends with this process; -1 when it is not listening.
pid_t StartListener(const std::string& path, bool fileOfOtherUser, bool asOtherUser)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(ready[0]);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const bool up = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                        (!fileOfOtherUser || lchown(path.c_str(), 65534, 65534) == 0) &&
                        (!asOtherUser || BecomeOtherUser()) && listen(fd, 8) == 0;
        if (write(ready[1], up ? "y" : "n", 1) != 1 || !up)
            _exit(1);
        for (;;) {
            const int caller = accept(fd, nullptr, nullptr);
            if (caller >= 0)
                close(caller);
        }
    }
    close(ready[1]);
    char up = 0;
    const bool listening = pid > 0 && read(ready[0], &up, 1) == 1 && up == 'y';
    close(ready[0]);
    if (pid > 0 && !listening) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return listening ? pid : -1;
}

class OneCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zandrel-guard-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Runs body in a child process, as a user without root's rights when
    // the tests run as root, and expects it to end with code 0 within ten
    // seconds. Events are handled meanwhile: the child may call this one.
    void ExpectInChild(const std::function<bool()>& body, bool asUser)
    {
        ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (asUser && geteuid() == 0 && !BecomeOtherUser())
                _exit(2);
            _exit(body() ? 0 : 1);
        }
        int status = 0;
        const wxLongLong end = wxGetLocalTimeMillis() + 10000;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (wxGetLocalTimeMillis() > end) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                FAIL() << "the child did not end";
            }
            PumpEvents(5);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }

    std::string Lock() const { return dir + "/Zandrel.lock"; }
    std::string Socket() const { return dir + "/Zandrel.socket"; }

    std::string dir;
};

TEST_F(OneCopyTest, WhateverALockFileHoldsTheFirstCopyPlaysAndOnlyIt)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"the number of a live process", std::string("1\0", 2)},
        {"this test's own number", std::to_string(getpid())},
        {"nothing, as a crash before it was written leaves it", ""},
        {"garbage", std::string("\xff\xfe\0\n-7", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Lock(), std::ios::binary) << c.text;
        ASSERT_EQ(chmod(Lock().c_str(), 0600), 0);
        const std::string before = Identity(Lock());
        {
            OneCopyGuard first(dir, 0);
            EXPECT_EQ(first.Result(), Start::Alone) << first.Reason();
            OneCopyGuard second(dir, 0);
            EXPECT_EQ(second.Result(), Start::Running);
        }
        EXPECT_EQ(FileText(Lock()), c.text);
        EXPECT_EQ(Identity(Lock()), before);
        unlink(Lock().c_str());
    }
}

TEST_F(OneCopyTest, WhatAKilledCopyLeavesIsNoHindrance)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Holds the lock and listens as a running copy does, then waits
        // to be killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        OneCopyGuard held(dir, 0);
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        Socket().copy(address.sun_path, Socket().size());
        const bool up = held.Result() == Start::Alone &&
                        bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                        listen(listener, 1) == 0;
        if (write(ready[1], up ? "y" : "n", 1) != 1)
            _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char up = 0;
    ASSERT_EQ(read(ready[0], &up, 1), 1);
    close(ready[0]);
    ASSERT_EQ(up, 'y');
    {
        OneCopyGuard second(dir, 0);
        EXPECT_EQ(second.Result(), Start::Running);
    }
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    struct stat st;
    ASSERT_EQ(lstat(Socket().c_str(), &st), 0);
    ASSERT_TRUE(S_ISSOCK(st.st_mode));

    OneCopyGuard next(dir, 0);
    EXPECT_EQ(next.Result(), Start::Alone) << next.Reason();
    EXPECT_TRUE(next.Listen([] {})) << std::strerror(errno);
    const int call = Connect(Socket());
    EXPECT_GE(call, 0) << "the killed copy's socket is still in the way";
    if (call >= 0)
        close(call);
}

TEST_F(OneCopyTest, ALockThatCannotBeTakenIsLeftAsItIsAndToldOf)
{
    const std::string target = dir + "/elsewhere";
    const struct {
        const char* name;
        std::function<int(const std::string&)> make;
        bool needsRoot;  // to make it
        bool asUser;     // root would be let through
    } cases[] = {
        {"a directory", [](const std::string& p) { return mkdir(p.c_str(), 0700); }, false, false},
        {"a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600); }, false, false},
        {"a device node",
         [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)); },
         true,
         false},
        {"a link to a file",
         [&](const std::string& p) {
             std::ofstream(target) << "x";
             return symlink(target.c_str(), p.c_str());
         },
         false,
         false},
        {"a link to nothing", [&](const std::string& p) { return symlink(target.c_str(), p.c_str()); }, false, false},
        {"a link to itself", [](const std::string& p) { return symlink(p.c_str(), p.c_str()); }, false, false},
        {"a file this user may not read",
         [](const std::string& p) {
             std::ofstream(p) << "4242";
             return chmod(p.c_str(), 0);
         },
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && geteuid() != 0)
            continue;
        if (c.make(Lock()) != 0) {
            // A container may not let even root make device nodes.
            ASSERT_TRUE(c.needsRoot && errno == EPERM) << std::strerror(errno);
            continue;
        }
        const std::string before = Identity(Lock());
        const auto check = [&] {
            OneCopyGuard guard(dir, 0);
            EXPECT_EQ(guard.Result(), Start::Unguarded);
            EXPECT_FALSE(guard.Reason().empty());
            EXPECT_FALSE(guard.Listen([] {}));
            OneCopyGuard second(dir, 0);
            EXPECT_EQ(second.Result(), Start::Unguarded);
            EXPECT_EQ(Identity(Socket()), "missing");
            return !::testing::Test::HasFailure();
        };
        if (c.asUser)
            ExpectInChild(check, true);
        else
            check();
        EXPECT_EQ(Identity(Lock()), before);
        std::error_code ignored;
        std::filesystem::remove_all(Lock(), ignored);
        unlink(target.c_str());
    }
}

TEST_F(OneCopyTest, ACopyThatCannotUseTheLockCallsOnceAndWaitsNoLonger)
{
    // A copy plays, and its lock file is then replaced by a directory.
    auto running = std::make_unique<OneCopyGuard>(dir, 0);
    ASSERT_EQ(running->Result(), Start::Alone);
    int calls = 0;
    ASSERT_TRUE(running->Listen([&] { calls++; }));
    ASSERT_EQ(unlink(Lock().c_str()), 0);
    ASSERT_EQ(mkdir(Lock().c_str(), 0700), 0);
    const std::string lockBefore = Identity(Lock());

    const auto bound = [&](bool listening) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        Socket().copy(address.sun_path, Socket().size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(listen(fd, 8), 0);
        if (!listening)
            close(fd);
        return listening ? fd : -1;
    };
    int silent = -1;
    const struct {
        const char* name;
        std::function<void()> make;  // what the socket's name holds
        Start start;
        int calls;  // taken by the running copy
    } cases[] = {
        {"the running copy's socket", [] {}, Start::Raised, 1},
        {"nothing", [&] { running.reset(); }, Start::Unguarded, 0},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(Socket().c_str(), 0600), 0); }, Start::Unguarded, 0},
        {"the socket of a copy long gone", [&] { bound(false); }, Start::Unguarded, 0},
        {"a listener that never takes a call", [&] { silent = bound(true); }, Start::Unguarded, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        c.make();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            OneCopyGuard second(dir, 5000);
            _exit(second.Result() == c.start ? 0 : 1);
        }
        // The call is bounded: the new copy ends well before this.
        int status = 0;
        const wxLongLong end = wxGetLocalTimeMillis() + 10000;
        while (waitpid(pid, &status, WNOHANG) == 0 && wxGetLocalTimeMillis() < end)
            PumpEvents(5);
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the new copy still waits";
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Identity(Lock()), lockBefore);
        if (running)
            continue;
        if (silent >= 0)
            close(silent);
        silent = -1;
        unlink(Socket().c_str());
    }
}

TEST_F(OneCopyTest, ACallIsTakenWithoutAByteReadFromIt)
{
    OneCopyGuard running(dir, 0);
    ASSERT_EQ(running.Result(), Start::Alone);
    int calls = 0;
    ASSERT_TRUE(running.Listen([&] { calls++; })) << std::strerror(errno);
    struct stat st;
    ASSERT_EQ(lstat(Socket().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const struct {
        const char* name;
        std::string sent;
        int closed;  // what the caller then sees
    } cases[] = {
        // An end of file: taken and closed.
        {"a caller that sends nothing", "", 0},
        // Closed with the bytes still unread.
        {"a connect message with a topic of 4 GB", std::string("\x0a\xf0\xff\xff\xff", 5), -ECONNRESET},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = calls;
        const int call = Connect(Socket());
        ASSERT_GE(call, 0) << std::strerror(errno);
        ASSERT_EQ(send(call, c.sent.data(), c.sent.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.sent.size()));
        EXPECT_EQ(WaitClosed(call, 5000), c.closed);
        close(call);
        EXPECT_EQ(calls, before + 1);
    }

    // A second copy, in a process of its own, sees its call taken.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        OneCopyGuard second(dir, 5000);
        _exit(second.Result() == Start::Raised ? 0 : 1);
    }
    const int before = calls;
    int status = 0;
    const wxLongLong end = wxGetLocalTimeMillis() + 10000;
    while (waitpid(pid, &status, WNOHANG) == 0 && wxGetLocalTimeMillis() < end)
        PumpEvents(5);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(calls, before + 1);
}

TEST_F(OneCopyTest, ACopyWhoseLockFileWasRemovedStillKeepsTheNextOneOut)
{
    OneCopyGuard running(dir, 0);
    ASSERT_EQ(running.Result(), Start::Alone);
    int calls = 0;
    ASSERT_TRUE(running.Listen([&] { calls++; }));
    ASSERT_EQ(unlink(Lock().c_str()), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        OneCopyGuard second(dir, 0);
        _exit(second.Result() == Start::Raised ? 0 : 1);
    }
    int status = 0;
    const wxLongLong end = wxGetLocalTimeMillis() + 10000;
    while (waitpid(pid, &status, WNOHANG) == 0 && wxGetLocalTimeMillis() < end)
        PumpEvents(5);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(calls, 1);
}

TEST_F(OneCopyTest, ACallerThatStaysKeepsNeitherTheGameNorTheNextCopy)
{
    auto running = std::make_unique<OneCopyGuard>(dir, 0);
    ASSERT_EQ(running->Result(), Start::Alone);
    ASSERT_TRUE(running->Listen([] {}));
    const int taken = Connect(Socket());
    ASSERT_GE(taken, 0);
    EXPECT_EQ(WaitClosed(taken, 5000), 0);
    // Still connected when the game closes, and never taken.
    const int waiting = Connect(Socket());
    ASSERT_GE(waiting, 0);
    running.reset();
    EXPECT_EQ(Identity(Socket()), "missing");
    EXPECT_EQ(WaitClosed(waiting, 1000), -ECONNRESET);

    OneCopyGuard next(dir, 0);
    EXPECT_EQ(next.Result(), Start::Alone);
    EXPECT_TRUE(next.Listen([] {}));
    close(taken);
    close(waiting);
}

// Each end of a call looks at who is at the other: a copy of another user
// neither brings this one to the front nor is taken for one that runs. The
// names are set up so that each check alone turns the other end away.
TEST_F(OneCopyTest, CallsAndListenersOfAnotherUserAreTurnedAway)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const std::string elsewhere = dir + "/elsewhere.socket";
    const struct {
        const char* name;
        std::string listenAt;
        bool fileOfOtherUser, asOtherUser;
    } listeners[] = {
        {"a socket of this user that another user listens on", Socket(), false, true},
        {"a socket of another user that this user listens on", Socket(), true, false},
        {"a link to a socket of this user that this user listens on", elsewhere, false, false},
    };
    for (const auto& l : listeners) {
        SCOPED_TRACE(l.name);
        const pid_t listener = StartListener(l.listenAt, l.fileOfOtherUser, l.asOtherUser);
        ASSERT_GT(listener, 0);
        if (l.listenAt != Socket()) {
            ASSERT_EQ(symlink(l.listenAt.c_str(), Socket().c_str()), 0);
        }
        // It takes calls.
        const int call = Connect(Socket());
        ASSERT_GE(call, 0) << std::strerror(errno);
        EXPECT_EQ(WaitClosed(call, 5000), 0);
        close(call);
        {
            OneCopyGuard guard(dir, 0);
            EXPECT_EQ(guard.Result(), Start::Alone) << "the call was made and taken";
        }
        kill(listener, SIGKILL);
        waitpid(listener, nullptr, 0);
        unlink(Socket().c_str());
        unlink(elsewhere.c_str());
    }

    // A caller of another user, let through by the socket's mode: taken and
    // closed, but it calls no one to the front.
    OneCopyGuard running(dir, 0);
    ASSERT_EQ(running.Result(), Start::Alone);
    int calls = 0;
    ASSERT_TRUE(running.Listen([&] { calls++; })) << std::strerror(errno);
    ASSERT_EQ(chmod(Socket().c_str(), 0666), 0);
    const std::string path = Socket();
    ExpectInChild(
        [&] {
            const int call = Connect(path);
            pollfd watch{call, POLLIN, 0};
            char byte;
            return call >= 0 && poll(&watch, 1, 5000) == 1 && recv(call, &byte, 1, 0) == 0;
        },
        true);
    EXPECT_EQ(calls, 0) << "called to the front by another user";
    const int call = Connect(Socket());
    ASSERT_GE(call, 0);
    EXPECT_EQ(WaitClosed(call, 5000), 0);
    close(call);
    EXPECT_EQ(calls, 1);
}

// A copy that closes after its socket was removed and made anew by the
// next copy leaves the next one's socket in place.
TEST_F(OneCopyTest, AClosingCopyRemovesOnlyItsOwnSocket)
{
    auto first = std::make_unique<OneCopyGuard>(dir, 0);
    ASSERT_EQ(first->Result(), Start::Alone);
    ASSERT_TRUE(first->Listen([] {}));
    // The data directory emptied under it, as a clean-up would.
    ASSERT_EQ(unlink(Lock().c_str()), 0);
    ASSERT_EQ(unlink(Socket().c_str()), 0);
    OneCopyGuard next(dir, 0);
    ASSERT_EQ(next.Result(), Start::Alone);
    ASSERT_TRUE(next.Listen([] {}));
    const std::string listening = Identity(Socket());

    first.reset();
    EXPECT_EQ(Identity(Socket()), listening);
    const int call = Connect(Socket());
    ASSERT_GE(call, 0) << "the next copy's socket is gone";
    EXPECT_EQ(WaitClosed(call, 5000), 0);
    close(call);
}

TEST_F(OneCopyTest, ACopyStartedWhileTheRunningOneWritesItsFilesWaitsForIt)
{
    auto running = std::make_unique<OneCopyGuard>(dir, 0);
    ASSERT_EQ(running->Result(), Start::Alone);
    ASSERT_TRUE(running->Listen([] {}));
    // As when its window closes: no more calls, files still to write.
    running->StopListening();
    {
        OneCopyGuard impatient(dir, 100);
        EXPECT_EQ(impatient.Result(), Start::Running);
    }
    std::thread closing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        running.reset();
    });
    OneCopyGuard next(dir, 5000);
    closing.join();
    EXPECT_EQ(next.Result(), Start::Alone);
}

TEST_F(OneCopyTest, APathTooLongForASocketNameGivesNoSocketAtAll)
{
    // The socket's path, closing zero included, fits in the 108 bytes of a
    // socket name up to 107 bytes.
    const std::string name = "/Zandrel.socket";
    for (const size_t length : {size_t{107}, size_t{108}, size_t{200}}) {
        SCOPED_TRACE(length);
        const std::string deep = dir + "/" + std::string(length - dir.size() - 1 - name.size(), 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
        ASSERT_EQ((deep + name).size(), length);
        const int sockets = OpenSockets();
        const bool fits = length < 108;
        {
            OneCopyGuard running(deep, 0);
            ASSERT_EQ(running.Result(), Start::Alone);
            errno = 0;
            EXPECT_EQ(running.Listen([] {}), fits);
            if (!fits) {
                EXPECT_EQ(errno, ENAMETOOLONG);
                EXPECT_EQ(OpenSockets(), sockets);
            }
            EXPECT_EQ(Identity(deep + name) != "missing", fits);
            if (!fits) {
                OneCopyGuard second(deep, 0);
                EXPECT_EQ(second.Result(), Start::Running);
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(deep, ignored);
    }
}

}  // namespace
