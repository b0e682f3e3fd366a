#include "cli/Exchange.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "net/UdpSocket.h"
#include "wire/AckCollector.h"
#include "wire/Commands.h"
#include "wire/Protocol.h"

namespace kvcli {

namespace {

using Clock = std::chrono::steady_clock;

// Datagrams taken at one wake-up before the clock is read again, as a scan
// takes them: a steady flood (from a card --interface did not choose, say)
// must not hold the verdict past the deadline.
constexpr int MAX_DATAGRAMS_PER_WAKE = 256;

}  // namespace

ExchangeReport ExchangeCommand(const uint8_t* datagram, int len, const Mac& mac,
                               const CardChoice& cards, double timeoutSeconds) {
    ExchangeReport r;
    // A socket of its own for each command, as the wizard does: whatever
    // reached the port before the command cannot decide its outcome.
    kvnet::UdpSocket socket;
    if (const int err = OpenLocalPort(socket, r.error); err != 0) {
        r.englishError = PortOpenError(err, PORT_WAIT_SECONDS, Language::ENGLISH);
        return r;
    }
    const int sent = cards.cards.empty()
                         ? socket.SendBroadcast(datagram, len, kv::DISCOVERY_PORT)
                         : socket.SendBroadcast(datagram, len, kv::DISCOVERY_PORT, cards.cards);
    if (sent != len) {
        const int err = errno;
        // Written once, so that the translation tools find it.
        auto why = [&](Language language) {
            return TrFor(language, "cannot send the command: {reason}",
                         {{"reason", ErrorText(err, language)}});
        };
        r.error = why(Language::USER);
        r.englishError = why(Language::ENGLISH);
        return r;
    }
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    r.outcome = ExchangeReport::NOT_ACKNOWLEDGED;
    kv::AckCollector collector(mac.data());
    uint8_t buf[kv::RECEIVE_BUFFER_LEN];
    // Once 31 bytes are in, nothing later can change the verdict: the rest of
    // the wait only keeps the wizard's timing of a failure.
    while (elapsed() < timeoutSeconds) {
        const double left = timeoutSeconds - elapsed();
        if (!collector.Pending()) {
            pollfd none{-1, 0, 0};
            poll(&none, 0, int(left * 1000.0 + 0.999));
            continue;
        }
        pollfd p{socket.Handle(), POLLIN, 0};
        if (poll(&p, 1, int(left * 1000.0 + 0.999)) <= 0) continue;
        for (int taken = 0; taken < MAX_DATAGRAMS_PER_WAKE && collector.Pending(); ++taken) {
            kvnet::Arrival a;
            const int n = socket.ReceiveFrom(buf, sizeof buf, a);
            if (n < 0) break;
            if (cards.chosen) {
                bool ours = false;
                for (const auto& c : cards.cards) ours = ours || c.index == a.card;
                if (!ours) continue;
            }
            // Longer than the wizard stages: lost to it, and so here.
            if (n > kv::RECEIVE_BUFFER_LEN) continue;
            if (collector.Feed(buf, size_t(n)) == kv::AckCollector::ACKNOWLEDGED) {
                r.outcome = ExchangeReport::ACKNOWLEDGED;
                break;
            }
        }
        if (r.outcome == ExchangeReport::ACKNOWLEDGED) break;
    }
    r.first.assign(collector.first(), collector.first() + collector.size());
    r.seconds = elapsed();
    return r;
}

std::string FailureReason(const ExchangeReport& r, double timeoutSeconds, Language language) {
    if (r.outcome == ExchangeReport::NOT_SENT)
        return language == Language::ENGLISH ? r.englishError : r.error;
    const std::string seconds = FormatSeconds(timeoutSeconds);
    if (r.first.empty())
        return TrFor(language, "no acknowledgement within {seconds}", {{"seconds", seconds}});
    if (r.first.size() < size_t(kv::RECORD_LEN))
        return TrFor(language, "no acknowledgement within {seconds} (only {n} bytes came)",
                     {{"seconds", seconds}, {"n", std::to_string(r.first.size())}});
    if (kv::IsReply(r.first.data()))
        return TrFor(language,
                     "no acknowledgement within {seconds}: the first reply came from {mac}, and "
                     "the first reply decides",
                     {{"seconds", seconds},
                      {"mac", kv::FormatMac(r.first.data() + kv::reply::MAC_ADDRESS)}});
    return TrFor(language,
                 "no acknowledgement within {seconds}: the first 31 bytes received were not a "
                 "reply, and they decide",
                 {{"seconds", seconds}});
}

}  // namespace kvcli
