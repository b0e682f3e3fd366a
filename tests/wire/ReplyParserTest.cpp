// The search's parse step: bytes of one tick + the found list -> new records
// and the bytes kept for the next tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/support/Replies.h"
#include "wire/ReplyParser.h"

namespace {

// What the search keeps between ticks: the buffered bytes and the records.
struct Search {
    std::vector<uint8_t> buffered;
    kv::DeviceRecordList found;

    // One tick's read. The buffer handed over is exactly as long as its
    // contents, so a read or write past them shows under AddressSanitizer.
    void Tick(const uint8_t* data, size_t len) {
        std::vector<uint8_t> buf(buffered);
        buf.insert(buf.end(), data, data + len);
        const int left = kv::ParseReplies(buf.data(), int(buf.size()), found);
        ASSERT_GE(left, 0);
        ASSERT_LE(left, kv::RECORD_LEN - 1);
        buffered.assign(buf.begin(), buf.begin() + left);
    }
};

std::vector<uint8_t> Units(int first, int count) {
    std::vector<uint8_t> s;
    for (int n = first; n < first + count; ++n) kvtest::Append(s, kvtest::UnitReply(n));
    return s;
}

TEST(ReplyParser, ReplySplitAcrossTwoReadsIsCompleted) {
    const std::vector<uint8_t> stream = Units(0, 40);
    ASSERT_EQ(stream.size(), 1240u);
    Search search;

    search.Tick(stream.data(), 1024);
    EXPECT_EQ(search.found.size(), 33u);
    EXPECT_EQ(search.buffered.size(), 1u);

    search.Tick(stream.data() + 1024, stream.size() - 1024);
    ASSERT_EQ(search.found.size(), 40u);
    EXPECT_TRUE(search.buffered.empty());
    for (int n = 0; n < 40; ++n)
        EXPECT_EQ(search.found[n]->bytes, kvtest::UnitReply(n)) << "unit " << n;
}

TEST(ReplyParser, PieceWithoutMagicDiscardsTheWholeBuffer) {
    std::vector<uint8_t> stream = Units(0, 3);
    stream[kv::RECORD_LEN + 2] = 'D';  // the second piece reads "KVD"
    stream.push_back('K');             // the start of a fourth reply
    Search search;
    search.Tick(stream.data(), stream.size());
    ASSERT_EQ(search.found.size(), 1u);
    EXPECT_EQ(search.found[0]->bytes, kvtest::UnitReply(0));
    EXPECT_TRUE(search.buffered.empty()) << "the third reply and the partial fourth go too";

    // Records already taken stay, and later ticks start from fresh bytes.
    const std::vector<uint8_t> later = Units(1, 2);
    search.Tick(later.data(), later.size());
    EXPECT_EQ(search.found.size(), 3u);
}

TEST(ReplyParser, NothingToParse) {
    kv::DeviceRecordList found;
    uint8_t buf[31] = {'K', 'V', 'C'};
    EXPECT_EQ(kv::ParseReplies(buf, 0, found), 0);
    EXPECT_EQ(kv::ParseReplies(buf, -5, found), 0);
    EXPECT_EQ(kv::ParseReplies(buf, 30, found), 30);  // all kept, in place
    EXPECT_EQ(buf[0], 'K');
    EXPECT_TRUE(found.empty());
}

// A straightforward model of the search's buffer: piece by piece.
struct Model {
    std::vector<uint8_t> pending;
    std::vector<kvtest::Reply> found;

    void Tick(const uint8_t* data, size_t len) {
        pending.insert(pending.end(), data, data + len);
        size_t i = 0;
        while (pending.size() - i >= kv::RECORD_LEN) {
            kvtest::Reply piece;
            std::copy_n(pending.begin() + i, kv::RECORD_LEN, piece.begin());
            i += kv::RECORD_LEN;
            if (piece[0] != 'K' || piece[1] != 'V' || piece[2] != 'C') {
                pending.clear();
                return;
            }
            const bool known = std::any_of(found.begin(), found.end(), [&](const kvtest::Reply& r) {
                return std::equal(r.begin() + 13, r.begin() + 19, piece.begin() + 13);
            });
            if (!known) found.push_back(piece);
        }
        pending.erase(pending.begin(), pending.begin() + i);
    }
};

// Random streams of replies (often repeated), foreign datagrams of other
// lengths and odd bytes, cut into reads of random size up to 1024 bytes.
TEST(ReplyParser, AgreesWithModelOnRandomStreams) {
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    for (int streamNo = 0; streamNo < 3000; ++streamNo) {
        std::vector<uint8_t> stream;
        const int parts = pick(0, 60);
        for (int p = 0; p < parts; ++p) {
            switch (pick(0, 9)) {
                case 0: {  // a datagram of another length
                    const int len = pick(1, 40);
                    for (int b = 0; b < len; ++b) stream.push_back(uint8_t(pick(0, 255)));
                    break;
                }
                case 1:  // a lone byte of "KVC", to fake a reply start after a shift
                    stream.push_back("KVC"[pick(0, 2)]);
                    break;
                case 2: {  // a reply whose magic is almost right
                    kvtest::Reply r = kvtest::UnitReply(pick(0, 12));
                    r[pick(0, 2)] ^= uint8_t(1 << pick(0, 7));
                    kvtest::Append(stream, r);
                    break;
                }
                default:  // a unit from a small set, so duplicates are common
                    kvtest::Append(stream, kvtest::UnitReply(pick(0, 12)));
            }
        }

        Search search;
        Model model;
        size_t at = 0;
        int tick = 0;
        while (at < stream.size()) {
            const size_t len = std::min(stream.size() - at, size_t(pick(0, 1024)));
            search.Tick(stream.data() + at, len);
            model.Tick(stream.data() + at, len);
            at += len;
            ++tick;
            if (HasFatalFailure()) return;
            ASSERT_EQ(search.buffered, model.pending) << "stream " << streamNo << ", tick " << tick;
            ASSERT_EQ(search.found.size(), model.found.size())
                << "stream " << streamNo << ", tick " << tick;
            for (size_t k = 0; k < model.found.size(); ++k) {
                ASSERT_EQ(search.found[k]->bytes, model.found[k])
                    << "stream " << streamNo << ", record " << k;
            }
        }
    }
}

}  // namespace
