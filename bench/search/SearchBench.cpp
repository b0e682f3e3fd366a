// The device search under load, inside the private network of netns-run:
//  1. whole searches against 250 and 800 simulated units: how many one
//     search finds (25 reads of at most 1,024 bytes bound it near 800);
//  2. the cost of one tick when the ring holds more than a tick takes, so
//     every tick reads the full 1,024 bytes and parses 33 new replies.
// Prints figures only; nothing here asserts on time.
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "link/PopupDlg.h"
#include "platform/Sync.h"
#include "tests/support/Kvunit.h"
#include "tests/support/Segment.h"
#include "tests/support/Stats.h"
#include "wire/Protocol.h"

using kvtest::Percentile;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct SearchRun {
    size_t found = 0;
    double seconds = 0;
    size_t requestsSeen = 0;
    size_t repliesSent = 0;
};

// One whole modal search against kvunit playing units units.
bool RunSearch(int units, SearchRun& run) {
    kvtest::Kvunit unit({"--units", std::to_string(units), "--quiet"});
    if (!unit.Start()) {
        std::fprintf(stderr, "kvunit: %s\n", unit.error().c_str());
        return false;
    }
    CPopupDlg popup(nullptr);
    // A search that never ends would hang the bench: give up after 20 s.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&popup] { popup.EndDialog(platform::IDCANCEL); });
    giveUp.start(20000);
    const Clock::time_point start = Clock::now();
    popup.DoModal();
    run.seconds = Seconds(Clock::now() - start);
    run.found = popup.m_listFound.size();
    platform::Sleep(200);
    run.requestsSeen = unit.Events("recv", "KVD").size();
    run.repliesSent = unit.Events("send", "reply").size();
    return true;
}

// The replies of units 1..count, each its own MAC.
std::vector<std::vector<uint8_t>> Replies(int count) {
    std::vector<std::vector<uint8_t>> replies;
    for (int n = 1; n <= count; ++n) {
        std::vector<uint8_t> r(kv::RECORD_LEN, 0);
        std::memcpy(r.data(), kv::REPLY_MAGIC, 3);
        r[kv::reply::FW_MAJOR] = 4;
        const uint8_t mac[6] = {0x00, 0x0A, 0x3B, 0x7F, uint8_t(n >> 8), uint8_t(n)};
        std::memcpy(&r[kv::reply::MAC_ADDRESS], mac, 6);
        replies.push_back(std::move(r));
    }
    return replies;
}

// Sends the replies from the segment in small bursts while the popup's
// socket notices drain them into its ring; returns the bytes in the ring.
int FillRing(CPopupDlg& popup, const std::vector<std::vector<uint8_t>>& replies) {
    auto sender = kvtest::RunOnSegment([&] {
        kvtest::UdpPeer peer;
        for (size_t i = 0; i < replies.size(); ++i) {
            if (!peer.SendTo("10.77.0.1", kv::LOCAL_PORT, replies[i])) return 1;
            if (i % 50 == 49) platform::Sleep(2);
        }
        return 0;
    });
    const int want = int(replies.size()) * kv::RECORD_LEN;
    const Clock::time_point start = Clock::now();
    while (popup.m_socket.GetDataLength() < want && Seconds(Clock::now() - start) < 3) {
        QApplication::processEvents();
        platform::Sleep(1);
    }
    sender.Wait();
    QApplication::processEvents();
    return popup.m_socket.GetDataLength();
}

}  // namespace

int main(int argc, char** argv) {
    if (kvtest::SegmentNamespace().empty()) {
        std::fprintf(stderr, "search_bench: run it through scripts/netns-run\n");
        return 77;
    }
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::printf("Whole searches (25 ticks of 200 ms, at most 1,024 bytes read a tick)\n");
    for (int units : {250, 800}) {
        for (int repeat = 0; repeat < 2; ++repeat) {
            SearchRun run;
            if (!RunSearch(units, run)) return 1;
            std::printf(
                "  %4d units: found %4zu in %.2f s (requests seen by the units %zu, replies sent "
                "%zu)\n",
                units, run.found, run.seconds, run.requestsSeen, run.repliesSent);
        }
    }

    // 25 ticks x 33 replies: the most one search can take in.
    constexpr int PER_ROUND = kv::SEARCH_TICKS * 33;
    constexpr int ROUNDS = 8;
    std::printf(
        "\nOne tick with a full read (ring pre-filled with %d replies, no unit answering)\n",
        PER_ROUND);
    CPopupDlg popup(nullptr);
    if (!popup.Create(false)) return 1;
    popup.KillTimer(CPopupDlg::SEARCH_TIMER_ID);
    const auto replies = Replies(PER_ROUND);
    std::vector<double> all, lastTicks;
    for (int round = 0; round < ROUNDS; ++round) {
        popup.m_listFound.clear();
        popup.m_nRecvLen = 0;
        popup.m_nTicks = 0;
        popup.m_socket.ClearData();
        const int inRing = FillRing(popup, replies);
        if (inRing != PER_ROUND * kv::RECORD_LEN)
            std::printf("  round %d: %d of %d bytes reached the ring\n", round, inRing,
                        PER_ROUND * kv::RECORD_LEN);
        for (int tick = 0; tick < kv::SEARCH_TICKS - 1; ++tick) {
            const Clock::time_point t0 = Clock::now();
            popup.OnTimer(CPopupDlg::SEARCH_TIMER_ID);
            const double us = Seconds(Clock::now() - t0) * 1e6;
            all.push_back(us);
            if (tick == kv::SEARCH_TICKS - 2) lastTicks.push_back(us);
        }
        if (round == 0)
            std::printf("  after 24 ticks: %zu records, %d bytes kept\n", popup.m_listFound.size(),
                        popup.m_nRecvLen);
    }
    std::printf("  %zu ticks: median %.1f us, p90 %.1f us, max %.1f us (tick period 200,000 us)\n",
                all.size(), Percentile(all, 0.5), Percentile(all, 0.9), Percentile(all, 1.0));
    std::printf("  24th tick (found list near 800 records): median %.1f us, max %.1f us\n",
                Percentile(lastTicks, 0.5), Percentile(lastTicks, 1.0));
    return 0;
}
