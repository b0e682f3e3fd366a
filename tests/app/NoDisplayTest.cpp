// kvwizard without a display it can use. Where none can be reached: one
// sentence naming kvctl on stderr and exit status 1, before Qt would abort
// with its advice to reinstall (status 134). Where one answered but Qt still
// cannot start on it: Qt's own reason, and status 1. The program itself is
// run, in the test's private network, whose abstract sockets and loopback
// are its own: a made-up display there touches no display of this machine.

#include "app/KVWizardApp.h"
#include "platform/Display.h"
#include "tests/support/Segment.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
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
#include <memory>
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

// Runs kvwizard (or another program) with exactly env (plus what the
// sanitizers need) and waits up to waitMs for it to end.
Outcome RunWizard(const std::map<std::string, std::string>& env, int waitMs,
                  const char* program = KVWIZARD_PATH) {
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
    std::string pathText = program;
    char* path = pathText.data();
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

// A display server that is there and hangs up on everyone: the connection
// succeeds, the display still cannot be opened. Only in the test's own
// network (an abstract X socket, the loopback) or in a folder of its own.
class HangingUpServer {
public:
    // The X socket of display number in the abstract namespace.
    static std::unique_ptr<HangingUpServer> X11(int number) {
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        return std::make_unique<HangingUpServer>(
            AF_UNIX, reinterpret_cast<sockaddr*>(&address),
            socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size()));
    }
    // A socket file at path (a Wayland compositor's).
    static std::unique_ptr<HangingUpServer> Unix(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        return std::make_unique<HangingUpServer>(AF_UNIX, reinterpret_cast<sockaddr*>(&address),
                                                 socklen_t(sizeof address));
    }
    // TCP port on 127.0.0.1 (display port - 6000 over TCP).
    static std::unique_ptr<HangingUpServer> Tcp(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return std::make_unique<HangingUpServer>(AF_INET, reinterpret_cast<sockaddr*>(&address),
                                                 socklen_t(sizeof address));
    }

    HangingUpServer(int family, const sockaddr* address, socklen_t length) {
        m_fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_ok = m_fd >= 0 && bind(m_fd, address, length) == 0 && listen(m_fd, 8) == 0;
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
    ~HangingUpServer() {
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

// A socket file whose server has gone: the file is left, a connection is
// refused.
bool MakeStaleSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

// A display number with no socket file of this machine's behind it.
int FreeDisplayNumber() {
    for (int n = 4711; n < 4800; ++n) {
        struct stat st;
        if (stat(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), &st) != 0) return n;
    }
    return 4800;
}

// What the probe answers for an environment, and what the program then
// says: the sentence exactly when no display answered; Qt's reason when one
// did and Qt still gave up (the sentence would send the user to kvctl for
// what is a fault of the display or of Qt).
TEST(NoDisplay, TheSentenceOnlyWhereNoDisplayAnswers) {
    SKIP_OUTSIDE_PRIVATE_NETWORK();
    const int gone = FreeDisplayNumber();
    const int hangsUp = gone + 1;
    const auto x11 = HangingUpServer::X11(hangsUp);
    ASSERT_TRUE(x11->ok());
    const int tcpNumber = 47;  // port 6047 of the loopback, in the private network
    const auto tcp = HangingUpServer::Tcp(6000 + tcpNumber);
    ASSERT_TRUE(tcp->ok());
    char runtimeTemplate[] = "/tmp/kvwizard-runtime-XXXXXX";  // holds a compositor's socket
    char emptyTemplate[] = "/tmp/kvwizard-empty-XXXXXX";      // holds nothing
    ASSERT_NE(mkdtemp(runtimeTemplate), nullptr);
    ASSERT_NE(mkdtemp(emptyTemplate), nullptr);
    const std::string runtime = runtimeTemplate, empty = emptyTemplate;
    const auto wayland = HangingUpServer::Unix(runtime + "/kv-wayland");
    ASSERT_TRUE(wayland->ok());
    ASSERT_TRUE(MakeStaleSocket(runtime + "/kv-stale"));

    enum Says { SENTENCE, QT_REASON };
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        bool reachable;  // what the probe answers
        Says says;
        // QT_REASON: what Qt said on its way to giving up, in this order.
        std::vector<std::string> qtSays = {};
    };
    const std::string goneDisplay = ":" + std::to_string(gone);
    const std::string hangsUpDisplay = ":" + std::to_string(hangsUp);
    const std::string noPlugin = "no Qt platform plugin could be initialized";
    const std::vector<std::string> xcbFailed = {"could not connect to display", noPlugin};
    // The compositor hangs up once Qt has started: Qt ends with its own words.
    const std::vector<std::string> waylandBroke = {"The Wayland connection broke"};
    const Case cases[] = {
        {"DISPLAY unset", {}, false, SENTENCE},
        {":N with no server", {{"DISPLAY", goneDisplay}}, false, SENTENCE},
        {":N.0 with no server", {{"DISPLAY", goneDisplay + ".0"}}, false, SENTENCE},
        {"TCP, nothing listening", {{"DISPLAY", "127.0.0.1" + goneDisplay}}, false, SENTENCE},
        {"X11 asked for, no server",
         {{"DISPLAY", goneDisplay}, {"QT_QPA_PLATFORM", "xcb"}},
         false,
         SENTENCE},
        {"nonsense in DISPLAY", {{"DISPLAY", "no-colon-here"}}, false, SENTENCE},
        {"Wayland asked for, no compositor",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", "kv-none"},
          {"XDG_RUNTIME_DIR", runtime}},
         false,
         SENTENCE},
        {"Wayland session with no compositor, no X server",
         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", goneDisplay}, {"XDG_RUNTIME_DIR", empty}},
         false,
         SENTENCE},
        {"a stale Wayland socket",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", "kv-stale"},
          {"XDG_RUNTIME_DIR", runtime}},
         false,
         SENTENCE},
        {"a stale socket by its path",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", runtime + "/kv-stale"},
          {"XDG_RUNTIME_DIR", empty}},
         false,
         SENTENCE},
        // The compositor is there, but a name is looked up in XDG_RUNTIME_DIR.
        {"XDG_RUNTIME_DIR unset",
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "kv-wayland"}},
         false,
         SENTENCE},

        {"an X server that hangs up", {{"DISPLAY", hangsUpDisplay}}, true, QT_REASON, xcbFailed},
        {"a TCP display that hangs up",
         {{"DISPLAY", "127.0.0.1:" + std::to_string(tcpNumber)}},
         true,
         QT_REASON,
         xcbFailed},
        {"WAYLAND_DISPLAY a name, its compositor hangs up",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", "kv-wayland"},
          {"XDG_RUNTIME_DIR", runtime}},
         true,
         QT_REASON,
         waylandBroke},
        {"WAYLAND_DISPLAY an absolute path, its compositor hangs up",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", runtime + "/kv-wayland"},
          {"XDG_RUNTIME_DIR", empty}},
         true,
         QT_REASON,
         waylandBroke},
        {"a display, and a platform plugin that does not exist",
         {{"DISPLAY", hangsUpDisplay}, {"QT_QPA_PLATFORM", "kv-no-such-plugin"}},
         true,
         QT_REASON,
         {"Could not find the Qt platform plugin \"kv-no-such-plugin\"", noPlugin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::DisplayReachable([&](const char* name) {
                      const auto it = c.env.find(name);
                      return it == c.env.end() ? std::string() : it->second;
                  }),
                  c.reachable);
        const Outcome out = RunWizard(c.env, 20000);
        ASSERT_TRUE(out.exited) << "still running";
        EXPECT_EQ(out.status, 1) << out.err;
        if (c.says == SENTENCE) {
            EXPECT_EQ(out.err, std::string(NO_DISPLAY_MESSAGE) + "\n");
        } else {
            EXPECT_EQ(out.err.find("kvctl"), std::string::npos) << out.err;
            size_t from = 0;
            for (const std::string& said : c.qtSays) {
                const size_t at = out.err.find(said, from);
                EXPECT_NE(at, std::string::npos) << "no \"" << said << "\" in order in\n"
                                                 << out.err;
                if (at != std::string::npos) from = at + said.size();
            }
            EXPECT_TRUE(!out.err.empty() && out.err.back() == '\n') << out.err;
        }
    }
    unlink((runtime + "/kv-stale").c_str());
    unlink((runtime + "/kv-wayland").c_str());
    rmdir(runtime.c_str());
    rmdir(empty.c_str());
}

// An Xvfb of its own, in the private network (its abstract socket only),
// started as a server with no clients yet: it resets itself when its last
// client leaves. Number: the display it took, -1 when it could not start.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd,  "-nolisten", "tcp", "-nolisten",
                                         "unix", "-screen",    "0", "640x480x24"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool spawned =
            posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c;
        while (spawned && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!spawned) m_pid = -1;
        if (!number.empty()) m_number = std::atoi(number.c_str());
    }
    ~Xvfb() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    int number() const { return m_number; }

private:
    pid_t m_pid = -1;
    int m_number = -1;
};

// Under xinit or xvfb-run the wizard is the X server's only client. The
// probe's connection must not be that client's last one before Qt's own:
// the server would reset itself in between and turn Qt away (seen in one
// start in four). Each round a fresh server, and a program that starts as
// the wizard does and ends at once.
TEST(NoDisplay, AsAnXServersOnlyClientItStartsEveryTime) {
    SKIP_OUTSIDE_PRIVATE_NETWORK();
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Xvfb server;
        if (server.number() < 0) GTEST_SKIP() << "no Xvfb here (scripts/install-deps installs it)";
        const Outcome out = RunWizard(
            {{"DISPLAY", ":" + std::to_string(server.number())}, {"QT_QPA_PLATFORM", "xcb"}}, 20000,
            STARTS_ON_DISPLAY_PATH);
        ASSERT_TRUE(out.exited) << "still running";
        ASSERT_EQ(out.status, 0) << out.err;
    }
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
