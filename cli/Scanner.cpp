#include "cli/Scanner.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "cli/Status.h"
#include "cli/Translate.h"
#include "net/UdpSocket.h"
#include "wire/Protocol.h"

namespace kvcli {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double REQUEST_INTERVAL = kv::SEARCH_TICK_MS / 1000.0;
// Once every wanted unit has answered: how long the port must stay silent,
// and the most that is waited for it.
constexpr double QUIET = 0.1;
constexpr double QUIET_LIMIT = 1.0;
// After each request the answers are read without sleeping until they stop
// for BURST_QUIET (at most BURST_LIMIT): a reader woken only once the first
// answer is in can come too late, on a busy computer, for a burst of a
// thousand answers that a capped receive buffer holds only half of.
constexpr double BURST_QUIET = 0.01;
constexpr double BURST_LIMIT = 0.15;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// How often a busy port is tried again: a round of a watch ends within a
// few tries, and a bind costs next to nothing.
constexpr int PORT_RETRY_MS = 25;

enum class Wake { READABLE, TIMEOUT, STOP };

// Waits until the socket is readable, seconds have passed, or one of the
// request's stop handles is ready. A signal only ends the wait early.
Wake WaitReadable(int fd, double seconds, const ScanRequest& request) {
    pollfd p[3] = {{fd, POLLIN, 0},
                   {request.stopReadable, POLLIN, 0},
                   // No events asked: poll reports an error or a hang-up regardless.
                   {request.stopHangUp, 0, 0}};
    const int ms = seconds <= 0 ? 0 : int(seconds * 1000.0 + 0.999);
    const int r = poll(p, 3, ms);
    if (r <= 0) return Wake::TIMEOUT;
    if (p[1].revents || p[2].revents) return Wake::STOP;
    return Wake::READABLE;
}

bool Chosen(const CardChoice& choice, unsigned index) {
    for (const auto& c : choice.cards)
        if (c.index == index) return true;
    return false;
}

}  // namespace

std::string MacText(const Mac& mac) { return kv::FormatMac(mac.data()); }

bool ScanReport::Found(const Mac& mac) const {
    for (const FoundUnit& u : units)
        if (std::memcmp(u.record.macAddress(), mac.data(), 6) == 0) return true;
    return false;
}

bool ChooseCards(const std::vector<std::string>& names, CardChoice& out, std::string& error,
                 bool& unknown) {
    unknown = false;
    CardChoice choice;
    if (names.empty()) {
        choice.cards = kvnet::BroadcastCards();
        out = std::move(choice);
        return true;
    }
    const auto all = kvnet::ListCards();
    for (const std::string& name : names) {
        const auto it = std::find_if(all.begin(), all.end(),
                                     [&](const kvnet::Card& c) { return c.name == name; });
        if (it == all.end()) {
            error = Tr("--interface {card}: no network card of that name has an IPv4 address",
                       {{"card", name}});
            unknown = true;
            return false;
        }
        if (!it->up || !it->broadcast || it->loopback) {
            const Fill card = {{"card", name}};
            error = !it->up ? Tr("--interface {card}: the card is down", card)
                    : it->loopback
                        ? Tr("--interface {card}: the card is the loopback", card)
                        : Tr("--interface {card}: the card is unable to broadcast", card);
            return false;
        }
        if (!Chosen(choice, it->index)) choice.cards.push_back(*it);
    }
    choice.chosen = true;
    out = std::move(choice);
    return true;
}

int OpenLocalPort(kvnet::UdpSocket& socket, std::string& error, int receiveBuffer, bool forceBuffer,
                  double waitSeconds) {
    const auto start = Clock::now();
    int err;
    while ((err = socket.Open(kv::LOCAL_PORT)) == EADDRINUSE && Since(start) < waitSeconds) {
        const timespec pause{0, PORT_RETRY_MS * 1000000L};
        nanosleep(&pause, nullptr);
    }
    if (err != 0) {
        error = PortOpenError(err, waitSeconds);
        return err;
    }
    socket.AllowBroadcast();
    socket.ReportArrivals();
    socket.SetReceiveBuffer(receiveBuffer, forceBuffer);
    return 0;
}

std::string PortOpenError(int err, double waitSeconds, Language language) {
    const Fill values = {{"port", std::to_string(kv::LOCAL_PORT)},
                         {"reason", ErrorText(err, language)},
                         {"seconds", FormatSeconds(waitSeconds)}};
    if (err != EADDRINUSE)
        return TrFor(language, "cannot listen on UDP port {port}: {reason}", values);
    if (waitSeconds > 0)
        return TrFor(language,
                     "cannot listen on UDP port {port}: {reason}, still after {seconds} (the "
                     "wizard or another kvctl may be running)",
                     values);
    return TrFor(language,
                 "cannot listen on UDP port {port}: {reason} (the wizard or another kvctl may be "
                 "running)",
                 values);
}

int Scan(const ScanRequest& request, ScanReport& report, std::string& error) {
    report = ScanReport{};
    kvnet::UdpSocket socket;
    const int err =
        OpenLocalPort(socket, error, request.receiveBuffer, request.forceBuffer, request.portWait);
    if (err != 0) {
        report.openError = err;
        return status::NETWORK;
    }
    report.receiveBuffer = socket.ReceiveBuffer();

    const auto start = Clock::now();
    double nextRequest = 0;
    double quietSince = -1;  // when every wanted unit had answered
    double lastArrival = 0;
    std::set<Mac> found;
    std::map<unsigned, std::string> cardNames;
    size_t wantedFound = 0;
    const std::set<Mac> wanted(request.wanted.begin(), request.wanted.end());
    // Room for a batch of datagrams, each slot longer than any reply, so a
    // longer datagram still shows its length.
    constexpr int SLOT = 2048, BATCH = 64;
    std::vector<uint8_t> slots(size_t(SLOT) * BATCH);
    int lengths[BATCH];
    kvnet::Arrival arrivals[BATCH];

    // Takes what is waiting, a bounded number of batches at a time so that a
    // flood cannot hold back the next request.
    auto drain = [&] {
        for (int round = 0; round < 4; ++round) {
            const int n = socket.ReceiveBatch(slots.data(), SLOT, BATCH, lengths, arrivals);
            if (n == 0) return;
            lastArrival = Since(start);
            for (int i = 0; i < n; ++i) {
                const uint8_t* buf = slots.data() + size_t(i) * SLOT;
                const kvnet::Arrival& a = arrivals[i];
                report.dropped = std::max(report.dropped, a.dropped);
                if (request.cards.chosen && !Chosen(request.cards, a.card)) {
                    ++report.otherCard;
                } else if (lengths[i] != kv::RECORD_LEN) {
                    ++report.wrongLength;
                } else if (!kv::IsReply(buf)) {
                    ++report.notReply;
                } else {
                    const kv::DeviceRecord record = kv::DeviceRecord::FromBytes(buf);
                    Mac mac;
                    std::memcpy(mac.data(), record.macAddress(), 6);
                    if (!found.insert(mac).second) {
                        ++report.repeats;
                        continue;
                    }
                    // Named once per card: the lookup costs system calls, and
                    // a burst of a thousand new units must be read fast.
                    auto name = cardNames.find(a.card);
                    if (name == cardNames.end())
                        name = cardNames.emplace(a.card, kvnet::CardName(a.card)).first;
                    report.units.push_back({record, name->second});
                    report.lastNewUnit = lastArrival;
                    wantedFound += wanted.count(mac);
                }
            }
            if (n < BATCH) return;
        }
    };

    double burstSince = -1;  // the last request's time, while its burst is read
    for (;;) {
        const double now = Since(start);
        if (burstSince >= 0) {
            if (now - std::max(lastArrival, burstSince) >= BURST_QUIET ||
                now - burstSince >= BURST_LIMIT || quietSince >= 0) {
                burstSince = -1;
            } else {
                drain();
                if (!wanted.empty() && wantedFound == wanted.size()) quietSince = Since(start);
                continue;
            }
        }
        if (quietSince >= 0) {
            if (now - lastArrival >= QUIET || now - quietSince >= QUIET_LIMIT) break;
        } else if (now >= request.seconds) {
            drain();
            break;
        } else if (now >= nextRequest) {
            // Without a card that can broadcast, the routing table decides.
            const int sent = request.cards.cards.empty()
                                 ? socket.SendBroadcast(kv::DISCOVERY_REQUEST, kv::REQUEST_LEN,
                                                        kv::DISCOVERY_PORT)
                                 : socket.SendBroadcast(kv::DISCOVERY_REQUEST, kv::REQUEST_LEN,
                                                        kv::DISCOVERY_PORT, request.cards.cards);
            if (sent < 0 && report.requests == 0) {
                error = Tr("cannot send the discovery request: {reason}",
                           {{"reason", ErrorText(errno)}});
                return status::NETWORK;
            }
            ++report.requests;
            nextRequest += REQUEST_INTERVAL;
            burstSince = request.readBurst ? Since(start) : -1;
            continue;
        }
        const double until = quietSince >= 0
                                 ? std::min(lastArrival + QUIET, quietSince + QUIET_LIMIT)
                                 : std::min(nextRequest, request.seconds);
        const Wake wake = WaitReadable(socket.Handle(), until - Since(start), request);
        if (wake == Wake::STOP) {
            report.stopped = true;
            break;
        }
        if (wake == Wake::TIMEOUT) continue;
        drain();
        if (quietSince < 0 && !wanted.empty() && wantedFound == wanted.size())
            quietSince = Since(start);
    }
    report.seconds = Since(start);
    // The drops at the end of a burst reach no datagram to be reported with.
    report.dropped = std::max(report.dropped, socket.Drops());
    return status::OK;
}

}  // namespace kvcli
