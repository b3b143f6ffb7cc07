#pragma once
// Names that are not regular files, made where a test wants them, and a
// guard that keeps a test from waiting for ever on one.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace file_kinds {

enum class Kind { Fifo, Device, Socket, Directory, LinkToDevice, LoopingLink, DanglingLink };

struct Row {
    const char* what;
    Kind kind;
    // The reason the game gives; null when the name is as good as missing.
    const char* reason;
};

inline const Row rows[] = {
    {"a FIFO", Kind::Fifo, "it is not a regular file"},
    {"a device node", Kind::Device, "it is not a regular file"},
    {"a socket", Kind::Socket, "it is not a regular file"},
    {"a directory", Kind::Directory, "it is not a regular file"},
    {"a link to a device node", Kind::LinkToDevice, "it is not a regular file"},
    {"a link that loops", Kind::LoopingLink, std::strerror(ELOOP)},
    {"a link to nothing", Kind::DanglingLink, nullptr},
};

// A device node of this test's own with the numbers of the null device.
inline bool MakeDevice(const std::string& path)
{
    return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

// Makes kind at path (a link's target beside it); false with the reason in
// errno when it cannot be made here (a device node needs root).
inline bool Make(Kind kind, const std::string& path)
{
    switch (kind) {
    case Kind::Fifo:
        return mkfifo(path.c_str(), 0600) == 0;
    case Kind::Device:
        return MakeDevice(path);
    case Kind::Socket: {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::strcpy(address.sun_path, path.c_str());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const bool made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            close(fd);
        return made;
    }
    case Kind::Directory:
        return mkdir(path.c_str(), 0700) == 0;
    case Kind::LinkToDevice:
        return MakeDevice(path + ".device") && symlink((path + ".device").c_str(), path.c_str()) == 0;
    case Kind::LoopingLink:
        return symlink(path.c_str(), path.c_str()) == 0;
    case Kind::DanglingLink:
        return symlink((path + ".absent").c_str(), path.c_str()) == 0;
    }
    return false;
}

// What a name is: its type, inode, device numbers and link target.
struct Shape {
    mode_t type = 0;
    ino_t inode = 0;
    dev_t device = 0;
    std::string target;
    bool operator==(const Shape& o) const
    {
        return type == o.type && inode == o.inode && device == o.device && target == o.target;
    }
};

inline Shape ShapeOf(const std::string& path)
{
    Shape shape;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return shape;
    shape.type = st.st_mode & S_IFMT;
    shape.inode = st.st_ino;
    shape.device = st.st_rdev;
    char target[4096];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    if (n > 0)
        shape.target.assign(target, static_cast<size_t>(n));
    return shape;
}

// Removes what Make made.
inline void Remove(const std::string& path)
{
    rmdir(path.c_str());
    unlink(path.c_str());
    unlink((path + ".device").c_str());
    unlink((path + ".absent").c_str());
}

// While it lives, an alarm interrupts any system call that waits longer than
// the given seconds (a FIFO's open with no writer), so that the call fails
// with EINTR and the test fails instead of hanging.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds)
    {
        fired_ = 0;
        struct sigaction action = {};
        action.sa_handler = [](int) { fired_ = 1; };
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: the waiting call returns
        sigaction(SIGALRM, &action, &old_);
        alarm(seconds);
    }
    ~HangGuard()
    {
        alarm(0);
        sigaction(SIGALRM, &old_, nullptr);
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    // Whether the alarm went off: something waited that long.
    bool Fired() const { return fired_ != 0; }

private:
    struct sigaction old_;
    static inline volatile sig_atomic_t fired_ = 0;
};

}  // namespace file_kinds
