// kvctl on a computer with two cards (kv0, the default route, and kv1), a
// kvunit on the segment of each.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Kvctl.h"
#include "tests/support/Kvunit.h"
#include "tests/support/Segment.h"
#include "tests/support/TempFile.h"
#include "wire/Protocol.h"

namespace {

using kvtest::Kvunit;
using kvtest::RunKvctl;
using kvtest::TempFile;

// mac,card of each unit found, in answer order.
std::vector<std::string> MacsAndCards(const std::string& csv) {
    std::vector<std::string> found;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line))
        found.push_back(line.substr(0, 17) + "," + line.substr(line.rfind(',') + 1));
    return found;
}

class KvctlTwoCards : public ::testing::Test {
protected:
    void SetUp() override {
        if (kvtest::SegmentNamespace(2).empty())
            GTEST_SKIP() << "needs scripts/netns-run --two-cards";
    }
    TempFile m_second{"00:0A:3B:00:02:01 1.1 10.78.0.20 255.255.255.0 1111 5101,5102,5103,5104\n"};
};

TEST_F(KvctlTwoCards, EachUnitNamesItsCardAndInterfaceChooses) {
    Kvunit first({"--units", "2"}, 1);
    Kvunit second({"--file", m_second.path()}, 2);
    ASSERT_TRUE(first.Start()) << first.error();
    ASSERT_TRUE(second.Start()) << second.error();

    struct Case {
        std::vector<std::string> interfaces;
        std::vector<std::string> found;  // sorted
        size_t firstHears, secondHears;  // requests each segment got
    };
    const Case cases[] = {
        {{}, {"00:0A:3B:00:00:01,kv0", "00:0A:3B:00:00:02,kv0", "00:0A:3B:00:02:01,kv1"}, 2, 2},
        {{"kv1"}, {"00:0A:3B:00:02:01,kv1"}, 0, 2},
        {{"kv0"}, {"00:0A:3B:00:00:01,kv0", "00:0A:3B:00:00:02,kv0"}, 2, 0},
        {{"kv1", "kv0"},
         {"00:0A:3B:00:00:01,kv0", "00:0A:3B:00:00:02,kv0", "00:0A:3B:00:02:01,kv1"},
         2,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interfaces.empty() ? "every card" : c.interfaces[0]);
        const size_t firstBefore = first.Events("recv", "KVD").size();
        const size_t secondBefore = second.Events("recv", "KVD").size();
        std::vector<std::string> args = {"scan", "--format", "csv", "--time", "0.3"};
        for (const auto& i : c.interfaces) args.insert(args.end(), {"--interface", i});
        const auto r = RunKvctl(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto found = MacsAndCards(r.out);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.found) << r.out;
        EXPECT_EQ(first.WaitForEvents("recv", "KVD", firstBefore + c.firstHears, 300).size() -
                      firstBefore,
                  c.firstHears);
        EXPECT_EQ(second.WaitForEvents("recv", "KVD", secondBefore + c.secondHears, 300).size() -
                      secondBefore,
                  c.secondHears);
    }
}

// With --interface, what arrives on another card is counted and ignored,
// even a well-formed reply.
TEST_F(KvctlTwoCards, RepliesFromACardNotChosenAreIgnored) {
    Kvunit second({"--file", m_second.path()}, 2);
    ASSERT_TRUE(second.Start()) << second.error();
    auto chatter = kvtest::RunOnSegment(
        [] {
            kvtest::UdpPeer peer(3000);
            const uint8_t reply[31] = {'K', 'V', 'C', 1,    0,    10,   77,   0,    9,   255,
                                       255, 255, 0,   0x00, 0x0A, 0x3B, 0x00, 0x01, 0x09};
            kvtest::SignalReady();
            for (int i = 0; i < 20; ++i) {
                peer.SendTo("255.255.255.255", 3001, reply, sizeof reply);
                usleep(50000);
            }
            return 0;
        },
        1);
    ASSERT_TRUE(chatter.WaitReady());
    const auto r = RunKvctl({"scan", "--interface", "kv1", "--time", "0.6"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(MacsAndCards(r.out), std::vector<std::string>{"00:0A:3B:00:02:01,kv1"});
    EXPECT_NE(r.err.find("datagrams ignored, not being one reply each: "), std::string::npos);
    EXPECT_NE(r.err.find(" from another card than --interface chose\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(chatter.Wait(), 0);
}

// The unit behind the second card never acknowledges: the other units are
// configured, and the summary, the results and the status say which failed.
TEST_F(KvctlTwoCards, ApplyGoesOnPastAUnitThatDoesNotAcknowledge) {
    Kvunit first({"--units", "2"}, 1);
    Kvunit second({"--file", m_second.path(), "--no-ack"}, 2);
    ASSERT_TRUE(first.Start()) << first.error();
    ASSERT_TRUE(second.Start()) << second.error();
    TempFile file(
        "mac,ip\n"
        "00:0A:3B:00:00:01,10.77.0.31\n"
        "00:0A:3B:00:02:01,10.78.0.31\n"
        "00:0A:3B:00:00:02,10.77.0.32\n");
    TempFile results("");
    const auto r = RunKvctl({"apply", file.path(), "--timeout", "1", "--results", results.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "kvctl: apply: 2 of 3 units acknowledged\n"
              "kvctl: failed: line 3: 00:0A:3B:00:02:01: not-acknowledged: no acknowledgement "
              "within 1.0 s\n");
    EXPECT_EQ(results.Read(),
              "line,mac,result,reason\n"
              "2,00:0A:3B:00:00:01,acknowledged,\n"
              "3,00:0A:3B:00:02:01,not-acknowledged,no acknowledgement within 1.0 s\n"
              "4,00:0A:3B:00:00:02,acknowledged,\n");
    const auto applied = first.WaitForEvents("apply", "KVS", 2);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].Get("ip"), "10.77.0.31");
    EXPECT_EQ(applied[1].Get("ip"), "10.77.0.32");
    const auto unacknowledged = second.WaitForEvents("apply", "KVS", 1);
    ASSERT_EQ(unacknowledged.size(), 1u) << "the command reached it";
    EXPECT_EQ(unacknowledged[0].Get("ip"), "10.78.0.31");
}

// A steady flood on the card --interface did not choose is ignored, and the
// wait for the acknowledgement still ends at --timeout: a reader that takes
// datagram after datagram while more keep coming must still look at the
// clock. Four senders, each handing the kernel 64 datagrams a call, outrun
// any reader on this machine's cores; the flood ends when kvctl has ended.
TEST_F(KvctlTwoCards, AFloodOnAnotherCardCannotStretchTheWait) {
    Kvunit first({"--units", "1", "--no-ack"}, 1);
    ASSERT_TRUE(first.Start()) << first.error();
    // Far longer than the scan and the wait, so a wait held by the flood shows
    // plainly; it is cut short when the test ends.
    static constexpr double FLOOD_SECONDS = 6;
    auto flood = kvtest::RunOnSegment(
        [] {
            auto send = [] {
                const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
                const int on = 1, size = kv::RECORD_LEN;
                setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
                // Where the kernel cannot cut one buffer into datagrams, one a call.
                const bool cut = setsockopt(fd, SOL_UDP, UDP_SEGMENT, &size, sizeof size) == 0;
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(kv::LOCAL_PORT);
                to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
                uint8_t datagrams[64 * kv::RECORD_LEN] = {'K', 'V', 'C'};
                const auto end =
                    std::chrono::steady_clock::now() + std::chrono::duration<double>(FLOOD_SECONDS);
                while (std::chrono::steady_clock::now() < end)
                    for (int i = 0; i < 100; ++i)
                        sendto(fd, datagrams, cut ? sizeof datagrams : size_t(kv::RECORD_LEN), 0,
                               reinterpret_cast<const sockaddr*>(&to), sizeof to);
                close(fd);
            };
            std::vector<std::thread> senders;
            for (int i = 0; i < 4; ++i) senders.emplace_back(send);
            kvtest::SignalReady();
            for (std::thread& t : senders) t.join();
            return 0;
        },
        2);
    ASSERT_TRUE(flood.WaitReady());
    const auto r = RunKvctl(
        {"set", "00:0A:3B:00:00:01", "--ip", "10.77.0.31", "--interface", "kv0", "--timeout", "1"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("no acknowledgement within 1.0 s"), std::string::npos) << r.err;
    const auto sent = first.WaitForEvents("recv", "KVS", 1);
    ASSERT_EQ(sent.size(), 1u) << r.err;
    // The scan before the command waits out the flood for a moment too
    // (kvunit's clock says how long); the wait after it is --timeout's. The
    // slack is for kvctl's start on cores the flood keeps busy.
    const double scan = sent[0].t() - first.Events("recv", "KVD").front().t();
    EXPECT_LT(r.seconds - scan, 1.0 + 1.5) << "the scan took " << scan << " s";
}

}  // namespace
