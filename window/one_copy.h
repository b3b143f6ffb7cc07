#pragma once

#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>

class wxEventLoopSource;
class wxEventLoopSourceHandler;

// Lets one copy of the game play on one data directory.
//
// The copy that plays holds an exclusive lock on <dir>/Zandrel.lock; the
// kernel drops it when the process ends, however it ends, so nothing left
// in the file matters. It listens on <dir>/Zandrel.socket, and a second
// copy that finds the lock taken connects there: the connection alone asks
// the running copy to come to the front. Nothing is ever read from it.
class OneCopyGuard {
public:
    enum class Start {
        Alone,      // this copy holds the lock
        Raised,     // a running copy took the call
        Running,    // a copy holds it and took no call
        Unguarded,  // the lock cannot be used and no copy took the call;
                    // Reason() tells why
    };

    // Takes the lock, or calls the copy that holds it. A copy that holds
    // the lock but takes no call may be starting, or writing its files as
    // it closes: the lock and the call are tried again for up to waitMs.
    // When the lock cannot be used at all, a copy that took it before may
    // still play: it is called once, for a second at most.
    OneCopyGuard(const std::string& dir, int waitMs);
    // Stops listening and drops the lock.
    ~OneCopyGuard();
    OneCopyGuard(const OneCopyGuard&) = delete;
    OneCopyGuard& operator=(const OneCopyGuard&) = delete;

    Start Result() const { return result; }
    const std::string& Reason() const { return reason; }
    const std::string& LockPath() const { return lockPath; }

    // Takes calls of second copies of the same user from the main loop and
    // runs onCall once for each batch of them. Only the copy holding the
    // lock listens. False, with the reason in errno, when it cannot: the
    // socket's path is too long for a socket name (ENAMETOOLONG), or
    // something other than a socket has its name (EEXIST).
    bool Listen(std::function<void()> onCall);
    // Takes no more calls and removes the socket; the lock is kept.
    void StopListening();

private:
    std::string lockPath;
    std::string socketPath;
    Start result = Start::Unguarded;
    std::string reason;
    int lockFd = -1;
    int listenFd = -1;
    dev_t socketDev = 0;
    ino_t socketIno = 0;
    std::unique_ptr<wxEventLoopSourceHandler> taker;
    std::unique_ptr<wxEventLoopSource> watch;
};
