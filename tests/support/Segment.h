#pragma once
// Helpers for tests that run inside scripts/netns-run: a process on one of
// the segments, and a plain UDP endpoint to play the other side with.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvtest {

// A forked process running on a segment. Wait() reaps it; a handle dropped
// before that kills the process first.
class SegmentProcess {
public:
    SegmentProcess(pid_t pid, int readyFd) : m_pid(pid), m_readyFd(readyFd) {}
    SegmentProcess(SegmentProcess&& other) noexcept;
    SegmentProcess& operator=(SegmentProcess&&) = delete;
    ~SegmentProcess();

    // True once the process has called SignalReady(); false when it ended
    // or timeoutMs passed first.
    bool WaitReady(int timeoutMs = 5000);
    // The function's result; 128 + signal when it was killed, -1 when the
    // process could not be started or was already reaped.
    int Wait();

private:
    pid_t m_pid;
    int m_readyFd;
};

// Runs fn in a child process on segment 1 ($KV_SEGMENT_NS) or 2
// ($KV_SEGMENT2_NS); the child exits with fn's result (125 when it cannot
// enter the segment).
SegmentProcess RunOnSegment(std::function<int()> fn, int segment = 1);

// Called by fn to let WaitReady() return, typically once its sockets are bound.
void SignalReady();

// The segment's namespace file, or empty outside netns-run.
std::string SegmentNamespace(int segment = 1);

struct Datagram {
    std::vector<uint8_t> bytes;
    std::string fromAddress;  // dotted quad
    uint16_t fromPort = 0;
};

// A blocking POSIX UDP socket with broadcasting allowed.
class UdpPeer {
public:
    explicit UdpPeer(uint16_t port = 0);  // 0: any free port
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    bool IsBound() const { return m_fd >= 0; }
    bool SendTo(const std::string& address, uint16_t port, const void* data, size_t len);
    bool SendTo(const std::string& address, uint16_t port, const std::vector<uint8_t>& data) {
        return SendTo(address, port, data.data(), data.size());
    }
    // The next datagram, or nothing when none came within timeoutMs.
    std::optional<Datagram> Receive(int timeoutMs);

private:
    int m_fd = -1;
};

// True when fd has data to read within timeoutMs.
bool WaitReadable(int fd, int timeoutMs);

}  // namespace kvtest
