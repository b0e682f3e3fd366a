// kvwizard where no display can be reached: one sentence naming kvctl on
// stderr and exit status 1, before Qt would abort with its advice to
// reinstall (status 134). The program itself is run, in the test's private
// network, whose abstract sockets are its own: a made-up X server there
// touches no display of this machine.

#include "app/KVWizardApp.h"
#include "tests/support/Segment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// The made-up display is only ever made inside scripts/netns-run.
#define SKIP_OUTSIDE_PRIVATE_NETWORK()                                     \
    do {                                                                   \
        if (kvtest::SegmentNamespace().empty())                            \
            GTEST_SKIP() << "needs scripts/netns-run (a private network)"; \
    } while (0)

struct Outcome {
    bool exited = false;  // false: still running after the wait (then killed)
    int status = -1;      // exit status, or 128 + signal
    std::string err;
};

// Runs kvwizard with exactly env (plus what the sanitizers need) and waits
// up to waitMs for it to end.
Outcome RunWizard(const std::map<std::string, std::string>& env, int waitMs) {
    std::vector<std::string> vars;
    for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
    for (const char* keep : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(keep); v && !env.count(keep))
            vars.push_back(std::string(keep) + "=" + v);
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char path[] = KVWIZARD_PATH;
    char* argv[] = {path, nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    Outcome out;
    if (spawned != 0) {
        close(pipeFds[0]);
        ADD_FAILURE() << "cannot start " << path;
        return out;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    char buffer[4096];
    bool open = true;
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            out.exited = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        if (open && poll(&p, 1, 20) == 1) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n > 0)
                out.err.append(buffer, size_t(n));
            else
                open = false;
        } else if (!open) {
            usleep(20000);
        }
    }
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.err.append(buffer, size_t(n));
    close(pipeFds[0]);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

// An X server that is there and hangs up on everyone: the connection
// succeeds, the display still cannot be opened. In the abstract namespace
// of the test's own network only.
class HangingUpDisplay {
public:
    explicit HangingUpDisplay(int number) {
        m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        m_ok = m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
               listen(m_fd, 8) == 0;
        if (m_ok)
            m_thread = std::thread([this] {
                while (!m_stop) {
                    pollfd p{m_fd, POLLIN, 0};
                    if (poll(&p, 1, 50) == 1)
                        if (const int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
                            client >= 0)
                            close(client);
                }
            });
    }
    ~HangingUpDisplay() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) close(m_fd);
    }
    bool ok() const { return m_ok; }

private:
    int m_fd = -1;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A display number with no socket file of this machine's behind it.
int FreeDisplayNumber() {
    for (int n = 4711; n < 4800; ++n) {
        struct stat st;
        if (stat(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), &st) != 0) return n;
    }
    return 4800;
}

TEST(NoDisplay, OneSentenceAndStatusOne) {
    SKIP_OUTSIDE_PRIVATE_NETWORK();
    const int gone = FreeDisplayNumber();
    const int hangsUp = gone + 1;
    HangingUpDisplay display(hangsUp);
    ASSERT_TRUE(display.ok());
    char runtime[] = "/tmp/kvwizard-runtime-XXXXXX";  // an empty XDG_RUNTIME_DIR
    ASSERT_NE(mkdtemp(runtime), nullptr);

    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
    };
    const std::string goneDisplay = ":" + std::to_string(gone);
    const Case cases[] = {
        {"neither DISPLAY nor WAYLAND_DISPLAY", {}},
        {"DISPLAY of a display that is gone", {{"DISPLAY", goneDisplay}}},
        {"DISPLAY with a screen, gone", {{"DISPLAY", goneDisplay + ".0"}}},
        {"DISPLAY over TCP, nothing listening", {{"DISPLAY", "127.0.0.1" + goneDisplay}}},
        {"X11 asked for, DISPLAY gone", {{"DISPLAY", goneDisplay}, {"QT_QPA_PLATFORM", "xcb"}}},
        {"Wayland asked for, no compositor",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", "kv-none"},
          {"XDG_RUNTIME_DIR", runtime}}},
        {"Wayland session with no compositor, DISPLAY gone",
         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", goneDisplay}, {"XDG_RUNTIME_DIR", runtime}}},
        // The connection works, the display does not: Qt gives up, and the
        // sentence comes instead of its abort.
        {"a display that hangs up", {{"DISPLAY", ":" + std::to_string(hangsUp)}}},
        {"nonsense in DISPLAY", {{"DISPLAY", "no-colon-here"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = RunWizard(c.env, 20000);
        ASSERT_TRUE(out.exited) << "still running";
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.err, std::string(NO_DISPLAY_MESSAGE) + "\n");
    }
    rmdir(runtime);
}

// Where a display needs no connection (here Qt's offscreen platform) the
// wizard starts as usual: nothing is said and it keeps running.
TEST(NoDisplay, AProgramWithADisplayRuns) {
    SKIP_OUTSIDE_PRIVATE_NETWORK();
    const Outcome out = RunWizard({{"QT_QPA_PLATFORM", "offscreen"}}, 1500);
    EXPECT_FALSE(out.exited) << "ended with " << out.status << ": " << out.err;
    EXPECT_EQ(out.err.find("kvctl"), std::string::npos) << out.err;
}

}  // namespace
