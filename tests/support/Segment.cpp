/*
 * Forks a child that enters the network namespace named by an environment variable, runs a
 * function there and exits with its result, while the parent keeps a handle holding the child's
 * pid and the read end of a pipe. The child reports readiness by writing one byte on the pipe's
 * write end, and the parent polls the read end for it. UdpPeer binds a UDP socket with broadcast
 * allowed and receives with the same poll-based timeout that WaitReady uses.
 */
#include "tests/support/Segment.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "tests/support/Process.h"

namespace kvtest {

namespace {
// Set only in the forked child, so in the parent SignalReady does nothing.
int g_readyFd = -1;  // in a child: where SignalReady() writes
}

std::string SegmentNamespace(int segment) {
    const char* path = std::getenv(segment == 2 ? "KV_SEGMENT2_NS" : "KV_SEGMENT_NS");
    return path ? path : "";
}

SegmentProcess RunOnSegment(std::function<int()> fn, int segment) {
    const std::string ns = SegmentNamespace(segment);
    int ready[2];
    // O_CLOEXEC keeps both pipe ends out of any program either process goes on to execute.
    if (ns.empty() || pipe2(ready, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "RunOnSegment: no segment %d (run under scripts/netns-run)\n",
                     segment);
        return SegmentProcess(-1, -1);
    }
    std::fflush(nullptr);  // so the child does not print the parent's buffered output again
    const pid_t pid = fork();
    // setns must come before fn, so that every socket fn opens belongs to the segment.
    if (pid == 0) {
        close(ready[0]);
        g_readyFd = ready[1];
        const int fd = open(ns.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) {
            std::perror("RunOnSegment: setns");
            _exit(125);
        }
        close(fd);
        const int result = fn();
        std::fflush(nullptr);
        // _exit skips the exit handlers of the parent's copied state, so buffered output is
        // flushed by hand first.
        _exit(result);
    }
    // With the parent's write end closed, a child that ends without signalling leaves the read end
    // hung up, and WaitReady returns false at once instead of waiting out the timeout.
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        return SegmentProcess(-1, -1);
    }
    return SegmentProcess(pid, ready[0]);
}

void SignalReady() {
    if (g_readyFd < 0) return;
    const char byte = 1;
    (void)!write(g_readyFd, &byte, 1);
}

SegmentProcess::SegmentProcess(SegmentProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_readyFd(std::exchange(other.m_readyFd, -1)) {}

SegmentProcess::~SegmentProcess() {
    if (m_pid > 0) {
        // Killing before Wait keeps a dropped handle from blocking on a child that never ends and
        // from leaving a zombie.
        kill(m_pid, SIGKILL);
        Wait();
    }
    if (m_readyFd >= 0) close(m_readyFd);
}

bool SegmentProcess::WaitReady(int timeoutMs) {
    if (m_readyFd < 0) return false;
    char byte;
    // Each call consumes one byte, so each SignalReady lets exactly one WaitReady succeed.
    return WaitReadable(m_readyFd, timeoutMs) && read(m_readyFd, &byte, 1) == 1;
}

int SegmentProcess::Wait() {
    if (m_pid <= 0) return -1;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(m_pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // Cleared so that a second Wait returns -1 and the destructor neither kills nor reaps again.
    m_pid = -1;
    return r < 0 ? -1 : ExitCode(status);
}

bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    // r is 0 on timeout; a hangup without data has no POLLIN and counts as not readable.
    return r > 0 && (p.revents & POLLIN);
}

UdpPeer::UdpPeer(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const int on = 1;
    // Needed before sendto may target a broadcast address.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // A failed bind leaves m_fd at -1, so IsBound is false and SendTo and Receive fail.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        std::perror("UdpPeer: bind");
        close(fd);
        return;
    }
    m_fd = fd;
}

UdpPeer::~UdpPeer() {
    if (m_fd >= 0) close(m_fd);
}

bool UdpPeer::SendTo(const std::string& address, uint16_t port, const void* data, size_t len) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    // Only dotted-quad text is accepted; host names are not resolved.
    if (m_fd < 0 || inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return false;
    return sendto(m_fd, data, len, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
           ssize_t(len);
}

std::optional<Datagram> UdpPeer::Receive(int timeoutMs) {
    if (m_fd < 0 || !WaitReadable(m_fd, timeoutMs)) return std::nullopt;
    Datagram d;
    // Large enough for any UDP payload; the resize below trims it to the bytes received.
    d.bytes.resize(65536);
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n = recvfrom(m_fd, d.bytes.data(), d.bytes.size(), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 0) return std::nullopt;
    d.bytes.resize(size_t(n));
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    d.fromAddress = text;
    d.fromPort = ntohs(from.sin_port);
    return d;
}

}  // namespace kvtest
