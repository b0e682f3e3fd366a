#include "cli/Scanner.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>

#include "cli/Status.h"
#include "net/UdpSocket.h"
#include "wire/Protocol.h"

namespace kvcli {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double REQUEST_INTERVAL = 0.2;
// Once every wanted unit has answered: how long the port must stay silent,
// and the most that is waited for it.
constexpr double QUIET = 0.1;
constexpr double QUIET_LIMIT = 1.0;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Waits until the socket is readable or seconds have passed.
bool WaitReadable(int fd, double seconds) {
    pollfd p{fd, POLLIN, 0};
    const int ms = seconds <= 0 ? 0 : int(seconds * 1000.0 + 0.999);
    int r;
    do {
        r = poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    return r > 0;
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
            error = "--interface " + name + ": no network card of that name has an IPv4 address";
            unknown = true;
            return false;
        }
        if (!it->up || !it->broadcast || it->loopback) {
            error = "--interface " + name + ": the card is " +
                    (!it->up        ? "down"
                     : it->loopback ? "the loopback"
                                    : "unable to broadcast");
            return false;
        }
        if (!Chosen(choice, it->index)) choice.cards.push_back(*it);
    }
    choice.chosen = true;
    out = std::move(choice);
    return true;
}

bool OpenLocalPort(kvnet::UdpSocket& socket, std::string& error, int receiveBuffer,
                   bool forceBuffer) {
    const int err = socket.Open(kv::LOCAL_PORT);
    if (err != 0) {
        error = kvnet::OpenError(kv::LOCAL_PORT, err);
        if (err == EADDRINUSE) error += " (the wizard or another kvctl may be running)";
        return false;
    }
    socket.AllowBroadcast();
    socket.ReportArrivals();
    socket.SetReceiveBuffer(receiveBuffer, forceBuffer);
    return true;
}

int Scan(const ScanRequest& request, ScanReport& report, std::string& error) {
    report = ScanReport{};
    kvnet::UdpSocket socket;
    if (!OpenLocalPort(socket, error, request.receiveBuffer, request.forceBuffer))
        return status::NETWORK;
    report.receiveBuffer = socket.ReceiveBuffer();

    const auto start = Clock::now();
    double nextRequest = 0;
    double quietSince = -1;  // when every wanted unit had answered
    double lastArrival = 0;
    std::set<Mac> found;
    size_t wantedFound = 0;
    const std::set<Mac> wanted(request.wanted.begin(), request.wanted.end());
    uint8_t buf[2048];

    // Takes what is waiting, a bounded batch at a time so that a flood
    // cannot hold back the next request.
    auto drain = [&] {
        for (int batch = 0; batch < 256; ++batch) {
            kvnet::Arrival a;
            const int len = socket.ReceiveFrom(buf, sizeof buf, a);
            if (len < 0) return;
            lastArrival = Since(start);
            report.dropped = std::max(report.dropped, a.dropped);
            if (request.cards.chosen && !Chosen(request.cards, a.card)) {
                ++report.otherCard;
            } else if (len != kv::RECORD_LEN) {
                ++report.wrongLength;
            } else if (!kv::IsReply(buf)) {
                ++report.notReply;
            } else {
                const kv::DeviceRecord record = kv::DeviceRecord::FromBytes(buf);
                Mac mac;
                std::memcpy(mac.data(), record.macAddress(), 6);
                if (!found.insert(mac).second) {
                    ++report.repeats;
                } else {
                    report.units.push_back({record, kvnet::CardName(a.card)});
                    report.lastNewUnit = lastArrival;
                    wantedFound += wanted.count(mac);
                }
            }
        }
    };

    for (;;) {
        const double now = Since(start);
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
                error = std::string("cannot send the discovery request: ") + std::strerror(errno);
                return status::NETWORK;
            }
            ++report.requests;
            nextRequest += REQUEST_INTERVAL;
            continue;
        }
        const double until = quietSince >= 0
                                 ? std::min(lastArrival + QUIET, quietSince + QUIET_LIMIT)
                                 : std::min(nextRequest, request.seconds);
        if (!WaitReadable(socket.Handle(), until - Since(start))) continue;
        drain();
        if (quietSince < 0 && !wanted.empty() && wantedFound == wanted.size())
            quietSince = Since(start);
    }
    report.seconds = Since(start);
    return status::OK;
}

}  // namespace kvcli
