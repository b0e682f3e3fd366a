#pragma once
// Runs a program to its end and keeps what it printed (tshark reading a
// capture, a shell on a script), or starts one to run beside the test
// (tcpdump) and stops it. Nothing here opens a socket itself.
#include <sys/types.h>

#include <string>
#include <vector>

namespace kvtest {

struct ProgramRun {
    int exitCode = -1;  // 128 + signal when killed; 127 when it could not start
    std::string out;
    std::string err;
};

// argv[0] is looked up in PATH; env entries ("NAME=value") are added to the
// environment. Killed after timeoutMs.
ProgramRun RunProgram(const std::vector<std::string>& argv, int timeoutMs = 60000,
                      const std::vector<std::string>& env = {});

// A program running beside the test, its standard error read as it comes.
class BackgroundProgram {
public:
    explicit BackgroundProgram(std::vector<std::string> argv);
    ~BackgroundProgram();  // stops it (SIGKILL when still running)
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool Start();
    // True once its standard error holds text (or timeoutMs passed without it).
    bool WaitForError(const std::string& text, int timeoutMs);
    // Sends sig and waits for the end (SIGKILL after 5 s): its exit status,
    // 128 + signal when killed.
    int Stop(int sig);
    const std::string& err() const { return m_err; }

private:
    void ReadError(int timeoutMs);

    std::vector<std::string> m_argv;
    pid_t m_pid = -1;
    int m_errFd = -1;
    std::string m_err;
};

}  // namespace kvtest
