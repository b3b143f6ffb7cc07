/*
 * Runs the game as a child process: the constructor forks and execs the path, Running polls
 * without blocking and records the exit once, WaitExit polls every 20 ms while letting the toolkit
 * handle events, and the destructor kills and reaps whatever still runs.
 */
#include "program.h"

#include <csignal>
#include <unistd.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <wx/app.h>
#include <wx/utils.h>

Program::Program(const std::string& path)
{
    pid = fork();
    if (pid == 0) {
        // Ends with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        // A failed exec still leaves a positive pid, so Started holds and Ending later reads "exit
        // 127".
        _exit(127);
    }
}

Program::~Program()
{
    Kill();
}

bool Program::Running()
{
    if (pid <= 0 || ended)
        return false;
    // The child is reaped only once; ended stops later calls waiting on a reaped pid.
    if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return !ended;
}

bool Program::WaitExit(int milliseconds)
{
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    while (Running() && wxGetLocalTimeMillis() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    return !Running();
}

std::string Program::Ending() const
{
    if (!ended)
        return "still running";
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "unknown";
}

void Program::Kill()
{
    if (!Running())
        return;
    kill(pid, SIGKILL);
    // Reaping here leaves no zombie; Ending then reports "signal 9".
    waitpid(pid, &status, 0);
    ended = true;
}
