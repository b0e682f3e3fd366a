// CUDPSocket on real sockets, inside the private network of netns-run:
// the computer is 10.77.0.1 on kv0, the segment 10.77.0.2.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>
#include <vector>

#include "link/UdpSocket.h"
#include "tests/support/Replies.h"
#include "tests/support/Segment.h"
#include "wire/Protocol.h"

namespace {

constexpr const char* COMPUTER = "10.77.0.1";

int Fail(int code, const char* why) {
    std::fprintf(stderr, "on the segment: %s\n", why);
    return code;
}

std::vector<uint8_t> Datagram(int len, uint8_t value) {
    return std::vector<uint8_t>(size_t(len), value);
}

// Reaches the ring's write position, to see a drain that no read caused.
class ProbeSocket : public CUDPSocket {
public:
    int32_t WritePos() const { return m_nWritePos; }
};

class SocketTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance())
            s_app = std::make_unique<QCoreApplication>(s_argc, s_argv);
    }
    static void TearDownTestSuite() { s_app.reset(); }

    void SetUp() override {
        if (kvtest::SegmentNamespace().empty()) GTEST_SKIP() << "needs scripts/netns-run";
    }

    // Sends the datagrams from the segment, in order, and waits until they
    // have left it.
    static void SendFromSegment(const std::vector<std::vector<uint8_t>>& datagrams,
                                const char* to = COMPUTER) {
        auto sender = kvtest::RunOnSegment([&] {
            kvtest::UdpPeer peer;
            for (const auto& d : datagrams) {
                if (!peer.SendTo(to, kv::LOCAL_PORT, d)) return Fail(1, "send failed");
            }
            return 0;
        });
        ASSERT_EQ(sender.Wait(), 0);
    }

    // Waits until the socket has something to read, then a little longer so
    // that datagrams sent just after the first are queued as well.
    static void AwaitArrival(const CUDPSocket& socket) {
        ASSERT_TRUE(kvtest::WaitReadable(socket.Handle(), 3000)) << "nothing arrived";
        platform::Sleep(100);
    }

    static inline int s_argc = 1;
    static inline char s_name[] = "link_socket_test";
    static inline char* s_argv[] = {s_name, nullptr};
    static inline std::unique_ptr<QCoreApplication> s_app;
};

TEST_F(SocketTest, RequestLeavesOnceAsKvdFromTheLocalPort) {
    auto unit = kvtest::RunOnSegment([] {
        kvtest::UdpPeer peer(kv::DISCOVERY_PORT);
        if (!peer.IsBound()) return Fail(1, "cannot bind 3000");
        kvtest::SignalReady();
        const auto d = peer.Receive(3000);
        if (!d) return Fail(2, "no request arrived");
        if (d->bytes != std::vector<uint8_t>{'K', 'V', 'D'})
            return Fail(3, "the request is not exactly KVD");
        if (d->fromAddress != COMPUTER || d->fromPort != kv::LOCAL_PORT)
            return Fail(4, "the request did not come from 10.77.0.1:3001");
        if (peer.Receive(300)) return Fail(5, "the request arrived twice");
        return 0;
    });
    ASSERT_TRUE(unit.WaitReady());

    CUDPSocket socket;
    socket.CreateBroadcast(kv::LOCAL_PORT);
    ASSERT_TRUE(socket.IsBound());
    EXPECT_EQ(socket.SendTo(kv::DISCOVERY_REQUEST, kv::REQUEST_LEN, kv::DISCOVERY_PORT),
              kv::REQUEST_LEN);
    EXPECT_EQ(unit.Wait(), 0);
}

// Units may answer to the computer's address or by broadcast; the ring
// keeps bytes only, so two replies read as one run.
TEST_F(SocketTest, TwoRepliesComeOutOfOneReadAsOneRun) {
    CUDPSocket socket;
    socket.CreateBroadcast(kv::LOCAL_PORT);
    ASSERT_TRUE(socket.IsBound());
    const kvtest::Reply a = kvtest::UnitReply(1), b = kvtest::UnitReply(2);
    ASSERT_NO_FATAL_FAILURE(SendFromSegment({{a.begin(), a.end()}}, COMPUTER));
    ASSERT_NO_FATAL_FAILURE(SendFromSegment({{b.begin(), b.end()}}, "255.255.255.255"));
    ASSERT_NO_FATAL_FAILURE(AwaitArrival(socket));

    std::vector<uint8_t> d(1024, 0xEE);
    ASSERT_EQ(socket.ReadData(d.data(), 1024), 62);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), d.begin()));
    EXPECT_TRUE(std::equal(b.begin(), b.end(), d.begin() + 31));
    EXPECT_EQ(d[62], 0);
    EXPECT_EQ(d[63], 0xEE);
}

// The event loop never runs here: the read itself fetches what waits.
TEST_F(SocketTest, ReadersFetchDatagramsNotYetAnnounced) {
    CUDPSocket socket;
    socket.CreateBroadcast(kv::LOCAL_PORT);
    ASSERT_NO_FATAL_FAILURE(SendFromSegment({Datagram(31, 0x11)}));
    ASSERT_NO_FATAL_FAILURE(AwaitArrival(socket));
    EXPECT_EQ(socket.GetDataLength(), 31);

    ASSERT_NO_FATAL_FAILURE(SendFromSegment({Datagram(31, 0x22)}));
    ASSERT_NO_FATAL_FAILURE(AwaitArrival(socket));
    uint8_t d[64];
    EXPECT_EQ(socket.ReadData(d, 64), 31) << "the ring was not empty, so nothing more is fetched";
    EXPECT_EQ(d[0], 0x11);
    EXPECT_EQ(socket.ReadData(d, 64), 31);
    EXPECT_EQ(d[0], 0x22);
}

// A datagram longer than the drain's 1000-byte buffer is lost, but the
// replies queued behind it must still come through in the same read.
TEST_F(SocketTest, OneDrainTakesABatchAndTheNextTheRest) {
    CUDPSocket socket;
    socket.CreateBroadcast(kv::LOCAL_PORT);
    const int sent = CUDPSocket::MAX_DATAGRAMS_PER_DRAIN + 200;
    ASSERT_NO_FATAL_FAILURE(
        SendFromSegment(std::vector<std::vector<uint8_t>>(size_t(sent), Datagram(31, 0xB1))));
    ASSERT_NO_FATAL_FAILURE(AwaitArrival(socket));

    // Each count on an empty ring drains once.
    EXPECT_EQ(socket.GetDataLength(), CUDPSocket::MAX_DATAGRAMS_PER_DRAIN * 31);
    socket.ClearData();
    EXPECT_EQ(socket.GetDataLength(), 200 * 31);
    socket.ClearData();
    EXPECT_EQ(socket.GetDataLength(), 0);
}

TEST_F(SocketTest, OversizedDatagramIsLostWithoutHoldingBackTheRest) {
    CUDPSocket socket;
    socket.CreateBroadcast(kv::LOCAL_PORT);
    ASSERT_NO_FATAL_FAILURE(SendFromSegment({
        Datagram(1500, 0xA0),
        Datagram(31, 0xA1),
        Datagram(1001, 0xA2),
        Datagram(1000, 0xA3),  // fits exactly
        {},                    // an empty datagram adds nothing
        Datagram(31, 0xA4),
    }));
    ASSERT_NO_FATAL_FAILURE(AwaitArrival(socket));

    std::vector<uint8_t> d(4096);
    ASSERT_EQ(socket.ReadData(d.data(), 4096), 31 + 1000 + 31);
    std::vector<uint8_t> expected = Datagram(31, 0xA1);
    for (const auto& more : {Datagram(1000, 0xA3), Datagram(31, 0xA4)})
        expected.insert(expected.end(), more.begin(), more.end());
    d.resize(expected.size());
    EXPECT_TRUE(d == expected);
}

TEST_F(SocketTest, EventLoopDrainsArrivalsWithoutAReader) {
    ProbeSocket socket;
    socket.CreateBroadcast(kv::LOCAL_PORT);
    ASSERT_NO_FATAL_FAILURE(SendFromSegment({Datagram(31, 0x31), Datagram(31, 0x32)}));

    QElapsedTimer clock;
    clock.start();
    while (socket.WritePos() < 62 && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(socket.WritePos(), 62);
}

// Without SO_REUSEADDR a second socket cannot silently share the port and
// take replies meant for the first; once the first is gone the port is free.
TEST_F(SocketTest, OnlyOneSocketHoldsThePort) {
    auto first = std::make_unique<CUDPSocket>();
    first->CreateBroadcast(kv::LOCAL_PORT);
    ASSERT_TRUE(first->IsBound());

    CUDPSocket second;
    second.CreateBroadcast(kv::LOCAL_PORT);
    EXPECT_FALSE(second.IsBound());
    uint8_t d[4];
    EXPECT_EQ(second.ReadData(d, 4), 0);
    EXPECT_EQ(second.SendTo(kv::DISCOVERY_REQUEST, kv::REQUEST_LEN, kv::DISCOVERY_PORT), -1);

    first.reset();
    second.CreateBroadcast(kv::LOCAL_PORT);
    EXPECT_TRUE(second.IsBound());
}

}  // namespace
