#include "engine/paths.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string BaseDir(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return value;
    return HomeDir() + "/" + fallback;
}

// What a save writes first: the file's name, this mark and the six letters
// or digits mkstemp fills in.
const char* const TemporaryMark = ".new-";

bool IsAlnumTail(const std::string& name, size_t from)
{
    for (size_t i = from; i < name.size(); i++)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Our temporary name for base, or the toolkit's own writer's (the base and
// six letters or digits).
bool IsTemporaryName(const std::string& name, const std::string& base)
{
    if (name.compare(0, base.size(), base) != 0)
        return false;
    const std::string ours = base + TemporaryMark;
    if (name.size() == ours.size() + 6 && name.compare(0, ours.size(), ours) == 0)
        return IsAlnumTail(name, ours.size());
    return name.size() == base.size() + 6 && IsAlnumTail(name, base.size());
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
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
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string DirectoryPart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

bool FollowLinks(std::string& path)
{
    for (int hops = 0; hops < 40; hops++) {
        char target[4096];
        const ssize_t n = readlink(path.c_str(), target, sizeof target);
        if (n < 0)
            return true;  // no link (or nothing there): the path itself
        if (static_cast<size_t>(n) == sizeof target)
            break;
        const std::string to(target, static_cast<size_t>(n));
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
    for (size_t pos = 1; pos <= dir.size(); pos++) {
        if (pos < dir.size() && dir[pos] != '/')
            continue;
        const std::string part = dir.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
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
    const int fd = mkstemp(&probe[0]);
    if (fd < 0)
        return false;
    ::close(fd);
    unlink(probe.c_str());
    return true;
}

bool ReplaceFile(const std::string& path, const void* data, size_t size)
{
    std::string file = path;
    if (!FollowLinks(file))
        return false;
    std::string temp = file + TemporaryMark + "XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, ReplacedMode(file)) == 0 && WriteAll(fd, static_cast<const char*>(data), size) &&
              fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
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
        if (lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(name.c_str());
    }
    closedir(listing);
}
