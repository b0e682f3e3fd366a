#include "sim/UnitServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "wire/Protocol.h"

namespace kvsim {

namespace {

volatile sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int sig) { g_stopSignal = sig; }

// Room for 1,000 units answering several requests at once; the kernel
// doubles what it grants.
constexpr int SEND_BUFFER = 4 << 20;
// Larger datagrams are read cut short; their real length is still logged.
constexpr size_t RECEIVE_KEEP = 2048;

}  // namespace

size_t PendingLimit(size_t units) { return 2 * size_t(kv::SEARCH_TICKS) * (units + 1); }

UnitServer::UnitServer(Responder& responder, EventLog& log, bool unicast)
    : m_responder(responder),
      m_log(log),
      m_unicast(unicast),
      m_pendingLimit(PendingLimit(responder.units().size())) {}

bool UnitServer::Open(std::string& error) {
    // Blocking, so a burst of answers waits for room in the send buffer
    // rather than failing; receives never wait (MSG_DONTWAIT).
    const int err = m_socket.Open(kv::DISCOVERY_PORT, false);
    if (err != 0) {
        error = kvnet::OpenError(kv::DISCOVERY_PORT, err);
        if (err == EADDRINUSE) error += " (another kvunit or program holds it)";
        return false;
    }
    if (!m_socket.AllowBroadcast()) {
        error = std::string("cannot allow broadcasts: ") + std::strerror(errno);
        m_socket.Close();
        return false;
    }
    if (!m_socket.ReportArrivals()) {
        error = std::string("cannot ask for each datagram's destination: ") + std::strerror(errno);
        m_socket.Close();
        return false;
    }
    const int size = SEND_BUFFER;
    if (m_socket.SetOption(SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof size) != 0)
        m_socket.SetOption(SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    return true;
}

int UnitServer::Run() {
    // The stop signals stay blocked except inside ppoll, so one that arrives
    // between two checks of the flag cannot be lost.
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigset_t stops, waiting;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_BLOCK, &stops, &waiting);
    sigdelset(&waiting, SIGINT);
    sigdelset(&waiting, SIGTERM);

    m_log.Ready(kv::DISCOVERY_PORT, m_responder.units().size(), m_unicast, m_pendingLimit);
    while (!g_stopSignal) {
        SendDue();
        timespec timeout{};
        timespec* wait = nullptr;
        if (!m_pending.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
                m_pending.begin()->first - Clock::now());
            const long long ns = left.count() > 0 ? left.count() : 0;
            timeout.tv_sec = time_t(ns / 1000000000);
            timeout.tv_nsec = long(ns % 1000000000);
            wait = &timeout;
        }
        pollfd p{m_socket.Handle(), POLLIN, 0};
        const int r = ppoll(&p, 1, wait, &waiting);
        if (r > 0) ReceiveWaiting();
    }
    m_log.Stopped(g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM", m_dropped);
    return 0;
}

void UnitServer::ReceiveWaiting() {
    uint8_t buf[RECEIVE_KEEP];
    // A bounded batch, so a flood of requests cannot hold back due answers.
    for (int batch = 0; batch < 64; ++batch) {
        kvnet::Arrival arrival;
        const int n = m_socket.ReceiveFrom(buf, sizeof buf, arrival);
        if (n < 0) return;
        const sockaddr_in& from = arrival.from;
        const size_t len = size_t(n);
        const size_t kept = len < sizeof buf ? len : sizeof buf;
        const std::string sender = kvnet::FormatEndpoint(from);
        // Where the datagram was sent, so a test can tell a send to
        // 255.255.255.255 from one to a subnet's broadcast or to one host.
        sockaddr_in dest{};
        dest.sin_family = AF_INET;
        dest.sin_addr = arrival.to;
        dest.sin_port = htons(kv::DISCOVERY_PORT);
        const std::string destination = kvnet::FormatEndpoint(dest);
        // The real length, so a cut datagram is never taken for a command; the
        // responder reads no further than the 70 bytes of the longest one.
        const Handling h = m_responder.Handle(buf, len);
        m_log.Received(sender, destination, buf, kept, len, h.kind);
        if (!h.ignored.empty()) {
            m_log.Ignored(sender, h.kind, len, h.ignored, h.mac);
        } else if (h.applied) {
            if (h.kind == "KVS")
                m_log.AppliedNetwork(*h.applied);
            else
                m_log.AppliedWireless(*h.applied);
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(kv::LOCAL_PORT);
        to.sin_addr.s_addr = m_unicast ? from.sin_addr.s_addr : htonl(INADDR_BROADCAST);
        const auto now = Clock::now();
        for (const Outgoing& o : h.sends) {
            if (m_pending.size() >= m_pendingLimit) {
                Drop(o.kind);
                continue;
            }
            m_pending.emplace(now + std::chrono::milliseconds(o.delayMs),
                              Pending{o.kind, o.bytes, to});
        }
        SendDue();
    }
}

void UnitServer::Drop(const std::string& kind) {
    ++m_dropped;
    const auto now = Clock::now();
    if (m_dropped == 1 || now - m_lastDropNotice >= std::chrono::seconds(1)) {
        m_lastDropNotice = now;
        m_log.Dropped(kind, m_pendingLimit, m_dropped);
    }
}

void UnitServer::SendDue() {
    const auto now = Clock::now();
    while (!m_pending.empty() && m_pending.begin()->first <= now) {
        const Pending p = std::move(m_pending.begin()->second);
        m_pending.erase(m_pending.begin());
        const std::string to = kvnet::FormatEndpoint(p.to);
        const int sent = m_socket.SendTo(p.bytes.data(), int(p.bytes.size()), p.to);
        if (sent >= 0) {
            m_log.Sent(p.kind, to, p.bytes.data(), p.bytes.size());
        } else {
            m_log.SendFailed(p.kind, to, std::strerror(errno));
        }
    }
}

}  // namespace kvsim
