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

// "path.XXXXXX" as mkstemp fills it, or the toolkit's "pathXXXXXX".
bool IsTemporaryName(const std::string& name, const std::string& base)
{
    if (name.compare(0, base.size(), base) != 0)
        return false;
    std::string rest = name.substr(base.size());
    if (rest.size() == 7 && rest[0] == '.')
        rest.erase(0, 1);
    if (rest.size() != 6)
        return false;
    for (char c : rest)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string DirectoryPart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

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

bool ReplaceFile(const std::string& path, const std::string& contents)
{
    struct stat old;
    mode_t mode;
    if (stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, mode) == 0;
    for (size_t done = 0; ok && done < contents.size();) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        unlink(temp.c_str());
        errno = error;
    }
    return ok;
}

void RemoveStaleTemporaryFiles(const std::string& path)
{
    const std::string dir = DirectoryPart(path);
    const std::string base = path.substr(path.rfind('/') + 1);
    DIR* listing = opendir(dir.c_str());
    if (!listing)
        return;
    while (const dirent* entry = readdir(listing)) {
        if (IsTemporaryName(entry->d_name, base))
            unlink((dir + "/" + entry->d_name).c_str());
    }
    closedir(listing);
}
