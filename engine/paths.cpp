/*
 * Handles files on POSIX for the program's data. It finds the config and data places from XDG
 * variables with home-directory fallbacks, opens only regular files, reads whole files under a
 * size cap, and replaces files by writing a temporary beside the target and renaming it over.
 * RemoveStaleTemporaryFiles deletes what interrupted ReplaceFile calls left, recognised by
 * TemporaryMark plus six mkstemp characters. Both functions resolve links the same way, so they
 * look in the same directory.
 */
#include "engine/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string BaseDir(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    // An empty or relative value is ignored, since XDG base directories must be absolute.
    if (value && *value == '/')
        return value;
    return HomeDir() + "/" + fallback;
}

// The characters mkstemp puts in place of its six X's.
bool IsTemporaryTail(const std::string& name, size_t from)
{
    if (name.size() != from + 6)
        return false;
    for (size_t i = from; i < name.size(); i++) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// ReplaceFile's temporary name for base.
bool IsTemporaryName(const std::string& name, const std::string& base)
{
    const std::string ours = base + TemporaryMark;
    return name.compare(0, ours.size(), ours) == 0 && IsTemporaryTail(name, ours.size());
}

// Opens path with flags, refusing what is not a regular file: before the
// open when stat sees it, after it (and without any read or write) when it
// came in between. O_NONBLOCK keeps a FIFO's open from waiting; it is taken
// off again for the regular file.
int OpenRegular(const std::string& path, int flags)
{
    struct stat st;
    // A failing stat, such as for a missing file, is not a refusal; the open decides, and with
    // O_CREAT it creates the file.
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = ENotRegularFile;
        return -1;
    }
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return -1;
    // The descriptor is checked again, because the path may have changed between the stat and the
    // open.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ENotRegularFile;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 would otherwise loop forever, so it counts as an EIO failure.
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The mode a replaced file gets: the old file's, or that of a file made anew.
mode_t ReplacedMode(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    // The umask can only be read by setting it, so it is put back at once. For example, a mask of
    // 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

const char* const TemporaryMark = ".zandrel-save-";

std::string ErrorText(int error)
{
    return error == ENotRegularFile ? "it is not a regular file" : std::strerror(error);
}

int OpenFileForReading(const std::string& path)
{
    return OpenRegular(path, O_RDONLY);
}

bool ReadWholeFile(const std::string& path, std::string& text, size_t limit)
{
    text.clear();
    const int fd = OpenFileForReading(path);
    if (fd < 0)
        return false;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            text.clear();
            ::close(fd);
            errno = error;
            return false;
        }
        if (n == 0)
            break;
        // text never exceeds limit, so the subtraction cannot wrap. For example, with limit 100,
        // text 90 and n 20, the read fails with EFBIG.
        if (static_cast<size_t>(n) > limit - text.size()) {
            text.clear();
            ::close(fd);
            errno = EFBIG;
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

int OpenFileForAppending(const std::string& path)
{
    return OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT);
}

std::string DirectoryPart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    // With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
    return path.substr(path.rfind('/') + 1);
}

bool FollowLinks(std::string& path)
{
    for (int hops = 0; hops < 40; hops++) {
        char target[4096];
        const ssize_t n = readlink(path.c_str(), target, sizeof target);
        // readlink fails on a path that is not a link.
        if (n < 0)
            return true;  // no link (or nothing there): the path itself
        // A target that fills the buffer may be cut short, so it is not followed.
        if (static_cast<size_t>(n) == sizeof target)
            break;
        const std::string to(target, static_cast<size_t>(n));
        // A relative target is resolved against the directory of the link.
        path = to[0] == '/' ? to : DirectoryPart(path) + "/" + to;
    }
    errno = ELOOP;
    return false;
}

std::string HomeDir()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir && *user->pw_dir ? user->pw_dir : ".";
}

std::string UserDataDir()
{
    return BaseDir("XDG_DATA_HOME", ".local/share") + "/Zandrel";
}

std::string ConfigFilePath()
{
    return BaseDir("XDG_CONFIG_HOME", ".config") + "/Zandrel/Zandrel.conf";
}

bool MakeDirectories(const std::string& dir)
{
    // Creates each prefix that ends before a slash, then the whole path. For example, "/a/b" makes
    // "/a" and then "/a/b". Starting at 1 skips the empty prefix of a leading slash.
    for (size_t pos = 1; pos <= dir.size(); pos++) {
        if (pos < dir.size() && dir[pos] != '/')
            continue;
        const std::string part = dir.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    // EEXIST also comes from a non-directory, so the result is checked.
    if (stat(dir.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool CanCreateFilesIn(const std::string& dir)
{
    std::string probe = dir + "/.probe-XXXXXX";
    // mkstemp fills in the X's of probe in place.
    const int fd = mkstemp(&probe[0]);
    if (fd < 0)
        return false;
    ::close(fd);
    unlink(probe.c_str());
    return true;
}

bool ReplaceFile(const std::string& path, const void* data, size_t size, bool throughLinks)
{
    std::string file = path;
    if (throughLinks && !FollowLinks(file))
        return false;
    std::string temp = file + TemporaryMark + "XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    // The mode is set before any data is written, and fsync puts the data on disk before the
    // rename makes it visible.
    bool ok = fchmod(fd, ReplacedMode(file)) == 0 && WriteAll(fd, static_cast<const char*>(data), size) &&
              fsync(fd) == 0;
    // The first failure's errno is kept, so a later close cannot overwrite it.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Only a regular file (or nothing) is replaced.
    struct stat st;
    // lstat does not follow links, so when throughLinks is false a link at path is refused rather
    // than replaced.
    if (ok && lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        ok = false;
        error = ENotRegularFile;
    }
    // The temporary lies in the target's directory, so rename replaces the target in one step.
    if (ok && std::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        errno = error;
        return false;
    }
    // Make the new name itself durable.
    const int dir = ::open(DirectoryPart(file).c_str(), O_RDONLY | O_DIRECTORY);
    // A failure here is ignored, because the new file is already in place.
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

void RemoveStaleTemporaryFiles(const std::string& path)
{
    // ReplaceFile writes beside the file that links lead to.
    std::string file = path;
    if (!FollowLinks(file))
        return;
    const std::string dir = DirectoryPart(file);
    const std::string base = BaseName(file);
    DIR* listing = opendir(dir.c_str());
    if (!listing)
        return;
    while (const dirent* entry = readdir(listing)) {
        if (!IsTemporaryName(entry->d_name, base))
            continue;
        const std::string name = dir + "/" + entry->d_name;
        struct stat st;
        // Only regular files owned by the effective user are removed.
        if (lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
            unlink(name.c_str());
    }
    closedir(listing);
}
