#include "engine/paths.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {
std::string BaseDir(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return value;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallback;
}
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
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
