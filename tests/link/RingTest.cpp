// The receive ring of CUDPSocket, filled directly (no socket is opened).
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "link/UdpSocket.h"

namespace {

constexpr int32_t RING = CUDPSocket::RING_SIZE;

// Reaches the ring without a network: writes bytes as a drain would and
// places the positions anywhere.
class Ring : public CUDPSocket {
public:
    void Put(const std::vector<uint8_t>& bytes) {
        AppendToRing(bytes.data(), int32_t(bytes.size()));
    }
    void PlaceAt(int32_t readPos, int32_t writePos) {
        m_nReadPos = readPos;
        m_nWritePos = writePos;
    }
    int32_t ReadPos() const { return m_nReadPos; }
    int32_t WritePos() const { return m_nWritePos; }
    uint8_t At(int32_t i) const { return m_pRing[i]; }
    // Unread bytes, read straight from the ring without moving anything.
    std::vector<uint8_t> Unread() const {
        std::vector<uint8_t> out;
        for (int32_t i = m_nReadPos; i != m_nWritePos; i = (i + 1) % RING)
            out.push_back(m_pRing[i]);
        return out;
    }
    void Fill(uint8_t value) { std::fill_n(m_pRing.get(), RING, value); }
};

std::vector<uint8_t> Bytes(int count, uint8_t first = 1) {
    std::vector<uint8_t> v(static_cast<size_t>(count));
    std::iota(v.begin(), v.end(), first);
    return v;
}

TEST(Ring, EmptyReadReturnsZeroAndTerminates) {
    Ring ring;
    uint8_t d[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(ring.ReadData(d, 4), 0);
    EXPECT_EQ(d[0], 0);
    EXPECT_EQ(d[1], 0xEE);

    ring.Put(Bytes(5));
    for (int32_t n : {0, -1, -1000}) {
        d[0] = 0xEE;
        EXPECT_EQ(ring.ReadData(d, n), 0) << "n = " << n;
        EXPECT_EQ(d[0], 0xEE) << "n = " << n << " leaves the destination alone";
    }
    EXPECT_EQ(ring.GetDataLength(), 5);
}

TEST(Ring, ShortReadLeavesTheRestWithoutTerminator) {
    Ring ring;
    ring.Put(Bytes(40));
    uint8_t d[32];
    d[31] = 0xEE;
    EXPECT_EQ(ring.ReadData(d, 31), 31);
    EXPECT_EQ(d[31], 0xEE) << "a full read writes no zero byte";
    EXPECT_EQ(std::vector<uint8_t>(d, d + 31), Bytes(31));
    EXPECT_EQ(ring.GetDataLength(), 9);

    uint8_t rest[20];
    std::fill_n(rest, 20, 0xEE);
    EXPECT_EQ(ring.ReadData(rest, 20), 9);
    EXPECT_EQ(std::vector<uint8_t>(rest, rest + 9), Bytes(9, 32));
    EXPECT_EQ(rest[9], 0);
    EXPECT_EQ(rest[10], 0xEE);
}

TEST(Ring, WrapsAtTheEndInArrivalOrder) {
    Ring ring;
    ring.PlaceAt(RING - 1, RING - 1);
    ring.Put({0xA0});
    EXPECT_EQ(ring.WritePos(), 0);
    EXPECT_EQ(ring.At(RING - 1), 0xA0);

    ring.PlaceAt(RING - 6, RING - 6);
    ring.Put(Bytes(10));
    EXPECT_EQ(ring.WritePos(), 4);
    EXPECT_EQ(ring.At(RING - 1), 6);
    EXPECT_EQ(ring.At(0), 7);
    EXPECT_EQ(ring.GetDataLength(), 10);

    uint8_t d[16];
    EXPECT_EQ(ring.ReadData(d, 16), 10);
    EXPECT_EQ(std::vector<uint8_t>(d, d + 10), Bytes(10));
    EXPECT_EQ(d[10], 0);
    EXPECT_EQ(ring.ReadPos(), 4);
}

TEST(Ring, CountsAcrossTheWrap) {
    struct Case {
        int32_t read, write, unread;
    };
    const Case cases[] = {
        {999990, 10, 20}, {10, 999990, 999980}, {0, RING - 1, RING - 1}, {500, 499, RING - 1},
        {7, 7, 0},
    };
    Ring ring;
    for (const Case& c : cases) {
        ring.PlaceAt(c.read, c.write);
        EXPECT_EQ(ring.GetDataLength(), c.unread) << "read " << c.read << ", write " << c.write;
    }
    ring.PlaceAt(999990, 10);
    ring.ClearData();
    EXPECT_EQ(ring.GetDataLength(), 0);
    EXPECT_EQ(ring.ReadPos(), 0);
    EXPECT_EQ(ring.WritePos(), 0);
}

// With nothing read for long enough the ring fills up. A writer that kept
// going would run over the oldest unread bytes; the newest datagram is the
// one given up, whole, so the replies cut from the ring stay aligned.
TEST(Ring, FullRingKeepsUnreadBytesAndDropsTheNewest) {
    struct Case {
        int32_t read, write, datagram;
        bool stored;
    };
    const Case cases[] = {
        {0, RING - 32, 31, true},    // exactly fills it: 999,999 unread
        {0, RING - 31, 31, false},   // one byte short of room
        {0, RING - 1, 1, false},     // already full
        {500, 499, 1, false},        // full across the wrap
        {500, 400, 31, true},        // 99 free bytes, before the read position
        {500, 400, 100, false},      // 99 free bytes
        {500, RING - 10, 31, true},  // wraps the write position
        {5, RING - 5, 9, true},      // free space split by the wrap, filled
        {5, RING - 5, 10, false},    // free space split by the wrap, too small
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "read " << c.read << ", write " << c.write << ", datagram " << c.datagram);
        Ring ring;
        ring.Fill(0x55);
        ring.PlaceAt(c.read, c.write);
        const std::vector<uint8_t> before = ring.Unread();
        const std::vector<uint8_t> datagram(size_t(c.datagram), 0xC3);

        ring.Put(datagram);

        std::vector<uint8_t> expected = before;
        if (c.stored) expected.insert(expected.end(), datagram.begin(), datagram.end());
        EXPECT_EQ(ring.ReadPos(), c.read);
        EXPECT_EQ(ring.GetDataLength(), int32_t(expected.size()));
        EXPECT_TRUE(ring.Unread() == expected);
    }
}

// Once read, the space is free again for the next datagram.
TEST(Ring, ReadingMakesRoomAgain) {
    Ring ring;
    ring.Fill(0x55);
    ring.PlaceAt(0, RING - 10);
    ring.Put(Bytes(31));
    EXPECT_EQ(ring.WritePos(), RING - 10);

    std::vector<uint8_t> sink(1024);
    EXPECT_EQ(ring.ReadData(sink.data(), 1024), 1024);
    ring.Put(Bytes(31));
    EXPECT_EQ(ring.WritePos(), 21);
    EXPECT_EQ(ring.GetDataLength(), RING - 10 - 1024 + 31);
}

}  // namespace
