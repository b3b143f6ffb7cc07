/*
 * Gives GUI tests a throwaway home directory and reads facts about this process from /proc: file
 * sizes and the threads SDL runs for audio. PrepareTestHome must run before TestHome returns
 * anything useful, because TestHome returns the path it saved in a file-local string.
 */
#include "gui_support.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>

namespace {
std::string home;
}

void PrepareTestHome()
{
    char pattern[] = "/tmp/zandrel-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    // If mkdtemp fails, the home falls back to /tmp, so tests still run but share that directory.
    home = dir ? dir : "/tmp";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
}

const std::string& TestHome()
{
    return home;
}

void ReleaseTestObjects() {}

long FileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg the file's size; a file that cannot be opened gives -1.
    return in ? static_cast<long>(in.tellg()) : -1;
}

bool ForEachThread(const std::function<void(const std::string& taskDir)>& visit)
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    // Skips "." and ".." (and any other name starting with a dot), so visit sees only thread ids.
    while (const dirent* task = readdir(tasks))
        if (task->d_name[0] != '.')
            visit(std::string("/proc/self/task/") + task->d_name);
    closedir(tasks);
    return true;
}

int AudioThreads()
{
    int count = 0;
    const bool listed = ForEachThread([&](const std::string& taskDir) {
        std::ifstream comm(taskDir + "/comm");
        std::string name;
        // SDL names a playback device's thread SDLAudioP<n>.
        if (std::getline(comm, name) && name.rfind("SDLAudio", 0) == 0)
            count++;
    });
    // -1 tells an unreadable /proc apart from a count of zero audio threads.
    return listed ? count : -1;
}
