// A computer with two cards (kv0 10.77.0.1, the default route, and kv1
// 10.78.0.1), each cabled to a segment of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "net/Cards.h"
#include "net/UdpSocket.h"
#include "tests/support/Segment.h"

namespace {

// A unit's side: 0 when exactly one "KVD" came from card, 2 when none did.
kvtest::SegmentProcess Listen(int segment, std::string card) {
    // Runs on the given segment and binds 3000 before signalling ready, so the parent sends only
    // once the unit can hear. The result is 1 if the bind failed, 3 for other bytes, 4 for the
    // wrong source and 5 for a second copy within 300 ms.
    return kvtest::RunOnSegment(
        [card] {
            kvtest::UdpPeer peer(3000);
            if (!peer.IsBound()) return 1;
            kvtest::SignalReady();
            // Long enough for a loaded machine; only the case where nothing
            // comes waits it out.
            const auto d = peer.Receive(3000);
            if (!d) return 2;
            if (d->bytes != std::vector<uint8_t>{'K', 'V', 'D'}) return 3;
            // `card` is the source address this segment should see; 3001 is the port m_socket is
            // opened on.
            if (d->fromAddress != card || d->fromPort != 3001) {
                std::fprintf(stderr, "request from %s:%d\n", d->fromAddress.c_str(), d->fromPort);
                return 4;
            }
            if (peer.Receive(300)) return 5;
            return 0;
        },
        segment);
}

// Each test starts with port 3001 open and broadcast allowed on m_socket; without the two-segment
// namespace the test is skipped.
class NetTwoCards : public ::testing::Test {
protected:
    void SetUp() override {
        if (kvtest::SegmentNamespace(2).empty())
            GTEST_SKIP() << "needs scripts/netns-run --two-cards";
        ASSERT_EQ(m_socket.Open(3001), 0);
        ASSERT_TRUE(m_socket.AllowBroadcast());
    }
    kvnet::UdpSocket m_socket;
};

TEST_F(NetTwoCards, EveryCardOrTheChosenOnes) {
    // Both kv0 and kv1 have to be broadcast cards; `second` keeps only kv1.
    const auto cards = kvnet::BroadcastCards();
    ASSERT_EQ(cards.size(), 2u);
    std::vector<kvnet::Card> second;
    for (const auto& c : cards)
        if (c.name == "kv1") second.push_back(c);
    ASSERT_EQ(second.size(), 1u);

    struct Case {
        const char* what;
        bool onlySecond;
        int first, other;  // expected results of the two listeners
    };
    // Sending on every card should give 0 on both segments. With kv1 only, segment 1 waits out its
    // 3000 ms and returns 2, while segment 2 returns 0.
    for (const Case& c : {Case{"every card", false, 0, 0}, Case{"kv1 only", true, 2, 0}}) {
        SCOPED_TRACE(c.what);
        auto one = Listen(1, "10.77.0.1");
        auto two = Listen(2, "10.78.0.1");
        ASSERT_TRUE(one.WaitReady());
        ASSERT_TRUE(two.WaitReady());
        // Both overloads report the 3 bytes of one request, however many cards they sent it on.
        const int sent = c.onlySecond ? m_socket.SendBroadcast("KVD", 3, 3000, second)
                                      : m_socket.SendBroadcast("KVD", 3, 3000);
        EXPECT_EQ(sent, 3);
        EXPECT_EQ(one.Wait(), c.first) << "segment 1 (2 nothing, 4 wrong sender, 5 twice)";
        EXPECT_EQ(two.Wait(), c.other) << "segment 2 (2 nothing, 4 wrong sender, 5 twice)";
    }
}

TEST_F(NetTwoCards, EachArrivalNamesItsCard) {
    ASSERT_TRUE(m_socket.ReportArrivals());
    // Each segment in turn broadcasts "KVC" to 3001. The Arrival must name the card facing that
    // segment and the segment's sender, with the broadcast address as the destination.
    for (const int segment : {2, 1}) {
        auto sender = kvtest::RunOnSegment(
            [] {
                kvtest::UdpPeer peer(3000);
                return peer.SendTo("255.255.255.255", 3001, "KVC", 3) ? 0 : 1;
            },
            segment);
        // The sender finishes before the read, so each pass reads only its own datagram.
        ASSERT_EQ(sender.Wait(), 0);
        ASSERT_TRUE(kvtest::WaitReadable(m_socket.Handle(), 3000));
        uint8_t buf[8];
        kvnet::Arrival a;
        ASSERT_EQ(m_socket.ReceiveFrom(buf, sizeof buf, a), 3);
        EXPECT_EQ(kvnet::CardName(a.card), segment == 2 ? "kv1" : "kv0");
        EXPECT_EQ(kvnet::FormatEndpoint(a.from),
                  segment == 2 ? "10.78.0.2:3000" : "10.77.0.2:3000");
        EXPECT_EQ(kvnet::FormatAddress(a.to), "255.255.255.255");
    }
}

}  // namespace
