// kvctl's signal catcher without a network: what a loop and a wait see, and
// what an armed handler leaves behind when the process ends by the signal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "cli/Signals.h"

namespace {

using kvcli::SignalCatcher;

bool Readable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) == 1;
}

std::string ReadAll(int fd) {
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    return text;
}

extern "C" void Marker(int) {}

TEST(Signals, ALoopSeesTheSignalAndAWaitWakes) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(kvcli::SignalName(sig));
        struct sigaction mine {
        }, seen{};
        mine.sa_handler = Marker;
        sigaction(sig, &mine, nullptr);
        {
            SignalCatcher catcher;
            EXPECT_EQ(catcher.Received(), 0);
            EXPECT_FALSE(Readable(catcher.WakeHandle(), 0));
            raise(sig);
            EXPECT_EQ(catcher.Received(), sig);
            EXPECT_TRUE(Readable(catcher.WakeHandle(), 0)) << "a poll begun after it still wakes";
            raise(SIGINT);
            EXPECT_EQ(catcher.Received(), sig) << "the first one counts";
        }
        // The handler that was there before comes back.
        sigaction(sig, nullptr, &seen);
        EXPECT_EQ(seen.sa_handler, &Marker);
        signal(sig, SIG_DFL);
    }
}

// A blocking read is not restarted: it returns, so the caller can act.
TEST(Signals, ABlockingReadReturnsEintr) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    SignalCatcher catcher;
    const pthread_t reader = pthread_self();
    std::atomic<bool> returned{false};
    // Again and again, in case one comes before the read has begun.
    std::thread sender([&] {
        for (int tries = 0; !returned; ++tries) {
            usleep(50 * 1000);
            pthread_kill(reader, SIGTERM);
            // A read that is restarted never returns: end it, and fail.
            if (tries == 40 && write(p[1], "x", 1) != 1) break;
        }
    });
    char c;
    const ssize_t n = read(p[0], &c, 1);
    const int error = errno;
    returned = true;
    sender.join();
    EXPECT_EQ(n, -1);
    EXPECT_EQ(error, EINTR);
    EXPECT_EQ(catcher.Received(), SIGTERM);
    close(p[0]);
    close(p[1]);
}

// nohup ignores SIGHUP for the program it starts; the catcher keeps that.
TEST(Signals, ASignalIgnoredOnEntryStaysIgnored) {
    signal(SIGHUP, SIG_IGN);
    {
        SignalCatcher catcher;
        raise(SIGHUP);
        EXPECT_EQ(catcher.Received(), 0);
    }
    struct sigaction seen {};
    sigaction(SIGHUP, nullptr, &seen);
    EXPECT_EQ(seen.sa_handler, SIG_IGN);
    signal(SIGHUP, SIG_DFL);
}

// In a child: what it wrote to a pipe, and the signal it ended by (0 when it
// exited).
struct Ending {
    std::string written;
    int signal = 0;
};

template <typename Body>
Ending InChild(int sendSignal, Body body) {
    int out[2], ready[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        close(ready[0]);
        body(out[1], ready[1]);
        _exit(0);
    }
    close(out[1]);
    close(ready[1]);
    char c;
    if (sendSignal) {
        EXPECT_EQ(read(ready[0], &c, 1), 1) << "the child never got ready";
        kill(pid, sendSignal);
    }
    Ending e;
    e.written = ReadAll(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
    close(out[0]);
    close(ready[0]);
    return e;
}

// Armed around a wait that nothing wakes, the handler writes what it was
// given and the process ends by the signal, as a shell sees it.
TEST(Signals, AnArmedHandlerSaysItsLastWordsAndEnds) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(kvcli::SignalName(sig));
        const Ending e = InChild(sig, [](int out, int ready) {
            SignalCatcher catcher;
            static const char row[] = "3,00:0A:3B:00:00:03,interrupted\n", note[] = "bye\n";
            catcher.Arm({{out, row, sizeof row - 1}, {out, note, sizeof note - 1}});
            if (write(ready, "r", 1) != 1) _exit(3);
            for (;;) pause();
        });
        EXPECT_EQ(e.written, "3,00:0A:3B:00:00:03,interrupted\nbye\n");
        EXPECT_EQ(e.signal, sig);
    }
    // Disarmed, the signal is only noted.
    const Ending quiet = InChild(SIGTERM, [](int out, int ready) {
        SignalCatcher catcher;
        static const char row[] = "never\n";
        catcher.Arm({{out, row, sizeof row - 1}});
        catcher.Disarm();
        if (write(ready, "r", 1) != 1) _exit(3);
        // pause() could miss a signal caught just before it; the wake-up cannot.
        // (The signal may end the first poll early, with EINTR.)
        bool woken = false;
        for (int tries = 0; tries < 3 && !woken; ++tries)
            woken = Readable(catcher.WakeHandle(), 10000);
        if (!woken) _exit(5);
        if (catcher.Received() != SIGTERM) _exit(4);
        if (write(out, "noted\n", 6) != 6) _exit(3);
    });
    EXPECT_EQ(quiet.written, "noted\n");
    EXPECT_EQ(quiet.signal, 0);
}

// A signal that came before Arm() is not lost: the words are said at once.
// EndBySignal flushes what stdio holds first.
TEST(Signals, ASignalBeforeArmingAndEndBySignal) {
    const Ending early = InChild(0, [](int out, int) {
        SignalCatcher catcher;
        raise(SIGINT);
        static const char row[] = "said\n";
        catcher.Arm({{out, row, sizeof row - 1}});
        _exit(0);
    });
    EXPECT_EQ(early.written, "said\n");
    EXPECT_EQ(early.signal, SIGINT);

    const Ending flushed = InChild(0, [](int out, int) {
        FILE* f = fdopen(out, "w");
        std::fputs("buffered\n", f);
        kvcli::EndBySignal(SIGHUP);
    });
    EXPECT_EQ(flushed.written, "buffered\n");
    EXPECT_EQ(flushed.signal, SIGHUP);
}

}  // namespace
