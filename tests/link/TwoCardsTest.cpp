// A computer with two network cards (kv0 10.77.0.1, the default route, and
// kv1 10.78.0.1), each cabled to a segment of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "link/UdpSocket.h"
#include "tests/support/Segment.h"
#include "wire/Protocol.h"

namespace {

// A unit's side: exactly one "KVD", sent from the card facing this segment.
kvtest::SegmentProcess ListenOn(int segment, std::string card) {
    return kvtest::RunOnSegment(
        [card] {
            kvtest::UdpPeer peer(kv::DISCOVERY_PORT);
            if (!peer.IsBound()) return 1;
            kvtest::SignalReady();
            const auto d = peer.Receive(3000);
            if (!d) return 2;
            if (d->bytes != std::vector<uint8_t>{'K', 'V', 'D'}) return 3;
            if (d->fromAddress != card || d->fromPort != kv::LOCAL_PORT) {
                std::fprintf(stderr, "request from %s:%d\n", d->fromAddress.c_str(), d->fromPort);
                return 4;
            }
            if (peer.Receive(300)) return 5;
            return 0;
        },
        segment);
}

TEST(TwoCards, OneSendReachesBothSegmentsOnce) {
    if (kvtest::SegmentNamespace(2).empty()) GTEST_SKIP() << "needs scripts/netns-run --two-cards";
    auto first = ListenOn(1, "10.77.0.1");
    auto second = ListenOn(2, "10.78.0.1");
    ASSERT_TRUE(first.WaitReady());
    ASSERT_TRUE(second.WaitReady());

    CUDPSocket socket;
    socket.CreateBroadcast(kv::LOCAL_PORT);
    socket.SendTo(kv::DISCOVERY_REQUEST, kv::REQUEST_LEN, kv::DISCOVERY_PORT);

    EXPECT_EQ(first.Wait(), 0) << "segment 1 (exit codes: 2 nothing, 4 wrong sender, 5 twice)";
    EXPECT_EQ(second.Wait(), 0) << "segment 2 (exit codes: 2 nothing, 4 wrong sender, 5 twice)";
}

}  // namespace
