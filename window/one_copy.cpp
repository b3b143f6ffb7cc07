#include "window/one_copy.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

namespace {

enum class Lock { Taken, Held, Unusable };

// How long a copy that plays has to take a call while nothing says it runs.
const int AnswerWaitMs = 1000;

// Takes the lock file without following a link and without blocking on
// whatever has its name; only a regular file is ever locked.
Lock TakeLock(const std::string& path, int* fd, std::string* reason)
{
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *reason = "Not a regular file";
        return Lock::Unusable;
    }
    // Read-only: a lock needs no more, and none is ever written.
    const int file = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (file < 0) {
        *reason = std::strerror(errno);
        return Lock::Unusable;
    }
    if (fstat(file, &st) != 0 || !S_ISREG(st.st_mode)) {
        *reason = "Not a regular file";
        close(file);
        return Lock::Unusable;
    }
    if (flock(file, LOCK_EX | LOCK_NB) == 0) {
        *fd = file;
        return Lock::Taken;
    }
    const int error = errno;
    close(file);
    if (error == EWOULDBLOCK)
        return Lock::Held;
    *reason = std::strerror(error);
    return Lock::Unusable;
}

// Fills a socket address; false when the path does not fit in one.
bool SocketAddress(const std::string& path, sockaddr_un* address)
{
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    // Room for the closing zero: never an abstract or cut name.
    if (path.empty() || path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size());
    return true;
}

// Whether the other end of a connected socket runs as this user.
bool SameUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
           peer.uid == geteuid();
}

// Calls the copy listening on a socket of this user and waits up to
// waitMs for it to take the call: it closes the connection once it has
// (an end of file here), while a copy that stopped listening resets it.
bool Call(const std::string& path, int waitMs)
{
    sockaddr_un address;
    struct stat st;
    if (!SocketAddress(path, &address) || lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_uid != geteuid())
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool taken = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 && SameUser(fd)) {
        pollfd watch{fd, POLLIN, 0};
        if (poll(&watch, 1, waitMs) == 1) {
            char byte;
            taken = recv(fd, &byte, 1, 0) == 0;
        }
    }
    close(fd);
    return taken;
}

// Accepts the calls waiting on the listening socket and closes each at
// once; reads nothing from any of them.
class CallTaker : public wxEventLoopSourceHandler {
public:
    CallTaker(int fd, std::function<void()> onCall) : fd(fd), onCall(std::move(onCall)) {}

    void OnReadWaiting() override
    {
        bool called = false;
        // A few at a time, so that a flood of callers cannot hold the window.
        for (int i = 0; i < 16; i++) {
            const int caller = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (caller < 0)
                break;
            called = SameUser(caller) || called;
            close(caller);
        }
        if (called)
            onCall();
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    int fd;
    std::function<void()> onCall;
};

}  // namespace

OneCopyGuard::OneCopyGuard(const std::string& dir, int waitMs)
    : lockPath(dir + "/Zandrel.lock"), socketPath(dir + "/Zandrel.socket")
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        switch (TakeLock(lockPath, &lockFd, &reason)) {
        case Lock::Taken:
            // A copy whose lock file was removed under it still answers.
            if (Call(socketPath, AnswerWaitMs)) {
                close(lockFd);
                lockFd = -1;
                result = Start::Raised;
                return;
            }
            result = Start::Alone;
            return;
        case Lock::Unusable:
            // So does one whose lock file was replaced under it.
            result = Call(socketPath, AnswerWaitMs) ? Start::Raised : Start::Unguarded;
            return;
        case Lock::Held:
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        // A running copy answers at once; one still starting may need a while.
        if (Call(socketPath, static_cast<int>(std::max<decltype(left)>(left, AnswerWaitMs)))) {
            result = Start::Raised;
            return;
        }
        if (Clock::now() >= end) {
            result = Start::Running;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

OneCopyGuard::~OneCopyGuard()
{
    StopListening();
    if (lockFd >= 0)
        close(lockFd);
}

bool OneCopyGuard::Listen(std::function<void()> onCall)
{
    if (lockFd < 0 || listenFd >= 0) {
        errno = EINVAL;
        return false;
    }
    sockaddr_un address;
    if (!SocketAddress(socketPath, &address)) {
        errno = ENAMETOOLONG;
        return false;
    }
    // A socket left by a killed copy; removed only by the lock's holder.
    struct stat st;
    if (lstat(socketPath.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            errno = EEXIST;
            return false;
        }
        unlink(socketPath.c_str());
    }
    listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0)
        return false;
    if (bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        lstat(socketPath.c_str(), &st) == 0) {
        socketDev = st.st_dev;
        socketIno = st.st_ino;
    }
    // Only this user may connect, from the moment anyone can.
    if (socketIno == 0 || chmod(socketPath.c_str(), 0600) != 0 || listen(listenFd, 8) != 0) {
        const int error = errno;
        StopListening();
        errno = error;
        return false;
    }
    taker = std::make_unique<CallTaker>(listenFd, std::move(onCall));
    watch.reset(wxEventLoopBase::AddSourceForFD(listenFd, taker.get(), wxEVENT_SOURCE_INPUT));
    if (!watch) {
        StopListening();
        errno = ENOTSUP;
        return false;
    }
    return true;
}

void OneCopyGuard::StopListening()
{
    watch.reset();
    taker.reset();
    if (listenFd < 0)
        return;
    close(listenFd);
    listenFd = -1;
    // Only the socket this copy made.
    struct stat st;
    if (socketIno != 0 && lstat(socketPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == socketDev &&
        st.st_ino == socketIno)
        unlink(socketPath.c_str());
    socketIno = 0;
}
