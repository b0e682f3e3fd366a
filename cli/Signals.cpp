/*
 * Catches SIGINT, SIGTERM and SIGHUP through one handler that shares file-scope state with
 * SignalCatcher, so only one catcher may live at a time. The constructor resets that state, opens
 * a non-blocking wake pipe and installs the handler, and the destructor puts the saved handlers
 * back. The handler keeps the first signal. When armed, it writes the prepared texts and ends the
 * process by the signal; otherwise it writes one byte into the pipe so that a poll on its read end
 * wakes.
 */
#include "cli/Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace kvcli {

namespace {

constexpr int CAUGHT[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int NOT_CAUGHT = sizeof CAUGHT / sizeof CAUGHT[0];
constexpr size_t MAX_WORDS = 4;

// What the handler reads; only one catcher lives at a time.
volatile std::sig_atomic_t g_received = 0;
volatile std::sig_atomic_t g_armed = 0;
int g_wake[2] = {-1, -1};
LastWords g_words[MAX_WORDS];
size_t g_wordCount = 0;
struct sigaction g_previous[NOT_CAUGHT];
bool g_installed[NOT_CAUGHT] = {};

// Resumes after a partial write and retries on EINTR; any other failure, or a write of zero bytes,
// silently drops the rest.
void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= size_t(n);
    }
}

// Async-signal-safe: sigaction, sigprocmask, raise and _exit only.
[[noreturn]] void Die(int sig) {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(sig, &plain, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);  // not reached: the default action of all three ends the process
}

void SayLastWords() {
    for (size_t i = 0; i < g_wordCount; ++i)
        WriteAll(g_words[i].fd, g_words[i].data, g_words[i].size);
}

extern "C" void OnSignal(int sig) {
    const int saved = errno;
    // Only the first signal is kept: a SIGTERM after a SIGINT leaves Received() at SIGINT.
    if (g_received == 0) g_received = sig;
    if (g_armed) {
        SayLastWords();
        Die(sig);
    }
    const char byte = char(sig);
    if (write(g_wake[1], &byte, 1) < 0) {
        // Full: it is readable already.
    }
    errno = saved;
}

}  // namespace

SignalCatcher::SignalCatcher() {
    g_received = 0;
    g_armed = 0;
    g_wordCount = 0;
    // On failure both ends are -1: the handler's write then fails and is ignored, and poll() skips
    // a negative descriptor.
    if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    struct sigaction catcher {};
    catcher.sa_handler = OnSignal;
    sigemptyset(&catcher.sa_mask);
    // All three are blocked while the handler runs, so a second signal cannot cut into texts being
    // written.
    for (const int sig : CAUGHT) sigaddset(&catcher.sa_mask, sig);
    catcher.sa_flags = 0;  // no SA_RESTART: a blocking read returns EINTR
    for (int i = 0; i < NOT_CAUGHT; ++i) {
        g_installed[i] = false;
        if (sigaction(CAUGHT[i], nullptr, &g_previous[i]) != 0) continue;
        if (g_previous[i].sa_handler == SIG_IGN) continue;
        g_installed[i] = sigaction(CAUGHT[i], &catcher, nullptr) == 0;
    }
}

SignalCatcher::~SignalCatcher() {
    Disarm();
    for (int i = 0; i < NOT_CAUGHT; ++i)
        if (g_installed[i]) sigaction(CAUGHT[i], &g_previous[i], nullptr);
    for (int& fd : g_wake) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

int SignalCatcher::Received() const { return g_received; }

int SignalCatcher::WakeHandle() const { return g_wake[0]; }

void SignalCatcher::Arm(std::initializer_list<LastWords> words) {
    // Cleared first, so a handler that runs while the words are copied takes the pipe path instead
    // of writing a half-filled list; the fences keep the compiler from moving these stores across
    // one another.
    g_armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_wordCount = 0;
    for (const LastWords& w : words)
        if (g_wordCount < MAX_WORDS) g_words[g_wordCount++] = w;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_armed = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    // Caught before the handler could know the words: say them here.
    if (const int sig = g_received) {
        // Disarmed before writing, so a signal arriving now only wakes the pipe and the texts are
        // not written twice.
        g_armed = 0;
        SayLastWords();
        EndBySignal(sig);
    }
}

void SignalCatcher::Disarm() {
    g_armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void EndBySignal(int sig) {
    std::fflush(nullptr);
    Die(sig);
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace kvcli
