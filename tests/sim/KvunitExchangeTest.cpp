// kvunit on the segment, spoken to from the computer's side with a plain
// socket on port 3001: what each request, command and option makes it send.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "tests/support/Kvunit.h"
#include "tests/support/TempFile.h"
#include "wire/Commands.h"
#include "wire/DeviceRecord.h"

namespace {

using kvtest::ComputerSocket;
using kvtest::Kvunit;
using kvtest::TempFile;
using Bytes = std::vector<uint8_t>;

// The three-byte search request; with a fourth byte it is refused as bad-length, as a case below
// shows.
const Bytes KVD = {'K', 'V', 'D'};
// How long "nothing came" is waited for.
constexpr int SILENCE_MS = 300;

// MAC of unit n when kvunit runs with --units, so unit 1 is 00:0A:3B:00:00:01, as the expected
// sets below show. The last byte is a uint8_t, so n wraps above 255.
std::array<uint8_t, 6> Mac(int unit) { return {0x00, 0x0A, 0x3B, 0x00, 0x00, uint8_t(unit)}; }

// The MAC sits at bytes 13 to 18 of a reply, so a datagram shorter than 19 bytes gives an empty
// string.
std::string MacText(const Bytes& datagram) {
    return datagram.size() >= 19 ? kv::FormatMac(&datagram[13]) : "";
}

Bytes NetworkCommand(const std::array<uint8_t, 6>& mac, const char types[5]) {
    kv::NetworkSettings s;
    const uint8_t ip[4] = {192, 168, 1, 60}, mask[4] = {255, 255, 255, 0};
    std::memcpy(s.ipAddress, ip, 4);
    std::memcpy(s.netmask, mask, 4);
    std::memcpy(s.macAddress, mac.data(), 6);
    for (int k = 0; k < 4; ++k) s.tcpPort[k] = 4001u + unsigned(k);
    auto c = kv::BuildNetworkCommand(s);
    std::memcpy(&c[kv::kvs::PORT_TYPE], types, 4);  // raw codes, ':' included
    return {c.begin(), c.end()};
}

// Builds a KVI command carrying the unit's MAC, the connection index and the credentials as given.
Bytes WirelessCommand(const std::array<uint8_t, 6>& mac, int connection, const std::string& user,
                      const std::string& password) {
    kv::WirelessSettings s;
    std::memcpy(s.macAddress, mac.data(), 6);
    s.connectionIndex = connection;
    s.userName = user;
    s.password = password;
    const auto c = kv::BuildWirelessCommand(s);
    return {c.begin(), c.end()};
}

// Grows with 0x04 bytes or truncates. The cases below take the KVS command from 29 to 28 bytes and
// the KVI command from 70 to 71 bytes.
Bytes Resized(Bytes b, size_t len) {
    b.resize(len, 0x04);
    return b;
}

// Each test owns one computer-side socket for its whole run, while m_unit is replaced whenever a
// test starts kvunit with other arguments.
class KvunitExchange : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_computer.ok()) << m_computer.error(); }

    // Assigning to the unique_ptr destroys any previous Kvunit before Start runs; the result is
    // nodiscard, so callers ASSERT on it.
    [[nodiscard]] bool StartUnits(std::vector<std::string> args) {
        m_unit = std::make_unique<Kvunit>(std::move(args));
        const bool started = m_unit->Start();
        EXPECT_TRUE(started) << m_unit->error();
        return started;
    }

    // Everything that arrives for one request: expect datagrams, then silence.
    std::vector<ComputerSocket::Arrival> Exchange(const Bytes& request, size_t expect,
                                                  int timeoutMs = 2000) {
        EXPECT_TRUE(m_computer.Broadcast(request));
        // Waits for expect datagrams, then keeps reading until SILENCE_MS passes with none.
        // Anything beyond the expected count is returned too and can be counted; with expect 0
        // only the silence wait remains.
        auto got = m_computer.ReceiveMany(expect, timeoutMs);
        while (auto extra = m_computer.Receive(SILENCE_MS)) got.push_back(std::move(*extra));
        return got;
    }

    // The current reply of each unit, by MAC.
    std::map<std::string, Bytes> Search(size_t units) {
        std::map<std::string, Bytes> replies;
        // Keyed by MAC, so reply order does not matter; two replies with one MAC would collapse
        // into one entry and fail the size check.
        for (auto& a : Exchange(KVD, units)) replies[MacText(a.bytes)] = a.bytes;
        EXPECT_EQ(replies.size(), units);
        return replies;
    }

    ComputerSocket m_computer;
    std::unique_ptr<Kvunit> m_unit;
};

TEST_F(KvunitExchange, EachRequestGetsOneReplyPerUnit) {
    // The second unit has types ';;;;' and firmware 1.0; only the first unit's reply is checked
    // byte for byte.
    TempFile file(
        "00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004\n"
        "00:0A:3B:F1:02:7D 1.0 10.0.0.9 255.0.0.0 ;;;; 1,2,3,4\n");
    // A 31-byte reply: 'KVC', firmware 4 and 12, IP, netmask, MAC at bytes 13 to 18 and type codes
    // at 19 to 22. Each port follows as two bytes, high first, so 4001 is 0x0F 0xA1.
    const Bytes fileUnit = {'K', 'V',  'C',  4,    12,   192,  168,  1,    50,  255, 255,
                            255, 0,    0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C, '1', 'A', ';',
                            '0', 0x0F, 0xA1, 0x0F, 0xA2, 0x0F, 0xA3, 0x0F, 0xA4};
    struct Case {
        std::vector<std::string> args;
        std::set<std::string> macs;
        std::string to;  // the replies' destination address
    };
    const Case cases[] = {
        {{"--units", "3"},
         {"00:0A:3B:00:00:01", "00:0A:3B:00:00:02", "00:0A:3B:00:00:03"},
         "255.255.255.255"},
        {{"--units", "3", "--unicast"},
         {"00:0A:3B:00:00:01", "00:0A:3B:00:00:02", "00:0A:3B:00:00:03"},
         "10.77.0.1"},
        {{"--file", file.path()}, {"00:0A:3B:F1:02:7C", "00:0A:3B:F1:02:7D"}, "255.255.255.255"},
    };
    for (const Case& c : cases) {
        // Every case has at least two arguments, so c.args[1] always exists.
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + (c.args.size() > 2 ? " " + c.args[2] : ""));
        ASSERT_TRUE(StartUnits(c.args));
        // Two rounds show that answering a search changes nothing: the second round gets the same
        // count and MACs.
        for (int round = 0; round < 2; ++round) {
            const auto got = Exchange(KVD, c.macs.size());
            std::set<std::string> macs;
            for (const auto& a : got) {
                EXPECT_EQ(a.bytes.size(), 31u);
                EXPECT_TRUE(kv::IsReply(a.bytes.data()));
                EXPECT_EQ(a.to, c.to);
                EXPECT_EQ(a.from, "10.77.0.2:3000");
                macs.insert(MacText(a.bytes));
                if (MacText(a.bytes) == "00:0A:3B:F1:02:7C") {
                    EXPECT_EQ(a.bytes, fileUnit);
                }
            }
            EXPECT_EQ(got.size(), c.macs.size()) << "round " << round;
            EXPECT_EQ(macs, c.macs);
        }
        // One log line per datagram, in the JSON log and on stdout alike.
        const size_t replies = 2 * c.macs.size();
        EXPECT_EQ(m_unit->Events("recv", "KVD").size(), 2u);
        const auto sends = m_unit->Events("send", "reply");
        EXPECT_EQ(sends.size(), replies);
        for (const auto& e : sends) {
            EXPECT_EQ(e.Get("to"), c.to + ":3001");
            EXPECT_EQ(e.Number("len"), 31);
            EXPECT_EQ(e.Bytes().size(), 31u);
        }
        const std::string out = m_unit->Stdout();
        size_t recvLines = 0, sendLines = 0;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            // The request goes from port 3001 to the limited broadcast on port 3000; each matching
            // line counts one request.
            recvLines +=
                line.rfind("recv 10.77.0.1:3001 -> 255.255.255.255:3000 KVD (3 bytes)", 0) == 0;
            // Every MAC in these cases starts with 00:0A:3B, so this prefix matches each reply
            // line, whatever the unit.
            sendLines += line.rfind("send reply 00:0A:3B:", 0) == 0 &&
                         line.find(" -> " + c.to + ":3001") != std::string::npos;
        }
        EXPECT_EQ(recvLines, 2u) << out;
        EXPECT_EQ(sendLines, replies) << out;
        EXPECT_EQ(m_unit->Stop(), 0);
    }
}

// The log tells a datagram sent to 255.255.255.255 from one sent to the
// segment's broadcast address or to the unit alone, so tests can hold a
// sender to the limited broadcast.
TEST_F(KvunitExchange, TheLogSaysWhereEachDatagramWasSent) {
    ASSERT_TRUE(StartUnits({"--units", "1"}));
    // The limited broadcast, the segment's broadcast address and the unit's own address, sent one
    // at a time.
    const std::string destinations[] = {"255.255.255.255", "10.77.0.255", "10.77.0.2"};
    for (const std::string& to : destinations) {
        ASSERT_TRUE(m_computer.SendTo(KVD, to)) << to;
        // Each send waits for its reply, so the three recv events are logged in the order of
        // destinations.
        EXPECT_EQ(m_computer.ReceiveMany(1, 2000).size(), 1u) << "no reply to a request to " << to;
    }
    const auto received = m_unit->WaitForEvents("recv", "KVD", 3);
    ASSERT_EQ(received.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(received[i].Get("to"), destinations[i] + ":3000");
        EXPECT_EQ(received[i].Get("from"), "10.77.0.1:3001");
    }
    EXPECT_EQ(m_unit->Stop(), 0);
}

TEST_F(KvunitExchange, NetworkCommandIsAppliedAndAcknowledgedWithTheNewSettings) {
    ASSERT_TRUE(StartUnits({"--units", "3"}));
    // A snapshot of all three replies before the command, to compare the bytes that must stay.
    const auto before = Search(3);
    // ':' is not a code the form sends, but whatever arrives is kept as it came.
    const Bytes command = NetworkCommand(Mac(2), "1A;:");
    // One acknowledgement is expected; the silence wait after it shows that the other two units
    // send nothing.
    const auto got = Exchange(command, 1);
    ASSERT_EQ(got.size(), 1u);
    const Bytes& ack = got[0].bytes;
    ASSERT_EQ(ack.size(), 31u);
    EXPECT_TRUE(kv::IsAcknowledgement(ack.data(), Mac(2).data()));
    // Reply bytes 5-30 carry the command's 3-28; the firmware stays.
    EXPECT_TRUE(std::equal(ack.begin() + 5, ack.end(), command.begin() + 3));
    const Bytes& old = before.at("00:0A:3B:00:00:02");
    // The first five bytes, 'KVC' and the firmware, come from the unit's old reply.
    EXPECT_TRUE(std::equal(ack.begin(), ack.begin() + 5, old.begin()));

    // Exactly one apply event, each field as text, the raw ':' type code included.
    const auto applied = m_unit->Events("apply", "KVS");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].Get("mac"), "00:0A:3B:00:00:02");
    EXPECT_EQ(applied[0].Get("ip"), "192.168.1.60");
    EXPECT_EQ(applied[0].Get("netmask"), "255.255.255.0");
    EXPECT_EQ(applied[0].Get("types"), "1A;:");
    EXPECT_EQ(applied[0].Get("ports"), "4001,4002,4003,4004");
    EXPECT_EQ(m_unit->Events("send", "ack").size(), 1u);
    EXPECT_NE(
        m_unit->Stdout().find("apply KVS 00:0A:3B:00:00:02 ip 192.168.1.60 mask 255.255.255.0 "
                              "types 1A;: ports 4001,4002,4003,4004\n"),
        std::string::npos);

    // The next search shows the new values for that unit only.
    const auto after = Search(3);
    // The unit's next reply equals the acknowledgement byte for byte, so the acknowledgement
    // carried the new state.
    EXPECT_EQ(after.at("00:0A:3B:00:00:02"), ack);
    EXPECT_EQ(after.at("00:0A:3B:00:00:01"), before.at("00:0A:3B:00:00:01"));
    EXPECT_EQ(after.at("00:0A:3B:00:00:03"), before.at("00:0A:3B:00:00:03"));
}

TEST_F(KvunitExchange, WirelessCommandIsAppliedAndAcknowledged) {
    ASSERT_TRUE(StartUnits({"--units", "2"}));
    const auto before = Search(2);
    // A user name that would break or forge log lines if written raw.
    const std::string user = "a\"b\\c\n{\"event\":\"stop\"}\xE9";
    const std::string password(30, 'p');
    const auto got = Exchange(WirelessCommand(Mac(1), 1, user, password), 1);
    ASSERT_EQ(got.size(), 1u);
    // The acknowledgement is the unit's reply: its network settings are untouched.
    EXPECT_EQ(got[0].bytes, before.at("00:0A:3B:00:00:01"));

    const auto applied = m_unit->Events("apply", "KVI");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].Get("mac"), "00:0A:3B:00:00:01");
    // Index 1 in the command is logged as connection "2"; stdout adds the label (Ethernet).
    EXPECT_EQ(applied[0].Get("connection"), "2");
    // The JSON log gives back the user name exactly, bytes that need escaping included.
    EXPECT_EQ(applied[0].Get("user"), user);
    EXPECT_EQ(applied[0].Get("password"), password);
    // No unparsed line and no stop event: the embedded newline and JSON neither split the record
    // nor forged a new one.
    EXPECT_TRUE(m_unit->Events("unparsed").empty());
    EXPECT_TRUE(m_unit->Events("stop").empty());
    // On stdout the name is quoted with a backslash before each quote and backslash. The newline
    // and 0xE9 are written as \x0A and \xE9.
    EXPECT_NE(
        m_unit->Stdout().find("apply KVI 00:0A:3B:00:00:01 connection \"2\" (Ethernet) user "
                              "\"a\\\"b\\\\c\\x0A{\\\"event\\\":\\\"stop\\\"}\\xE9\" password \"" +
                              password + "\"\n"),
        std::string::npos)
        << m_unit->Stdout();
    EXPECT_EQ(Search(2), before);
}

TEST_F(KvunitExchange, DatagramsForNoUnitOrOfAnotherShapeGetNothing) {
    ASSERT_TRUE(StartUnits({"--units", "2"}));
    const auto before = Search(2);
    // A genuine reply taken from a unit; sent back, it must be ignored like any other unknown
    // magic.
    Bytes reply = before.begin()->second;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* kind;
        const char* reason;
    };
    // The kind comes from the first three bytes. A known magic with the wrong length is
    // bad-length, and a command for no unit's MAC is unknown-mac. Anything else, empty and lower
    // case included, is other with unknown-magic.
    const Case cases[] = {
        {"KVS for another MAC", NetworkCommand(Mac(3), "1111"), "KVS", "unknown-mac"},
        {"KVI for another MAC", WirelessCommand(Mac(9), 0, "u", "p"), "KVI", "unknown-mac"},
        {"KVD with a fourth byte", {'K', 'V', 'D', 0}, "KVD", "bad-length"},
        {"KVS one byte short", Resized(NetworkCommand(Mac(1), "1111"), 28), "KVS", "bad-length"},
        {"KVI one byte long", Resized(WirelessCommand(Mac(1), 0, "u", "p"), 71), "KVI",
         "bad-length"},
        {"KVS far too long", Resized(NetworkCommand(Mac(1), "1111"), 3000), "KVS", "bad-length"},
        {"a reply", reply, "other", "unknown-magic"},
        {"kvd in lower case", {'k', 'v', 'd'}, "other", "unknown-magic"},
        {"two bytes", {'K', 'V'}, "other", "unknown-magic"},
        {"empty", {}, "other", "unknown-magic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With expect 0 only the silence wait runs, and it must end with nothing received.
        EXPECT_TRUE(Exchange(c.bytes, 0).empty());
        // Each case sends one datagram, so the latest recv and ignore events belong to it.
        const auto recv = m_unit->Events("recv").back();
        EXPECT_EQ(recv.Get("kind"), c.kind);
        EXPECT_EQ(recv.Number("len"), static_cast<long long>(c.bytes.size()));
        const auto ignored = m_unit->Events("ignore").back();
        EXPECT_EQ(ignored.Get("reason"), c.reason);
        EXPECT_EQ(ignored.Number("len"), static_cast<long long>(c.bytes.size()));
    }
    // The ignore events number exactly as many as the cases.
    EXPECT_EQ(m_unit->Events("ignore").size(), std::size(cases));
    EXPECT_TRUE(m_unit->Events("apply").empty());
    EXPECT_EQ(Search(2), before);
}

TEST_F(KvunitExchange, DiscoveryFaults) {
    // What each datagram is, in order of arrival: the junk block, a stray
    // datagram before a reply, or a reply (cut or padded when the fault says).
    enum Role { JUNK, STRAY, REPLY };
    struct Sent {
        Role role;
        size_t len;
    };
    struct Case {
        std::vector<std::string> fault;
        std::vector<Sent> sent;
    };
    // junk-first adds one 31-byte datagram before the replies. wrong-length sends 30 bytes, or
    // with N cuts or pads each reply to N. stray sends a 30-byte datagram, or one of N bytes,
    // before each reply. Faults combine.
    const Case cases[] = {
        {{"--fault", "junk-first"}, {{JUNK, 31}, {REPLY, 31}, {REPLY, 31}}},
        {{"--fault", "wrong-length"}, {{REPLY, 30}, {REPLY, 30}}},
        {{"--fault=wrong-length=40"}, {{REPLY, 40}, {REPLY, 40}}},
        {{"--fault", "wrong-length=1"}, {{REPLY, 1}, {REPLY, 1}}},
        {{"--fault", "junk-first", "--fault", "wrong-length=19"},
         {{JUNK, 31}, {REPLY, 19}, {REPLY, 19}}},
        {{"--fault", "stray"}, {{STRAY, 30}, {REPLY, 31}, {STRAY, 30}, {REPLY, 31}}},
        {{"--fault", "stray=45"}, {{STRAY, 45}, {REPLY, 31}, {STRAY, 45}, {REPLY, 31}}},
        {{"--fault", "junk-first", "--fault", "stray=3"},
         {{JUNK, 31}, {STRAY, 3}, {REPLY, 31}, {STRAY, 3}, {REPLY, 31}}},
    };
    // The replies as they are without a fault, in the order they are sent.
    std::vector<Bytes> normal;
    // A run without faults gives the reference replies; the comparison below relies on the units
    // answering in the same order each run.
    ASSERT_TRUE(StartUnits({"--units", "2"}));
    for (auto& a : Exchange(KVD, 2)) normal.push_back(a.bytes);
    ASSERT_EQ(normal.size(), 2u);
    m_unit->Stop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.back());
        std::vector<std::string> args = {"--units", "2"};
        args.insert(args.end(), c.fault.begin(), c.fault.end());
        ASSERT_TRUE(StartUnits(args));
        const auto got = Exchange(KVD, c.sent.size());
        ASSERT_EQ(got.size(), c.sent.size());
        const auto sends = m_unit->Events("send");
        ASSERT_EQ(sends.size(), c.sent.size());
        // Counts the replies already matched, so a stray is checked against the reply it precedes.
        // For stray=45 the order is normal[0], normal[0], normal[1], normal[1].
        size_t unit = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            const Bytes& b = got[i].bytes;
            const Sent& e = c.sent[i];
            EXPECT_EQ(b.size(), e.len) << i;
            EXPECT_EQ(sends[i].kind(), e.role == JUNK    ? "junk"
                                       : e.role == STRAY ? "stray"
                                                         : "reply");
            if (e.role == JUNK) {
                EXPECT_FALSE(kv::IsReply(b.data()));
                EXPECT_EQ(MacText(b), "02:00:00:00:00:00");
                continue;
            }
            // The unit's reply cut or padded: its own bytes as far as they go,
            // zeros beyond; a stray one carries a MAC no unit has.
            Bytes whole = normal[unit];
            if (e.role == STRAY) {
                const uint8_t strayMac[6] = {0x02, 0, 0, 0, 0, 0};
                // The stray is the next reply with its MAC, at bytes 13 to 18, replaced.
                std::memcpy(&whole[13], strayMac, 6);
            } else {
                ++unit;
            }
            // Bytes past the reply's 31 must be zero. wrong-length=40 leaves bytes 31 to 39 at 0,
            // while wrong-length=1 keeps only 'K'.
            for (size_t k = 0; k < b.size(); ++k)
                EXPECT_EQ(b[k], k < whole.size() ? whole[k] : 0)
                    << "datagram " << i << " byte " << k;
        }
        EXPECT_EQ(m_unit->Stop(), 0);
    }
}

TEST_F(KvunitExchange, ForeignAcknowledgementComesFirst) {
    struct Case {
        const char* units;
        const char* foreignMac;
    };
    // With one unit there is no other MAC to borrow: its own, last byte inverted.
    const Case cases[] = {{"2", "00:0A:3B:00:00:02"}, {"1", "00:0A:3B:00:00:FE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        ASSERT_TRUE(StartUnits({"--units", c.units, "--fault", "foreign-ack"}));
        const Bytes command = NetworkCommand(Mac(1), "1234");
        const auto got = Exchange(command, 2);
        ASSERT_EQ(got.size(), 2u);
        // The first datagram is a reply from another MAC, so it is no acknowledgement for unit 1;
        // the second is, and it carries the command.
        EXPECT_TRUE(kv::IsReply(got[0].bytes.data()));
        EXPECT_EQ(MacText(got[0].bytes), c.foreignMac);
        EXPECT_FALSE(kv::IsAcknowledgement(got[0].bytes.data(), Mac(1).data()));
        EXPECT_TRUE(kv::IsAcknowledgement(got[1].bytes.data(), Mac(1).data()));
        EXPECT_TRUE(std::equal(got[1].bytes.begin() + 5, got[1].bytes.end(), command.begin() + 3));
        const auto sends = m_unit->Events("send");
        ASSERT_EQ(sends.size(), 2u);
        EXPECT_EQ(sends[0].kind(), "foreign-ack");
        EXPECT_EQ(sends[1].kind(), "ack");
        // Discovery is untouched by this fault.
        EXPECT_EQ(Exchange(KVD, size_t(std::atoi(c.units))).size(), size_t(std::atoi(c.units)));
        EXPECT_EQ(m_unit->Stop(), 0);
    }
}

TEST_F(KvunitExchange, NoAckAppliesButStaysSilent) {
    ASSERT_TRUE(StartUnits({"--units", "1", "--no-ack"}));
    const Bytes command = NetworkCommand(Mac(1), "9876");
    // Neither the KVS nor the KVI command gets an answer, yet both are applied.
    for (const Bytes& c : {command, WirelessCommand(Mac(1), 0, "user", "pw")})
        EXPECT_TRUE(Exchange(c, 0).empty());
    EXPECT_EQ(m_unit->Events("apply").size(), 2u);
    const auto after = Exchange(KVD, 1);
    ASSERT_EQ(after.size(), 1u);
    // The next search shows that the network command took effect: bytes 5 onward equal the
    // command's bytes 3 onward.
    EXPECT_TRUE(std::equal(after[0].bytes.begin() + 5, after[0].bytes.end(), command.begin() + 3));
}

TEST_F(KvunitExchange, DelaysHoldBackOnlyTheirOwnAnswers) {
    // Generous bounds: the machine is shared, so only gross errors should fail.
    constexpr double DELAY = 0.4, EARLY = 0.35, LATE = 2.0;
    struct Case {
        const char* option;
        bool delaysReplies;
    };
    const Case cases[] = {{"--reply-delay", true}, {"--ack-delay", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_TRUE(StartUnits({"--units", "1", c.option, "400"}));
        // Request and command back to back: the undelayed answer must not wait
        // behind the delayed one.
        const double sent = ComputerSocket::Now();
        ASSERT_TRUE(m_computer.Broadcast(KVD));
        ASSERT_TRUE(m_computer.Broadcast(NetworkCommand(Mac(1), "1111")));
        // Datagrams are listed in arrival order, so the first is the one not held back.
        const auto got = m_computer.ReceiveMany(2, 3000);
        ASSERT_EQ(got.size(), 2u);
        const auto& prompt = got[0];
        const auto& delayed = got[1];
        // Only the acknowledgement carries the command's type codes.
        const auto isAck = [](const Bytes& b) { return std::memcmp(&b[19], "1111", 4) == 0; };
        // With --reply-delay the acknowledgement comes first; with --ack-delay the search reply
        // does.
        EXPECT_EQ(isAck(prompt.bytes), c.delaysReplies);
        EXPECT_EQ(isAck(delayed.bytes), !c.delaysReplies);
        EXPECT_LT(prompt.at - sent, DELAY);
        EXPECT_GE(delayed.at - sent, EARLY);
        EXPECT_LT(delayed.at - sent, LATE);
        EXPECT_EQ(m_unit->Stop(), 0);
    }
}

// Answers held back by a delay queue up to a bound; a flood past it is
// dropped, counted and logged, what was queued still leaves on time, and
// once the queue has drained the units answer again.
TEST_F(KvunitExchange, AFloodOfDelayedAnswersIsCutAtTheQueueLimit) {
    // The number of datagrams sent beyond the queue limit, each of which must be dropped.
    constexpr size_t EXTRA = 20;
    struct Case {
        const char* option;
        Bytes datagram;
        const char* kind;
    };
    const Case cases[] = {{"--reply-delay", KVD, "reply"},
                          {"--ack-delay", NetworkCommand(Mac(1), "1111"), "ack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_TRUE(StartUnits({"--units", "1", c.option, "1500"}));
        const auto ready = m_unit->Events("ready");
        ASSERT_EQ(ready.size(), 1u);
        // kvunit reports its queue limit in the ready event; this test needs it between 50 and
        // 1000.
        const size_t limit = size_t(ready[0].Number("queue_limit"));
        ASSERT_GE(limit, 25u * 2) << "a search's replies must fit";
        ASSERT_LE(limit, 1000u);

        // With one unit each datagram asks for one answer, so limit + 20 answers wait behind the
        // 1500 ms delay.
        for (size_t i = 0; i < limit + EXTRA; ++i) ASSERT_TRUE(m_computer.Broadcast(c.datagram));
        EXPECT_EQ(m_unit->WaitForEvents("recv", "", limit + EXTRA).size(), limit + EXTRA);
        const auto drops = m_unit->WaitForEvents("drop", c.kind, 1);
        ASSERT_FALSE(drops.empty());
        // The first drop event reports a single drop and the limit; the total shows in the stop
        // event.
        EXPECT_EQ(drops[0].Number("dropped"), 1);
        EXPECT_EQ(drops[0].Number("limit"), static_cast<long long>(limit));
        EXPECT_NE(m_unit->Stderr().find(std::string("kvunit: ") + c.kind + " dropped: "),
                  std::string::npos)
            << m_unit->Stderr();

        // What was queued leaves, and nothing more.
        EXPECT_EQ(m_computer.ReceiveMany(limit, 5000).size(), limit);
        EXPECT_FALSE(m_computer.Receive(SILENCE_MS));
        // After the drain a new datagram is answered again, after its delay, within 4000 ms.
        EXPECT_EQ(Exchange(c.datagram, 1, 4000).size(), 1u) << "nothing answered after a drain";

        EXPECT_EQ(m_unit->Stop(), 0);
        const auto stop = m_unit->Events("stop");
        ASSERT_EQ(stop.size(), 1u);
        EXPECT_EQ(stop[0].Number("dropped"), static_cast<long long>(EXTRA));
        // The send events cover the queued answers plus the one after the drain.
        EXPECT_EQ(m_unit->Events("send", c.kind).size(), limit + 1);
    }
}

}  // namespace
