// How long a configuration command takes to notice its acknowledgement:
// from the instant a unit on the segment sends it to ExchangeCommand's
// return. The exchange polls every 5 ms, so this should stay within one
// poll plus the read. Both ends read CLOCK_MONOTONIC, which the network
// namespaces share. Prints figures only.
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "link/CommandExchange.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Sync.h"
#include "res/Templates.h"
#include "tests/support/Segment.h"
#include "tests/support/Stats.h"
#include "wire/Commands.h"
#include "wire/Protocol.h"

using kvtest::Percentile;

namespace {

constexpr int EXCHANGES = 60;
constexpr uint8_t MAC[kv::MAC_LEN] = {0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C};

double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (kvtest::SegmentNamespace().empty()) {
        std::fprintf(stderr, "command_bench: run it through scripts/netns-run\n");
        return 77;
    }
    QApplication app(argc, argv);
    int failures = 0;
    platform::SetMessageBoxHandler(
        [&failures](const std::string&, const std::string&) { ++failures; });

    int times[2];
    if (pipe(times) != 0) return 1;
    // The unit: answers each command after a random 10-40 ms, so the
    // acknowledgement lands at every phase of the 5 ms poll, and reports the
    // instant it sent it.
    auto unit = kvtest::RunOnSegment([&] {
        close(times[0]);
        kvtest::UdpPeer peer(kv::DISCOVERY_PORT);
        if (!peer.IsBound()) return 1;
        kvtest::SignalReady();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> delayUs(10000, 40000);
        uint8_t ack[kv::RECORD_LEN] = {'K', 'V', 'C'};
        std::memcpy(ack + kv::reply::MAC_ADDRESS, MAC, kv::MAC_LEN);
        for (int i = 0; i < EXCHANGES; ++i) {
            const auto command = peer.Receive(10000);
            if (!command) return 2;
            const timespec pause{0, long(delayUs(random)) * 1000};
            nanosleep(&pause, nullptr);
            const double sentAt = Now();
            if (!peer.SendTo(command->fromAddress, kv::LOCAL_PORT, ack, sizeof ack)) return 3;
            (void)!write(times[1], &sentAt, sizeof sentAt);
        }
        return 0;
    });
    close(times[1]);
    if (!unit.WaitReady()) return 1;

    platform::Dialog owner(res::PopupTemplate());
    kv::NetworkSettings settings;
    std::memcpy(settings.macAddress, MAC, kv::MAC_LEN);
    const kv::NetworkCommand command = kv::BuildNetworkCommand(settings);
    std::vector<double> returnedAt;
    int acknowledged = 0;
    for (int i = 0; i < EXCHANGES; ++i) {
        acknowledged += kv::ExchangeCommand(owner, command.data(), int(command.size()), MAC);
        returnedAt.push_back(Now());
    }
    const int status = unit.Wait();

    std::vector<double> latencyMs;
    for (double sentAt; latencyMs.size() < returnedAt.size() &&
                        read(times[0], &sentAt, sizeof sentAt) == sizeof sentAt;)
        latencyMs.push_back((returnedAt[latencyMs.size()] - sentAt) * 1e3);
    close(times[0]);

    std::printf("Acknowledgement to ExchangeCommand's return (poll every %d ms)\n",
                kv::ACK_POLL_SLEEP_MS);
    std::printf("  %d exchanges: %d acknowledged, %d failed; unit status %d\n", EXCHANGES,
                acknowledged, failures, status);
    if (latencyMs.empty()) return 1;
    std::printf("  latency: min %.2f ms, median %.2f ms, p90 %.2f ms, max %.2f ms\n",
                Percentile(latencyMs, 0), Percentile(latencyMs, 0.5), Percentile(latencyMs, 0.9),
                Percentile(latencyMs, 1.0));
    return 0;
}
