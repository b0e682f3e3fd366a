#include "tests/support/Kvctl.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kvtest {

namespace {

double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

}  // namespace

KvctlRun RunKvctl(const std::vector<std::string>& args, const std::string& input, int timeoutMs,
                  bool errTerminal) {
    KvctlRun r;
    const char* binary = std::getenv("KVCTL");
    if (!std::getenv("KV_SEGMENT")) {
        r.err = "not inside scripts/netns-run (KV_SEGMENT is not set): kvctl not started";
        return r;
    }
    if (!binary || !*binary) {
        r.err = "KVCTL (the path of kvctl) is not set";
        return r;
    }
    int in[2], out[2], err[2];
    const bool errOpen = errTerminal ? openpty(&err[0], &err[1], nullptr, nullptr, nullptr) == 0
                                     : pipe2(err, O_CLOEXEC) == 0;
    if (errOpen && errTerminal) {
        fcntl(err[0], F_SETFD, FD_CLOEXEC);
        fcntl(err[1], F_SETFD, FD_CLOEXEC);
    }
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || !errOpen) {
        r.err = std::string("pipe: ") + std::strerror(errno);
        return r;
    }
    std::vector<std::string> argv = {binary};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const double start = Now();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0) _exit(126);

        execv(cargv[0], cargv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", cargv[0], std::strerror(errno));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Standard input goes in whole, then closes, as from a pipe or a file.
    signal(SIGPIPE, SIG_IGN);
    size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = write(in[1], input.data() + written, input.size() - written);
        if (n <= 0) break;
        written += size_t(n);
    }
    close(in[1]);
    bool outOpen = true, errReading = true, killed = false;
    while (outOpen || errReading) {
        pollfd p[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errReading ? err[0] : -1, POLLIN, 0}};
        const int left = timeoutMs - int((Now() - start) * 1000);
        if (left <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (poll(p, 2, left) < 0 && errno != EINTR) break;
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(i == 0 ? out[0] : err[0], buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? r.out : r.err).append(buf, size_t(n));
            } else {
                // A terminal's end answers EIO once the program has gone.
                (i == 0 ? outOpen : errReading) = false;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    r.seconds = Now() - start;
    if (killed) r.err += "\n(killed after " + std::to_string(timeoutMs) + " ms)";
    if (errTerminal) {
        // The terminal turns each "\n" into "\r\n".
        std::string plain;
        for (const char c : r.err)
            if (c != '\r') plain += c;
        r.err = plain;
    }
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.exitCode = 128 + WTERMSIG(status);
    return r;
}

}  // namespace kvtest
