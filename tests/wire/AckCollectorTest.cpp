// Gathering the acknowledgement: the first 31 bytes after a command decide,
// whatever datagrams or reads carry them, and nothing after them counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/Replies.h"
#include "wire/AckCollector.h"

namespace {

using Bytes = std::vector<uint8_t>;
using kv::AckCollector;

const std::array<uint8_t, 6> MAC = {0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C};

Bytes Of(const kvtest::Reply& r, size_t from = 0, size_t to = kv::RECORD_LEN) {
    return Bytes(r.begin() + long(from), r.begin() + long(to));
}

Bytes Joined(const std::vector<Bytes>& pieces) {
    Bytes all;
    for (const Bytes& p : pieces) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The bytes the collector keeps: the first 31 fed, or all when fewer.
Bytes Kept(const AckCollector& c) { return Bytes(c.first(), c.first() + c.size()); }

TEST(AckCollector, TheFirst31BytesDecide) {
    const auto ACK = AckCollector::ACKNOWLEDGED, REFUSED = AckCollector::REFUSED,
               PENDING = AckCollector::PENDING;
    const kvtest::Reply ack = kvtest::MakeReply(MAC);
    const kvtest::Reply foreign = kvtest::MakeReply({0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x83});
    const kvtest::Reply otherMagic = kvtest::MakeReply(MAC, {10, 0, 0, 9}, "KVX");
    kvtest::Reply settingsDiffer = ack;  // the new settings need not be echoed
    settingsDiffer[kv::reply::IP_ADDRESS] = 1;
    settingsDiffer[30] = 0xEE;
    const Bytes junk = {0xDE, 0xAD, 0xBE, 0xEF, 'K', 'V', 'C', 0, 1};

    struct Case {
        const char* name;
        std::vector<Bytes> feeds;                  // in arrival order
        std::vector<AckCollector::Verdict> after;  // the verdict after each
    };
    const Case cases[] = {
        {"the acknowledgement whole", {Of(ack)}, {ACK}},
        {"in three reads", {Of(ack, 0, 1), Of(ack, 1, 30), Of(ack, 30)}, {PENDING, PENDING, ACK}},
        {"more bytes behind it in the same read", {Joined({Of(ack), junk})}, {ACK}},
        {"other fields differ", {Of(settingsDiffer)}, {ACK}},
        {"an empty datagram first changes nothing", {{}, Of(ack)}, {PENDING, ACK}},
        {"30 bytes, the 31st still to come", {Of(ack, 0, 30)}, {PENDING}},
        {"another unit's reply first", {Of(foreign), Of(ack)}, {REFUSED, REFUSED}},
        {"the right MAC under another magic", {Of(otherMagic), Of(ack)}, {REFUSED, REFUSED}},
        {"30 bytes of another reply: the acknowledgement's first byte makes the 31st",
         {Of(foreign, 0, 30), Of(ack)},
         {PENDING, REFUSED}},
        {"a byte of something else ahead shifts the acknowledgement",
         {{'K'}, Of(ack)},
         {PENDING, REFUSED}},
        {"nothing after a refusal counts, not even the acknowledgement again",
         {Of(foreign), Of(ack), Of(ack)},
         {REFUSED, REFUSED, REFUSED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.feeds.size(), c.after.size());
        AckCollector collector(MAC.data());
        EXPECT_EQ(collector.verdict(), PENDING);
        for (size_t i = 0; i < c.feeds.size(); ++i) {
            // Exactly as long as its contents, so a read past them shows
            // under the sanitizers.
            const Bytes feed = c.feeds[i];
            EXPECT_EQ(collector.Feed(feed.data(), feed.size()), c.after[i]) << "feed " << i;
            EXPECT_EQ(collector.verdict(), c.after[i]);
            EXPECT_EQ(collector.Pending(), c.after[i] == PENDING);
        }
        Bytes first = Joined(c.feeds);
        first.resize(std::min(first.size(), size_t(kv::RECORD_LEN)));
        EXPECT_EQ(Kept(collector), first);
    }
}

// However the bytes are cut into datagrams or reads, the verdict comes on
// the read that completes the 31st byte and is the one the 31 bytes give
// taken whole.
TEST(AckCollector, WhereverTheBytesAreCut) {
    const kvtest::Reply ack = kvtest::MakeReply(MAC);
    const kvtest::Reply foreign = kvtest::MakeReply({0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x83});
    struct Case {
        const char* name;
        Bytes stream;
        AckCollector::Verdict verdict;
    };
    const Case cases[] = {
        {"acknowledgement, then another reply", Joined({Of(ack), Of(foreign)}),
         AckCollector::ACKNOWLEDGED},
        {"another reply, then the acknowledgement", Joined({Of(foreign), Of(ack)}),
         AckCollector::REFUSED},
        {"two bytes ahead of the acknowledgement", Joined({{'K', 'V'}, Of(ack)}),
         AckCollector::REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes first(c.stream.begin(), c.stream.begin() + kv::RECORD_LEN);
        for (size_t a = 0; a <= c.stream.size(); ++a) {
            for (size_t b = a; b <= c.stream.size(); ++b) {
                AckCollector collector(MAC.data());
                const size_t cuts[] = {0, a, b, c.stream.size()};
                for (int k = 0; k < 3; ++k) {
                    const Bytes piece(c.stream.begin() + long(cuts[k]),
                                      c.stream.begin() + long(cuts[k + 1]));
                    const auto v = collector.Feed(piece.data(), piece.size());
                    const bool complete = cuts[k + 1] >= size_t(kv::RECORD_LEN);
                    ASSERT_EQ(v, complete ? c.verdict : AckCollector::PENDING)
                        << "cut at " << a << " and " << b << ", piece " << k;
                }
                ASSERT_EQ(Kept(collector), first) << "cut at " << a << " and " << b;
            }
        }
    }
}

// The command's MAC is the collector's own copy: the buffer it came from
// may change or go while the wait runs.
TEST(AckCollector, KeepsItsOwnCopyOfTheMac) {
    std::array<uint8_t, 6> mac = MAC;
    AckCollector collector(mac.data());
    mac[5] ^= 0xFF;
    const kvtest::Reply ack = kvtest::MakeReply(MAC);
    EXPECT_EQ(collector.Feed(ack.data(), ack.size()), AckCollector::ACKNOWLEDGED);
}

}  // namespace
