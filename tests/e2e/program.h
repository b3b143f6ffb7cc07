#pragma once

#include <string>

// The game run as a child process in the environment of this one. A
// program still running when this object goes is killed.
class Program {
public:
    explicit Program(const std::string& path);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return pid > 0; }
    // Whether it still runs; collects its exit once it has gone.
    bool Running();
    // Waits up to this long for it to end; true when it has.
    bool WaitExit(int milliseconds);
    // How it ended, as a text ("exit 0", "signal 6"), once it has.
    std::string Ending() const;
    int ExitCode() const { return exitCode; }
    void Kill();

private:
    int pid = -1;
    int status = 0;
    bool ended = false;
    int exitCode = -1;
};
