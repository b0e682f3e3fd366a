/*
 * Runs kvctl as a child process and collects what it prints into m_run. Its standard streams are
 * pipes, or a pseudo-terminal on request. The constructor forks and feeds standard input. Pump and
 * the two waits read output piece by piece, and Type sends keys through the terminal. Finish
 * drains the output, reaps the child and records the exit status, while RunKvctl does it all in
 * one call.
 */
#include "tests/support/Kvctl.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/Process.h"

namespace kvtest {

KvctlProcess::KvctlProcess(const std::vector<std::string>& args, const std::string& input,
                           Terminal terminal)
    : m_terminal(terminal) {
    // The timeout in Finish is measured from here, the launch.
    m_start = MonotonicNow();
    const char* binary = std::getenv("KVCTL");
    // On these early returns no child exists, and the reason is left in m_run.err.
    if (!std::getenv("KV_SEGMENT")) {
        m_run.err = "not inside scripts/netns-run (KV_SEGMENT is not set): kvctl not started";
        return;
    }
    if (!binary || !*binary) {
        m_run.err = "KVCTL (the path of kvctl) is not set";
        return;
    }
    int in[2] = {-1, -1}, out[2], err[2];
    // With a terminal, err[0] is the master end kept by the test and err[1] the end given to
    // kvctl. openpty does not set close-on-exec, hence the fcntl calls.
    const bool errOpen = terminal != NONE
                             ? openpty(&err[0], &err[1], nullptr, nullptr, nullptr) == 0
                             : pipe2(err, O_CLOEXEC) == 0;
    if (errOpen && terminal != NONE) {
        fcntl(err[0], F_SETFD, FD_CLOEXEC);
        fcntl(err[1], F_SETFD, FD_CLOEXEC);
    }
    // With IN_AND_ERR no stdin pipe is made, because the terminal serves as stdin too.
    if ((terminal != IN_AND_ERR && pipe2(in, O_CLOEXEC)) || pipe2(out, O_CLOEXEC) || !errOpen) {
        m_run.err = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    std::vector<std::string> argv = {binary};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::vector<char*> cargv = CStrings(argv);

    // Flushes stdio buffers so the child does not write the test's pending output a second time.
    std::fflush(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        if (terminal == IN_AND_ERR) {
            // Its own session, with the terminal as its controlling one.
            if (setsid() < 0 || ioctl(err[1], TIOCSCTTY, 0) < 0) _exit(126);
            in[0] = err[1];
        }
        // dup2 clears close-on-exec on 0, 1 and 2, so only these survive execv. Exit 126 marks a
        // set-up failure and 127 a failed exec.
        if (dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0) _exit(126);
        // As a shell leaves it, whatever the test ignores: a write to a pipe
        // whose reader has gone then ends kvctl unless it takes care.
        signal(SIGPIPE, SIG_DFL);
        execv(cargv[0], cargv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", cargv[0], std::strerror(errno));
        _exit(127);
    }
    // The parent drops its copy of the write end, so stdout reaches EOF when kvctl exits.
    close(out[1]);
    if (terminal == IN_AND_ERR) {
        // The test keeps kvctl's end of the terminal open, which lets TerminalEchoes read its
        // mode.
        m_terminalHandle = err[1];
    } else {
        close(err[1]);
        close(in[0]);
        // Standard input goes in whole, then closes, as from a pipe or a file.
        signal(SIGPIPE, SIG_IGN);
        size_t written = 0;
        while (written < input.size()) {
            const ssize_t n = write(in[1], input.data() + written, input.size() - written);
            if (n <= 0) break;
            written += size_t(n);
        }
        close(in[1]);
    }
    m_out = out[0];
    m_err = err[0];
    m_outOpen = m_errOpen = true;
}

KvctlProcess::~KvctlProcess() {
    // Finish sets m_pid to -1, so only an unfinished child is killed and reaped here.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {}
    }
    for (const int fd : {m_out, m_err, m_terminalHandle})
        if (fd >= 0) close(fd);
}

bool KvctlProcess::Signal(int sig) { return m_pid > 0 && kill(m_pid, sig) == 0; }

bool KvctlProcess::Type(const std::string& keys) {
    // Bytes written to the master end are what kvctl reads as typed input.
    return m_terminal == IN_AND_ERR && m_err >= 0 &&
           write(m_err, keys.data(), keys.size()) == ssize_t(keys.size());
}

void KvctlProcess::Pump(int timeoutMs) {
    if (!m_outOpen && !m_errOpen) return;
    pollfd p[2] = {{m_outOpen ? m_out : -1, POLLIN, 0}, {m_errOpen ? m_err : -1, POLLIN, 0}};
    if (poll(p, 2, timeoutMs) <= 0) return;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
        // POLLHUP and POLLERR also lead to a read, whose 0 or error marks the stream closed.
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = read(i == 0 ? m_out : m_err, buf, sizeof buf);
        if (n > 0) {
            (i == 0 ? m_run.out : m_run.err).append(buf, size_t(n));
        } else if (!(n < 0 && errno == EINTR)) {
            // A terminal's end answers EIO once the program has gone.
            (i == 0 ? m_outOpen : m_errOpen) = false;
        }
    }
}

bool KvctlProcess::WaitForOut(const std::string& text, int timeoutMs, size_t times) {
    const double until = MonotonicNow() + timeoutMs / 1000.0;
    // Counts occurrences that do not overlap, so "aa" in "aaaa" counts 2.
    auto seen = [&] {
        size_t n = 0;
        for (size_t at = m_run.out.find(text); at != std::string::npos;
             at = m_run.out.find(text, at + text.size()))
            ++n;
        return n;
    };
    while (seen() < times) {
        const int left = int((until - MonotonicNow()) * 1000);
        // Gives up on timeout, or once both streams are closed and no more text can arrive.
        if (left <= 0 || (!m_outOpen && !m_errOpen)) return false;
        Pump(left);
    }
    return true;
}

void KvctlProcess::CloseOut() {
    if (m_out >= 0) close(m_out);
    m_out = -1;
    m_outOpen = false;
}

bool KvctlProcess::WaitForErr(const std::string& text, int timeoutMs) {
    const double until = MonotonicNow() + timeoutMs / 1000.0;
    while (m_run.err.find(text) == std::string::npos) {
        const int left = int((until - MonotonicNow()) * 1000);
        if (left <= 0 || (!m_outOpen && !m_errOpen)) return false;
        Pump(left);
    }
    return true;
}

KvctlRun KvctlProcess::Finish(int timeoutMs) {
    if (m_pid <= 0) return m_run;
    bool killed = false;
    // With IN_AND_ERR the test holds the terminal open too, so its end never
    // reads EOF: the program's end is seen by waitpid instead.
    int status = 0;
    bool reaped = false;
    // Reads until both streams close; past the timeout, measured from launch, the child is killed.
    while (m_outOpen || m_errOpen) {
        const int left = timeoutMs - int((MonotonicNow() - m_start) * 1000);
        if (left <= 0) {
            kill(m_pid, SIGKILL);
            killed = true;
            break;
        }
        // With IN_AND_ERR, reads in slices of at most 20 ms so that the exit can be polled with
        // WNOHANG once stdout has closed.
        Pump(m_terminal == IN_AND_ERR ? std::min(left, 20) : left);
        if (m_terminal == IN_AND_ERR && !m_outOpen && waitpid(m_pid, &status, WNOHANG) == m_pid) {
            reaped = true;
            Pump(0);
            break;
        }
    }
    if (!reaped)
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    // After this, a second Finish returns the stored result and the destructor kills nothing.
    m_pid = -1;
    m_run.seconds = MonotonicNow() - m_start;
    if (killed) m_run.err += "\n(killed after " + std::to_string(timeoutMs) + " ms)";
    if (m_terminal != NONE) {
        // The terminal turns each "\n" into "\r\n".
        std::string plain;
        for (const char c : m_run.err)
            if (c != '\r') plain += c;
        m_run.err = plain;
    }
    m_run.exitCode = ExitCode(status);
    return m_run;
}

bool KvctlProcess::TerminalEchoes() const {
    termios t{};
    return m_terminalHandle >= 0 && tcgetattr(m_terminalHandle, &t) == 0 && (t.c_lflag & ECHO);
}

KvctlRun RunKvctl(const std::vector<std::string>& args, const std::string& input, int timeoutMs,
                  bool errTerminal) {
    // Standard error is a terminal only when asked; standard input is always the given text
    // through a pipe.
    KvctlProcess p(args, input, errTerminal ? KvctlProcess::ERR : KvctlProcess::NONE);
    return p.Finish(timeoutMs);
}

}  // namespace kvtest
