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

    Responder& m_responder;
    EventLog& m_log;
    bool m_unicast;
    kvnet::UdpSocket m_socket;
    // Equal times keep their insertion order, so junk still leads the replies
    // and a foreign acknowledgement still leads the real one.
    std::multimap<Clock::time_point, Pending> m_pending;
};

}  // namespace kvsim
