// kvnet::UdpSocket and the card list inside the private network of
// netns-run: the computer is 10.77.0.1 on kv0, the segment 10.77.0.2.
#include <gtest/gtest.h>
#include <net/if.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/Cards.h"
#include "net/UdpSocket.h"
#include "tests/support/Segment.h"

namespace {

using kvnet::UdpSocket;

constexpr uint16_t PORT = 3001;

// Runs inside the segment process: the reason goes to stderr and the code becomes that process's
// result, so the parent's Wait() sees it as a nonzero exit.
int Fail(int code, const char* why) {
    std::fprintf(stderr, "on the segment: %s\n", why);
    return code;
}

class NetSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (kvtest::SegmentNamespace().empty()) GTEST_SKIP() << "needs scripts/netns-run";
    }

    // Each datagram goes from port 3000 to `to`:PORT in order, and the call returns only after the
    // sender process has ended. A failed send is fatal, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    static void SendFromSegment(const std::vector<std::vector<uint8_t>>& datagrams,
                                const char* to) {
        auto sender = kvtest::RunOnSegment([&] {
            kvtest::UdpPeer peer(3000);
            for (const auto& d : datagrams)
                if (!peer.SendTo(to, PORT, d)) return Fail(1, "send failed");
            return 0;
        });
        ASSERT_EQ(sender.Wait(), 0);
    }

    // Runs a shell command; a nonzero status from std::system fails the test and names the
    // command.
    static void Run(const std::string& command) {
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

// Returns the first card with that name, or nullptr if there is none. The pointer points into
// `cards`, so it is valid only while that vector lives.
const kvnet::Card* Find(const std::vector<kvnet::Card>& cards, const std::string& name) {
    for (const kvnet::Card& c : cards)
        if (c.name == name) return &c;
    return nullptr;
}

// kvdown is one end of a veth pair that is never set up, so it has an address but stays down.
// ListCards must show it, lo and kv0 with their flags, while BroadcastCards must keep only kv0.
TEST_F(NetSocketTest, BroadcastCardsAreTheUpNonLoopbackOnes) {
    // A card with an address that is down, beside kv0 and lo.
    ASSERT_NO_FATAL_FAILURE(Run("ip link add kvdown type veth peer name kvdown-peer"));
    ASSERT_NO_FATAL_FAILURE(Run("ip addr add 10.99.0.1/24 dev kvdown"));

    const auto all = kvnet::ListCards();
    const kvnet::Card* lo = Find(all, "lo");
    const kvnet::Card* down = Find(all, "kvdown");
    const kvnet::Card* kv0 = Find(all, "kv0");
    ASSERT_TRUE(lo && down && kv0);
    EXPECT_TRUE(lo->loopback);
    EXPECT_FALSE(down->up);
    EXPECT_TRUE(kv0->up && kv0->broadcast && !kv0->loopback);
    EXPECT_EQ(kvnet::FormatAddress(kv0->address), "10.77.0.1");
    EXPECT_EQ(kvnet::FormatAddress(kv0->netmask), "255.255.255.0");
    // The card index is the kernel's interface index, and CardName maps it back to the name.
    EXPECT_EQ(kv0->index, if_nametoindex("kv0"));
    EXPECT_EQ(kvnet::CardName(kv0->index), "kv0");

    const auto cards = kvnet::BroadcastCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].name, "kv0");
    Run("ip link del kvdown");
}

// A card with a second address (and an alias label) is still one card: the
// segment hears one request, from the card's first address.
TEST_F(NetSocketTest, ACardWithTwoAddressesSendsOneCopy) {
    ASSERT_NO_FATAL_FAILURE(Run("ip addr add 10.77.0.9/24 dev kv0 label kv0:1"));
    auto unit = kvtest::RunOnSegment([] {
        kvtest::UdpPeer peer(3000);
        if (!peer.IsBound()) return Fail(1, "cannot bind 3000");
        kvtest::SignalReady();
        const auto d = peer.Receive(3000);
        if (!d) return Fail(2, "nothing arrived");
        if (d->bytes != std::vector<uint8_t>{'K', 'V', 'D'}) return Fail(3, "not KVD");
        if (d->fromAddress != "10.77.0.1" || d->fromPort != PORT) return Fail(4, "wrong sender");
        if (peer.Receive(300)) return Fail(5, "a second copy arrived");
        return 0;
    });
    ASSERT_TRUE(unit.WaitReady());
    UdpSocket s;
    // Open returns 0 on success and an errno value otherwise (see EADDRINUSE below).
    ASSERT_EQ(s.Open(PORT), 0);
    ASSERT_TRUE(s.AllowBroadcast());
    EXPECT_EQ(s.SendBroadcast("KVD", 3, 3000), 3);
    EXPECT_EQ(unit.Wait(), 0);
    Run("ip addr del 10.77.0.9/24 dev kv0");
}

// ReportArrivals has to be on for ReceiveFrom to fill in the destination and the card of an
// Arrival.
TEST_F(NetSocketTest, ReceiveFromReportsSenderDestinationAndCard) {
    UdpSocket s;
    ASSERT_EQ(s.Open(PORT), 0);
    ASSERT_TRUE(s.ReportArrivals());
    ASSERT_NO_FATAL_FAILURE(SendFromSegment({{'b'}}, "255.255.255.255"));
    ASSERT_NO_FATAL_FAILURE(SendFromSegment({{'u', 'u'}}, "10.77.0.1"));
    ASSERT_TRUE(kvtest::WaitReadable(s.Handle(), 3000));

    struct Expected {
        int len;
        const char* to;
    };
    // Arrivals are read in the order they were sent: the 1-byte broadcast first, then the 2-byte
    // unicast. The length returned tells the two apart.
    for (const Expected& e : {Expected{1, "255.255.255.255"}, Expected{2, "10.77.0.1"}}) {
        SCOPED_TRACE(e.to);
        ASSERT_TRUE(kvtest::WaitReadable(s.Handle(), 3000));
        uint8_t buf[16];
        kvnet::Arrival a;
        ASSERT_EQ(s.ReceiveFrom(buf, sizeof buf, a), e.len);
        EXPECT_EQ(kvnet::FormatEndpoint(a.from), "10.77.0.2:3000");
        EXPECT_EQ(kvnet::FormatAddress(a.to), e.to);
        EXPECT_EQ(kvnet::CardName(a.card), "kv0");
        EXPECT_EQ(a.dropped, 0u);
    }
    uint8_t buf[4];
    kvnet::Arrival a;
    // With the queue empty, ReceiveFrom returns RECEIVE_NONE at once instead of waiting.
    EXPECT_EQ(s.ReceiveFrom(buf, sizeof buf, a), UdpSocket::RECEIVE_NONE);
}

// Receive loses a datagram that does not fit; ReceiveFrom keeps its head and
// tells its real length, so a caller can count it without mistaking it.
TEST_F(NetSocketTest, DatagramsLongerThanTheBufferAreToldApart) {
    UdpSocket s;
    ASSERT_EQ(s.Open(PORT), 0);
    // The same four datagrams are sent twice: the first copy is read with Receive, the second with
    // ReceiveFrom. With a 31-byte buffer, 31 fits exactly, 32 and 1400 do not, and the empty one
    // reads as length 0.
    const std::vector<std::vector<uint8_t>> sent = {std::vector<uint8_t>(31, 0x11),
                                                    std::vector<uint8_t>(32, 0x22),
                                                    {},
                                                    std::vector<uint8_t>(1400, 0x33)};
    ASSERT_NO_FATAL_FAILURE(SendFromSegment(sent, "10.77.0.1"));
    ASSERT_NO_FATAL_FAILURE(SendFromSegment(sent, "10.77.0.1"));
    ASSERT_TRUE(kvtest::WaitReadable(s.Handle(), 3000));

    uint8_t buf[31];
    for (const int expected : {31, UdpSocket::RECEIVE_LOST, 0, UdpSocket::RECEIVE_LOST}) {
        ASSERT_TRUE(kvtest::WaitReadable(s.Handle(), 3000));
        EXPECT_EQ(s.Receive(buf, sizeof buf), expected);
    }
    for (const auto& d : sent) {
        ASSERT_TRUE(kvtest::WaitReadable(s.Handle(), 3000));
        // The buffer is zeroed first, so buf[30] equal to d[0] shows that ReceiveFrom really
        // filled all 31 head bytes. For 1400 bytes it still returns 1400.
        std::fill(std::begin(buf), std::end(buf), 0);
        kvnet::Arrival a;
        EXPECT_EQ(s.ReceiveFrom(buf, sizeof buf, a), int(d.size()));
        if (!d.empty()) {
            EXPECT_EQ(buf[30], d[0]) << "the head is kept";
        }
    }
}

// A batch takes many datagrams at once, each in its own slot with its own
// length and arrival, however long.
TEST_F(NetSocketTest, ABatchTakesEachDatagramWhole) {
    UdpSocket s;
    ASSERT_EQ(s.Open(PORT), 0);
    ASSERT_TRUE(s.ReportArrivals());
    std::vector<std::vector<uint8_t>> sent;
    // Five lengths are each filled with 0x40 plus their index, then 70 datagrams of 31 bytes each.
    // That makes 75 datagrams, more than one batch of 8 can hold.
    for (const size_t len : {31, 0, 3000, 40, 1})
        sent.push_back(std::vector<uint8_t>(len, uint8_t(0x40 + sent.size())));
    for (int i = 0; i < 70; ++i) sent.push_back(std::vector<uint8_t>(31, uint8_t(i)));
    ASSERT_NO_FATAL_FAILURE(SendFromSegment(sent, "10.77.0.1"));

    // Slot i starts at byte i*32 of `slots`. lengths[i] gives the datagram's full size even when
    // only its first 32 bytes fit.
    constexpr int SLOT = 32, COUNT = 8;
    std::vector<uint8_t> slots(SLOT * COUNT, 0xEE);
    int lengths[COUNT];
    kvnet::Arrival arrivals[COUNT];
    size_t next = 0;
    // The loop stops once every datagram is matched, or when nothing becomes readable within 1 s.
    while (next < sent.size() && kvtest::WaitReadable(s.Handle(), 1000)) {
        const int n = s.ReceiveBatch(slots.data(), SLOT, COUNT, lengths, arrivals);
        ASSERT_GT(n, 0);
        ASSERT_LE(n, COUNT);
        for (int i = 0; i < n; ++i, ++next) {
            SCOPED_TRACE(next);
            ASSERT_LT(next, sent.size());
            EXPECT_EQ(lengths[i], int(sent[next].size()));
            // For example, the 3000-byte datagram is compared over 32 bytes, the 1-byte one over 1
            // and the empty one over none.
            const size_t kept = std::min(sent[next].size(), size_t(SLOT));
            EXPECT_TRUE(std::equal(sent[next].begin(), sent[next].begin() + long(kept),
                                   slots.begin() + i * SLOT));
            EXPECT_EQ(kvnet::FormatEndpoint(arrivals[i].from), "10.77.0.2:3000");
            EXPECT_EQ(kvnet::FormatAddress(arrivals[i].to), "10.77.0.1");
            EXPECT_EQ(kvnet::CardName(arrivals[i].card), "kv0");
        }
    }
    EXPECT_EQ(next, sent.size());
    // An empty queue makes ReceiveBatch return 0.
    EXPECT_EQ(s.ReceiveBatch(slots.data(), SLOT, COUNT, lengths, arrivals), 0);
}

// The kernel's drop count reaches the reader with the next datagram queued
// after the drops: what was read plus what was dropped is what was sent.
TEST_F(NetSocketTest, DropsOfAFullBufferAreCounted) {
    UdpSocket s;
    ASSERT_EQ(s.Open(PORT), 0);
    ASSERT_TRUE(s.ReportArrivals());
    // The size granted can differ from the 4096 requested; ReceiveBuffer must report that same
    // granted value.
    const int granted = s.SetReceiveBuffer(4096);
    EXPECT_GT(granted, 0);
    EXPECT_EQ(s.ReceiveBuffer(), granted);

    const int sent = 300;
    ASSERT_NO_FATAL_FAILURE(SendFromSegment(
        std::vector<std::vector<uint8_t>>(sent, std::vector<uint8_t>(31, 1)), "10.77.0.1"));
    int read = 0;
    uint8_t buf[64];
    kvnet::Arrival a;
    while (kvtest::WaitReadable(s.Handle(), 300) && s.ReceiveFrom(buf, sizeof buf, a) == 31) ++read;
    EXPECT_GT(read, 0);
    EXPECT_LT(read, sent) << "a 4 KiB buffer cannot hold 300 datagrams";
    // For example, 120 datagrams read means Drops() must say 180.
    EXPECT_EQ(int(s.Drops()) + read, sent) << "counted before another datagram came";

    // One more datagram carries the kernel's drop count in its Arrival, and that count again adds
    // up with `read` to 300.
    ASSERT_NO_FATAL_FAILURE(SendFromSegment({{2}}, "10.77.0.1"));
    ASSERT_TRUE(kvtest::WaitReadable(s.Handle(), 3000));
    ASSERT_EQ(s.ReceiveFrom(buf, sizeof buf, a), 1);
    EXPECT_EQ(int(a.dropped) + read, sent);
}

TEST_F(NetSocketTest, ATakenPortIsRefusedWithItsReason) {
    UdpSocket first, second;
    ASSERT_EQ(first.Open(PORT), 0);
    // The second Open fails with the errno and leaves that socket closed. OpenError turns the
    // errno into a message with its system text.
    EXPECT_EQ(second.Open(PORT), EADDRINUSE);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(kvnet::OpenError(PORT, EADDRINUSE),
              "cannot listen on UDP port 3001: Address already in use");
    // A socket that did not open sends nothing (-1) and reads RECEIVE_NONE.
    EXPECT_EQ(second.SendBroadcast("KVD", 3, 3000), -1);
    uint8_t buf[4];
    EXPECT_EQ(second.Receive(buf, 4), UdpSocket::RECEIVE_NONE);

    // Moving hands the port over; closing frees it.
    UdpSocket moved = std::move(first);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    moved.Close();
    EXPECT_EQ(second.Open(PORT), 0);
}

}  // namespace
