/*
 * Runs another program with its standard input from /dev/null and its output captured through
 * pipes. RunProgram runs it to its end under a deadline, while BackgroundProgram leaves it running
 * as a test reads its standard error for expected text. Both fork and exec through Exec, and both
 * turn the wait status into a shell-style exit code.
 */
#include "tests/support/Program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tests/support/Process.h"

namespace kvtest {

namespace {

// In the child: standard input from /dev/null, out and err to the pipes,
// the extra environment, then the program.
[[noreturn]] void Exec(std::vector<std::string> argv, std::vector<std::string> env, int out,
                       int err) {
    // The pipes were made with O_CLOEXEC, so the dup2 copies on 0, 1 and 2 survive exec while the
    // originals close; an out of -1 keeps the parent's standard output. putenv keeps pointers into
    // env, which lives in this frame until exec.
    const int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, 0) < 0 || (out >= 0 && dup2(out, 1) < 0) || dup2(err, 2) < 0)
        _exit(126);
    for (std::string& e : env) putenv(e.data());
    auto args = CStrings(argv);
    execvp(args[0], args.data());
    std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
    _exit(127);
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv, int timeoutMs,
                      const std::vector<std::string>& env) {
    ProgramRun r;
    int out[2], err[2];
    // An empty argv or a failed pipe gives exitCode -1 with a message in err.
    if (argv.empty() || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) {
        r.err = "cannot start the program";
        return r;
    }
    const double start = MonotonicNow();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) Exec(argv, env, out[1], err[1]);
    // The parent closes the write ends so that a read returns 0 once the child, and anything it
    // started, has closed theirs.
    close(out[1]);
    close(err[1]);
    bool open[2] = {true, true};
    bool killed = false;
    // Reads both pipes until each reports end of file, and a closed one gets fd -1, which poll
    // ignores. The time left is worked out again on each pass, and when it reaches zero the child
    // is killed.
    while (open[0] || open[1]) {
        pollfd p[2] = {{open[0] ? out[0] : -1, POLLIN, 0}, {open[1] ? err[0] : -1, POLLIN, 0}};
        const int left = timeoutMs - int((MonotonicNow() - start) * 1000);
        if (left <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (poll(p, 2, left) < 0 && errno != EINTR) break;
        char buf[65536];
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(i == 0 ? out[0] : err[0], buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? r.out : r.err).append(buf, size_t(n));
            } else {
                open[i] = false;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    // Blocks until the child is reaped, also after a kill.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    r.exitCode = ExitCode(status);
    if (killed) r.err += "\n(killed after " + std::to_string(timeoutMs) + " ms)";
    return r;
}

BackgroundProgram::BackgroundProgram(std::vector<std::string> argv) : m_argv(std::move(argv)) {}

BackgroundProgram::~BackgroundProgram() {
    if (m_pid > 0) Stop(SIGKILL);
}

bool BackgroundProgram::Start() {
    int err[2];
    // Only standard error gets a pipe.
    if (m_argv.empty() || pipe2(err, O_CLOEXEC)) return false;
    std::fflush(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        // Its standard output is the test's: only its messages are read.
        Exec(m_argv, {}, -1, err[1]);
    }
    close(err[1]);
    m_errFd = err[0];
    return m_pid > 0;
}

void BackgroundProgram::ReadError(int timeoutMs) {
    if (m_errFd < 0) return;
    pollfd p{m_errFd, POLLIN, 0};
    // Does one read per call; a read of 0 or an error closes the pipe, so later calls return at
    // once.
    if (poll(&p, 1, timeoutMs) <= 0) return;
    char buf[4096];
    const ssize_t n = read(m_errFd, buf, sizeof buf);
    if (n > 0) {
        m_err.append(buf, size_t(n));
    } else {
        close(m_errFd);
        m_errFd = -1;
    }
}

// Gives false once the deadline passes, or once the pipe has closed without the text appearing.
bool BackgroundProgram::WaitForError(const std::string& text, int timeoutMs) {
    const double end = MonotonicNow() + timeoutMs / 1000.0;
    while (m_err.find(text) == std::string::npos) {
        const int left = int((end - MonotonicNow()) * 1000);
        if (left <= 0 || m_errFd < 0) return false;
        ReadError(left);
    }
    return true;
}

// Keeps draining standard error while waiting, so a child writing to a full pipe can still run to
// its end, and after 5 s it gets SIGKILL. Whatever is left in the pipe is read to end of file
// before the status is returned.
int BackgroundProgram::Stop(int sig) {
    if (m_pid <= 0) return -1;
    kill(m_pid, sig);
    int status = 0;
    const double end = MonotonicNow() + 5;
    for (;;) {
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid || (done < 0 && errno != EINTR)) break;
        if (MonotonicNow() > end) {
            kill(m_pid, SIGKILL);
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
            break;
        }
        if (m_errFd >= 0) {
            ReadError(20);
        } else {
            usleep(20000);
        }
    }
    while (m_errFd >= 0) ReadError(100);
    m_pid = -1;
    return ExitCode(status);
}

}  // namespace kvtest
