#pragma once
// The socket side of kvunit: UDP port 3000, the answers leaving on time,
// and a clean stop on SIGINT or SIGTERM.
#include <netinet/in.h>

#include <chrono>
#include <map>
#include <string>

#include "net/UdpSocket.h"
#include "sim/EventLog.h"
#include "sim/Responder.h"

namespace kvsim {

// Most answers (replies and acknowledgements) held back by --reply-delay or
// --ack-delay at once, for units units: every answer of two whole searches,
// junk included, so a real search never reaches it while a flood of
// requests cannot grow the queue without end.
size_t PendingLimit(size_t units);

class UnitServer {
public:
    UnitServer(Responder& responder, EventLog& log, bool unicast);
    UnitServer(const UnitServer&) = delete;
    UnitServer& operator=(const UnitServer&) = delete;

    // Binds UDP port 3000 on all addresses. False with a one-line reason.
    bool Open(std::string& error);
    // Answers until SIGINT or SIGTERM; returns 0 then.
    int Run();

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        std::string kind;
        std::vector<uint8_t> bytes;
        sockaddr_in to;
    };

    void ReceiveWaiting();
    void SendDue();
    // An answer that found the queue full: counted, and told at most once
    // a second so the log cannot flood either.
    void Drop(const std::string& kind);

    Responder& m_responder;
    EventLog& m_log;
    bool m_unicast;
    kvnet::UdpSocket m_socket;
    // Equal times keep their insertion order, so junk still leads the replies
    // and a foreign acknowledgement still leads the real one.
    std::multimap<Clock::time_point, Pending> m_pending;
    size_t m_pendingLimit;
    unsigned long long m_dropped = 0;
    Clock::time_point m_lastDropNotice;
};

}  // namespace kvsim
