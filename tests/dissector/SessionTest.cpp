// A whole session recorded with tcpdump in a private network (kvunit with
// two units; kvctl scan, set, wifi, and a set that a unit running with
// --no-ack never acknowledges) and read back with the dissector: each
// frame shows what kvctl sent and kvunit logged, and the acknowledgements
// pair as kvctl decided them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/dissector/Analyser.h"
#include "tests/support/Kvctl.h"
#include "tests/support/Kvunit.h"
#include "tests/support/Program.h"
#include "wire/Codes.h"
#include "wire/DeviceRecord.h"
#include "wire/Names.h"
#include "wire/Protocol.h"

namespace {

using kvtest::Kvunit;
using kvtest::KvunitEvent;
using kvtest::RunKvctl;
using Bytes = std::vector<uint8_t>;

// Both MACs are written upper case, as they are passed to kvctl. The analyser's vexa.mac field is
// lower case, so each comparison goes through Lower().
const std::string UNIT1 = "00:0A:3B:00:00:01", UNIT2 = "00:0A:3B:00:00:02";

long FileSize(const std::string& path) {
    struct stat st {};
    // Returns -1 when stat fails. The file exists from SetUp on, so a real read returns its
    // current size, which may be 0 before tcpdump writes anything.
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// Lowercases ASCII letters only and leaves every other byte as it is, e.g. "00:0A:3B" becomes
// "00:0a:3b".
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// "4101,4002" as the analyser joins several values: "4101|4002".
std::string Joined(std::string s, char from = ',') {
    for (char& c : s)
        if (c == from) c = '|';
    return s;
}

// Treats each byte as a Latin-1 code point. A byte below 0x80 is copied. Any other byte becomes
// two: 0xC0 | its top two bits, then 0x80 | its low six bits, so 0xB5 gives 0xC2 0xB5. kvunit logs
// user and password in the first form, and the analyser shows them in the second.
std::string Utf8FromLatin1(const std::string& bytes) {
    std::string text;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            text += ch;
        } else {
            text += char(0xC0 | (c >> 6));
            text += char(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// Gives each test its own temporary capture file and removes it afterwards. Without KV_SEGMENT in
// the environment the test is skipped, not failed.
class Session : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("KV_SEGMENT")) GTEST_SKIP() << "needs scripts/netns-run";
        char name[] = "/tmp/kv-session-XXXXXX.pcap";
        // mkstemps replaces the six X's and keeps the last 5 characters, ".pcap", as the suffix.
        // The descriptor is closed at once because tcpdump opens the file by its name.
        const int fd = mkstemps(name, 5);
        ASSERT_GE(fd, 0);
        close(fd);
        m_capture = name;
    }
    void TearDown() override {
        // m_capture stays empty when SetUp skipped or failed before naming the file, so nothing is
        // unlinked in that case.
        if (!m_capture.empty()) unlink(m_capture.c_str());
    }

    // Once the file has stopped growing, every datagram sent is in it.
    void WaitForTheCaptureToSettle() {
        long size = -1;
        // Polls every 200 ms, at most 30 times, about 6 seconds. It returns as soon as two reads
        // in a row give the same size, and just falls through if the file is still growing.
        for (int i = 0; i < 30; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long now = FileSize(m_capture);
            if (now == size) return;
            size = now;
        }
    }

    std::string m_capture;
};

// Runs two kvunit sessions under one tcpdump. It then matches every captured frame against
// kvunit's recv and send logs, and checks the dissector's fields, trees and acknowledgement links.
TEST_F(Session, ReadsAsKvctlSentItAndKvunitLoggedIt) {
    // Debian's profile for tcpdump lets it write .pcap files; -Z root keeps
    // it from dropping to a user who may not write there.
    kvtest::BackgroundProgram tcpdump({"tcpdump", "-i", "kv0", "-n", "-U", "--immediate-mode", "-Z",
                                       "root", "-w", m_capture, "udp port 3000 or udp port 3001"});
    ASSERT_TRUE(tcpdump.Start());
    // Nothing is sent until tcpdump reports on stderr that it is listening, so the capture cannot
    // miss the first scan.
    ASSERT_TRUE(tcpdump.WaitForError("listening on", 10000)) << tcpdump.err();

    // The logs of both runs are appended in run order. Their indices therefore follow the
    // capture's order, and applied holds the first set, the wifi, then the silent set.
    std::vector<KvunitEvent> received, sent;
    std::vector<KvunitEvent> applied;
    {
        // Each Kvunit lives in its own block, so it is stopped and its logs are read before the
        // next one starts.
        Kvunit units({"--units", "2"});
        ASSERT_TRUE(units.Start()) << units.error();
        const auto scan = RunKvctl({"scan", "--time", "0.5", "--format", "csv"});
        ASSERT_EQ(scan.exitCode, 0) << scan.err;
        const auto set = RunKvctl({"set", UNIT1, "--ip", "10.0.0.5", "--netmask", "255.255.0.0",
                                   "--port", "1=4101:Power control", "--port",
                                   "3=4103:Digital CO2 probe", "--time", "0.5"});
        ASSERT_EQ(set.exitCode, 0) << set.err;
        const auto wifi = RunKvctl({"wifi", UNIT2, "--connection", "ethernet", "--user", "lab user",
                                    "--password-stdin", "--time", "0.5"},
                                   "p\xC3\xA4sswort\n");
        ASSERT_EQ(wifi.exitCode, 0) << wifi.err;
        units.Stop();
        received = units.Events("recv");
        sent = units.Events("send");
        applied = units.Events("apply");
    }
    {
        // With --no-ack the unit still applies the set (applied reaches three) but sends no
        // acknowledgement, so kvctl exits with 1.
        Kvunit silent({"--units", "1", "--no-ack"});
        ASSERT_TRUE(silent.Start()) << silent.error();
        const auto set = RunKvctl({"set", UNIT1, "--ip", "10.0.0.9", "--time", "0.5"});
        EXPECT_EQ(set.exitCode, 1) << "not acknowledged: " << set.err;
        // A last scan, as after "not acknowledged": it also carries the
        // capture past the command's wait.
        const auto scan = RunKvctl({"scan", "--time", "0.5"});
        EXPECT_EQ(scan.exitCode, 0) << scan.err;
        silent.Stop();
        for (const auto& e : silent.Events("recv")) received.push_back(e);
        for (const auto& e : silent.Events("send")) sent.push_back(e);
        for (const auto& e : silent.Events("apply")) applied.push_back(e);
    }
    WaitForTheCaptureToSettle();
    // tcpdump is stopped with SIGINT only after the file has stopped growing, so its last frames
    // are already in the file.
    EXPECT_EQ(tcpdump.Stop(SIGINT), 0) << tcpdump.err();
    ASSERT_EQ(applied.size(), 3u) << "two sets and a wifi";

    // Fields also returns frame.number, which is read below. A field a frame lacks comes back as
    // an empty string.
    const std::vector<std::string> names = {
        "udp.dstport",       "udp.payload",          "vexa.kind",     "vexa.mac",
        "vexa.ip",           "vexa.netmask",         "vexa.firmware", "vexa.port.tcp",
        "vexa.port.type",    "vexa.connection",      "vexa.user",     "vexa.password",
        "vexa.acknowledges", "vexa.acknowledged_in", "_ws.col.Info"};
    std::string err;
    // rows is indexed from 0 while frame numbers start at 1, so frame n is rows[n-1]. trees is
    // indexed by the frame number itself.
    const auto rows = kvtest::Fields(m_capture, names, &err);
    EXPECT_EQ(err, "") << "the analyser complained";
    auto trees = kvtest::Trees(m_capture, &err);
    ASSERT_FALSE(rows.empty());

    // Every datagram kvunit received and sent, in order, and nothing else.
    size_t in = 0, out = 0;
    std::vector<int> commands;  // frame numbers
    for (const auto& row : rows) {
        const int n = std::atoi(row.at("frame.number").c_str());
        SCOPED_TRACE("frame " + std::to_string(n) + ": " + row.at("_ws.col.Info"));
        // A datagram to DISCOVERY_PORT went to the units, so it must be the next entry of kvunit's
        // recv log; any other datagram is the next entry of its send log. in and out count how far
        // each log has been consumed.
        const bool toUnits = row.at("udp.dstport") == std::to_string(kv::DISCOVERY_PORT);
        auto& log = toUnits ? received : sent;
        size_t& next = toUnits ? in : out;
        ASSERT_LT(next, log.size()) << "a datagram kvunit did not log";
        const Bytes bytes = log[next++].Bytes();
        ASSERT_EQ(row.at("udp.payload"), kvtest::Hex(bytes));
        const std::string& tree = trees[n].vexa;
        EXPECT_EQ(tree.find("Malformed"), std::string::npos) << tree;
        EXPECT_EQ(trees[n].all.find("Lua Error"), std::string::npos) << trees[n].all;
        // The first three payload bytes are the kind: KVD for a request, KVC for a reply, KVS or
        // KVI for a command.
        const std::string magic(bytes.begin(), bytes.begin() + 3);
        EXPECT_EQ(row.at("vexa.kind"), magic);
        if (magic == "KVD") {
            EXPECT_EQ(row.at("_ws.col.Info"), "Discovery request");
        } else if (magic == "KVC") {
            // A reply shows the bytes kvunit sent, field by field, names
            // as the programs give them.
            ASSERT_EQ(bytes.size(), size_t(kv::RECORD_LEN));
            const auto r = kv::DeviceRecord::FromBytes(bytes.data());
            EXPECT_EQ(row.at("vexa.mac"), Lower(kv::FormatMac(r.macAddress())));
            EXPECT_EQ(row.at("vexa.ip"), kv::FormatDottedQuad(r.ipAddress()));
            EXPECT_EQ(row.at("vexa.netmask"), kv::FormatDottedQuad(r.netmask()));
            EXPECT_EQ(row.at("vexa.firmware"), kv::FormatFirmware(r.fwMajor(), r.fwMinor()));
            std::string ports;
            for (int k = 0; k < kv::SERIAL_PORT_COUNT; ++k) {
                // The TCP ports are joined with '|', as the analyser joins several values of one
                // field.
                ports += (k ? "|" : "") + std::to_string(r.tcpPort(k));
                const std::string type = "Equipment: " + kv::TypeText(r.portTypeCode(k)) + " (";
                EXPECT_NE(tree.find(type), std::string::npos) << type << "\n" << tree;
            }
            EXPECT_EQ(row.at("vexa.port.tcp"), ports);
            EXPECT_EQ(
                row.at("_ws.col.Info").rfind("Reply from " + kv::FormatMac(r.macAddress()), 0), 0u);
        } else {
            ASSERT_TRUE(magic == "KVS" || magic == "KVI") << magic;
            commands.push_back(n);
        }
    }
    EXPECT_EQ(in, received.size()) << "datagrams kvunit received are missing from the capture";
    EXPECT_EQ(out, sent.size()) << "datagrams kvunit sent are missing from the capture";

    // The commands, as kvctl was told and as kvunit applied them.
    ASSERT_EQ(commands.size(), 3u);
    // The commands are in the order kvctl sent them: the set, the wifi, then the set the silent
    // unit never acknowledged.
    const auto& set = rows[size_t(commands[0] - 1)];
    const auto& wifi = rows[size_t(commands[1] - 1)];
    const auto& silentSet = rows[size_t(commands[2] - 1)];
    EXPECT_EQ(set.at("vexa.mac"), Lower(UNIT1));
    EXPECT_EQ(set.at("vexa.ip"), "10.0.0.5");
    EXPECT_EQ(set.at("vexa.netmask"), "255.255.0.0");
    EXPECT_EQ(set.at("vexa.ip"), applied[0].Get("ip"));
    EXPECT_EQ(set.at("vexa.port.tcp"), Joined(applied[0].Get("ports")));
    const std::string ports = applied[0].Get("ports");
    ASSERT_EQ(ports.rfind("4101,", 0), 0u) << ports;
    // kvunit logs the ports comma-separated, while the Info column lists them space-separated
    // after "ports".
    std::string spaced = ports;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    EXPECT_EQ(set.at("_ws.col.Info"),
              "Network command for " + UNIT1 + ": 10.0.0.5/16, ports " + spaced);
    const std::string types = applied[0].Get("types");
    // kvunit logs one type code per serial port, four in all. Each code must appear in one of the
    // tree's "Equipment:" lines.
    ASSERT_EQ(types.size(), 4u);
    const std::string setTree = trees[commands[0]].vexa;
    EXPECT_NE(setTree.find("Serial port 1: TCP 4101, Power control"), std::string::npos) << setTree;
    EXPECT_NE(setTree.find("Serial port 3: TCP 4103, Digital CO2 probe"), std::string::npos)
        << setTree;
    for (int k = 0; k < 4; ++k) {
        const std::string type = "Equipment: " + kv::TypeText(uint8_t(types[size_t(k)])) + " (";
        EXPECT_NE(setTree.find(type), std::string::npos) << type;
    }

    EXPECT_EQ(wifi.at("vexa.mac"), Lower(UNIT2));
    // The analyser shows the connection value quoted, '2', for the ethernet choice kvctl was
    // given; kvunit logs it bare.
    EXPECT_EQ(wifi.at("vexa.connection"), "'2'");
    EXPECT_EQ(applied[1].Get("connection"), "2");
    EXPECT_NE(trees[commands[1]].vexa.find("Connection: Ethernet ('2')"), std::string::npos);
    EXPECT_EQ(wifi.at("vexa.user"), "lab user");
    EXPECT_EQ(wifi.at("vexa.user"), Utf8FromLatin1(applied[1].Get("user")));
    EXPECT_EQ(wifi.at("vexa.password"), "p\xC3\xA4sswort");
    EXPECT_EQ(wifi.at("vexa.password"), Utf8FromLatin1(applied[1].Get("password")));
    EXPECT_EQ(wifi.at("_ws.col.Info"),
              "Wireless command for " + UNIT2 + ": Ethernet, user \"lab user\"");

    EXPECT_EQ(silentSet.at("vexa.ip"), "10.0.0.9");
    EXPECT_EQ(silentSet.at("vexa.ip"), applied[2].Get("ip"));

    // The acknowledgements: each of the first two commands links to the
    // reply right after it, which links back; the third has none.
    for (int k = 0; k < 2; ++k) {
        // Frame command+1 is rows[command], the row right after the command. The command's
        // acknowledged_in must name it, and its acknowledges must name the command back.
        const int command = commands[size_t(k)];
        const auto& ack = rows[size_t(command)];
        EXPECT_EQ(rows[size_t(command - 1)].at("vexa.acknowledged_in"), ack.at("frame.number"));
        EXPECT_EQ(ack.at("vexa.acknowledges"), std::to_string(command));
        EXPECT_EQ(ack.at("vexa.mac"), rows[size_t(command - 1)].at("vexa.mac"));
    }
    EXPECT_EQ(silentSet.at("vexa.acknowledged_in"), "");
    // Only the silent set is flagged as not acknowledged, and no frame is flagged
    // other_unit_first.
    EXPECT_EQ(kvtest::FramesMatching(m_capture, "vexa.not_acknowledged"),
              std::set<int>{commands[2]});
    EXPECT_EQ(kvtest::FramesMatching(m_capture, "vexa.other_unit_first"), std::set<int>{});
    // Only the wifi command is flagged for carrying its password in clear.
    EXPECT_EQ(kvtest::FramesMatching(m_capture, "vexa.clear_password"), std::set<int>{commands[1]});
    int acknowledgements = 0;
    // Exactly two rows carry acknowledges, the replies to the two acknowledged commands; no scan
    // reply counts as an acknowledgement.
    for (const auto& row : rows) acknowledgements += !row.at("vexa.acknowledges").empty();
    EXPECT_EQ(acknowledgements, 2);
}

}  // namespace
