// The dissector as the network analyser runs it (tshark, two passes) on
// captures written here: every kind of datagram as our own builders make
// it, which datagram decides a command, and broken input of every length.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sim/SimUnit.h"
#include "tests/dissector/Analyser.h"
#include "tests/support/Program.h"
#include "wire/Commands.h"
#include "wire/Names.h"
#include "wire/Protocol.h"

namespace {

using kvtest::CaptureFile;
using kvtest::FieldRow;
using Bytes = std::vector<uint8_t>;

// The first test's expected text spells these addresses in upper case in the Info column and in
// lower case in vexa.mac.
const uint8_t MAC_A[6] = {0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C};
const uint8_t MAC_B[6] = {0x02, 0xFF, 0x00, 0x10, 0x20, 0x30};

// ip, mask and ports are taken by value, so the pointers handed to kvsim::MakeUnit stay valid
// through the call; every caller passes four type codes and four ports.
Bytes Reply(const uint8_t mac[6], uint8_t fwMajor, uint8_t fwMinor, std::vector<uint8_t> ip,
            std::vector<uint8_t> mask, const char* types, std::vector<uint16_t> ports) {
    // The reply as kvunit, which plays the units, builds it.
    const auto unit = kvsim::MakeUnit(mac, fwMajor, fwMinor, ip.data(), mask.data(),
                                      reinterpret_cast<const uint8_t*>(types), ports.data());
    // Only record.bytes is kept, and the first test checks it byte for byte against udp.payload.
    return Bytes(unit.record.bytes.begin(), unit.record.bytes.end());
}

Bytes Network(const uint8_t mac[6], std::vector<uint8_t> ip, std::vector<uint8_t> mask,
              std::vector<int> typeIndexes, std::vector<uint32_t> ports) {
    kv::NetworkSettings s;
    std::memcpy(s.macAddress, mac, 6);
    std::memcpy(s.ipAddress, ip.data(), 4);
    std::memcpy(s.netmask, mask.data(), 4);
    // typeIndexes and ports are read at positions 0 to 3, so each needs four entries. The first
    // test expects indexes {0, 9, 10, -1} to go out as codes '1', 'A', ';', '0'.
    for (int k = 0; k < 4; ++k) {
        s.typeIndex[k] = typeIndexes[size_t(k)];
        s.tcpPort[k] = ports[size_t(k)];
    }
    const auto c = kv::BuildNetworkCommand(s);
    return Bytes(c.begin(), c.end());
}

// A unit's settings restated with code bytes no list index gives.
Bytes Restating(const uint8_t mac[6], const char* types, std::vector<uint16_t> ports) {
    kv::UnitSettings s;
    std::memcpy(s.macAddress, mac, 6);
    const uint8_t ip[4] = {172, 16, 0, 1}, mask[4] = {255, 240, 0, 0};
    std::memcpy(s.ipAddress, ip, 4);
    std::memcpy(s.netmask, mask, 4);
    // types is copied as four raw bytes. tcpPort is filled from ports byte for byte, so ports must
    // hold at least sizeof s.tcpPort bytes.
    std::memcpy(s.typeCode, types, 4);
    std::memcpy(s.tcpPort, ports.data(), sizeof s.tcpPort);
    const auto c = kv::BuildNetworkCommand(s);
    return Bytes(c.begin(), c.end());
}

Bytes Wireless(const uint8_t mac[6], int connection, std::string user, std::string password) {
    kv::WirelessSettings w;
    std::memcpy(w.macAddress, mac, 6);
    // The cases pass -1 for no connection chosen, and expect the codes '0' for -1, '1' for 0 and
    // '2' for 1.
    w.connectionIndex = connection;
    w.userName = std::move(user);
    w.password = std::move(password);
    const auto c = kv::BuildWirelessCommand(w);
    return Bytes(c.begin(), c.end());
}

// The surrounding newlines make find match a whole line of the tree, exact indent included, and
// never a piece of a longer line.
std::string Line(const std::string& text) { return "\n" + text + "\n"; }

std::string Indent(int depth, const std::string& text) {
    // Four spaces per level: depth 2 puts eight spaces before the text.
    return Line(std::string(size_t(depth) * 4, ' ') + text);
}

// Each kind as our builders make it, from a table of settings, and what the
// analyser must show: the Info column, the fields, and lines of the tree
// (where the names of codes appear).
TEST(Dissector, ShowsWhatOurBuildersPutInEveryKind) {
    // The name of the first equipment type, which the expectations pair with code '1'.
    const std::string& types0 = kv::DeviceTypeNames()[0];
    struct Case {
        Bytes bytes;
        uint16_t port;
        std::string info;
        FieldRow fields;
        std::vector<std::string> lines;  // each an exact line, indented as shown
    };
    const std::string A = "00:0A:3B:F1:02:7C", B = "02:FF:00:10:20:30";
    const std::string a = "00:0a:3b:f1:02:7c", b = "02:ff:00:10:20:30";
    // Thirty characters, 26 letters and four digits. It fills the password field exactly, and with
    // six more characters it shows the builder cutting at 30.
    const std::string user30 = "abcdefghijklmnopqrstuvwxyz0123";
    const Case cases[] = {
        {Bytes(kv::DISCOVERY_REQUEST, kv::DISCOVERY_REQUEST + 3),
         kv::DISCOVERY_PORT,
         "Discovery request",
         {{"vexa.kind", "KVD"}},
         {Indent(1, "Kind: KVD (Discovery request)")}},
        {Reply(MAC_A, 1, 10, {192, 168, 1, 50}, {255, 255, 255, 0}, "1A;0",
               {4001, 4002, 4003, 4004}),
         kv::LOCAL_PORT,
         "Reply from " + A + " 192.168.1.50/24 fw 1.10",
         {{"vexa.kind", "KVC"},
          {"vexa.firmware", "1.10"},
          {"vexa.ip", "192.168.1.50"},
          {"vexa.netmask", "255.255.255.0"},
          {"vexa.mac", a},
          {"vexa.port", "1|2|3|4"},
          {"vexa.port.tcp", "4001|4002|4003|4004"},
          {"vexa.port.type", "'1'|'A'|';'|'0'"}},
         {Indent(1, "Serial port 1: TCP 4001, " + types0), Indent(2, "TCP port: 4001"),
          Indent(2, "Equipment: " + types0 + " ('1')"),
          Indent(2, "Equipment: MVE Tec 2000/3000 LN2 freezer ('A')"),
          Indent(2, "Equipment: Digital CO2 probe (';')"),
          Indent(1, "Serial port 4: TCP 4004, 0x30"), Indent(2, "Equipment: 0x30 ('0')")}},
        // A netmask that is no prefix is shown whole; codes without a name as 0xNN.
        {Reply(MAC_B, 4, 12, {10, 1, 2, 3}, {255, 0, 255, 0},
               ":\xFF"
               "92",
               {0, 65535, 1, 5000}),
         kv::LOCAL_PORT,
         "Reply from " + B + " 10.1.2.3/255.0.255.0 fw 4.12",
         {{"vexa.firmware", "4.12"},
          {"vexa.netmask", "255.0.255.0"},
          {"vexa.mac", b},
          {"vexa.port.tcp", "0|65535|1|5000"},
          {"vexa.port.type", "':'|'\\xff'|'9'|'2'"}},
         {Indent(2, "Equipment: 0x3A (':')"), Indent(2, "Equipment: 0xFF ('\\xff')"),
          Indent(2, "Equipment: Thermo Forma or Heraeus incubator ('9')"),
          Indent(1, "Serial port 4: TCP 5000, Thermo Revco ULT freezer")}},
        {Reply(MAC_B, 255, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, "5678", {1, 2, 3, 4}),
         kv::LOCAL_PORT,
         "Reply from " + B + " 0.0.0.0/0 fw 255.0",
         {{"vexa.firmware", "255.0"}},
         {}},
        {Reply(MAC_B, 0, 0, {10, 0, 0, 1}, {255, 255, 255, 128}, "5678", {1, 2, 3, 4}),
         kv::LOCAL_PORT,
         "Reply from " + B + " 10.0.0.1/25 fw 0.0",
         {},
         {}},
        {Reply(MAC_B, 0, 0, {10, 0, 0, 1}, {255, 255, 128, 255}, "5678", {1, 2, 3, 4}),
         kv::LOCAL_PORT,
         "Reply from " + B + " 10.0.0.1/255.255.128.255 fw 0.0",
         {},
         {}},
        {Network(MAC_A, {10, 0, 0, 5}, {255, 255, 0, 0}, {0, 9, 10, -1}, {4101, 4102, 4103, 4104}),
         kv::DISCOVERY_PORT,
         "Network command for " + A + ": 10.0.0.5/16, ports 4101 4102 4103 4104",
         {{"vexa.kind", "KVS"},
          {"vexa.ip", "10.0.0.5"},
          {"vexa.netmask", "255.255.0.0"},
          {"vexa.mac", a},
          {"vexa.port.tcp", "4101|4102|4103|4104"},
          {"vexa.port.type", "'1'|'A'|';'|'0'"},
          {"vexa.firmware", ""}},
         {Indent(1, "Kind: KVS (Network command)"),
          Indent(1, "Serial port 2: TCP 4102, MVE Tec 2000/3000 LN2 freezer")}},
        {Restating(MAC_B,
                   ":\x04"
                   "6"
                   "8",
                   {65535, 1, 0, 3000}),
         kv::DISCOVERY_PORT,
         "Network command for " + B + ": 172.16.0.1/12, ports 65535 1 0 3000",
         {{"vexa.port.type", "':'|'\\x04'|'6'|'8'"}, {"vexa.port.tcp", "65535|1|0|3000"}},
         {Indent(2, "Equipment: 0x04 ('\\x04')"), Indent(2, "Equipment: Power control ('6')"),
          Indent(2, "Equipment: Thermo Cryoplus LN2 freezer ('8')")}},
        {Wireless(MAC_A, 0, "lab", "s3cret pass"),
         kv::DISCOVERY_PORT,
         "Wireless command for " + A + ": Wireless, user \"lab\"",
         {{"vexa.kind", "KVI"},
          {"vexa.mac", a},
          {"vexa.connection", "'1'"},
          {"vexa.user", "lab"},
          {"vexa.password", "s3cret pass"}},
         {Indent(1, "Connection: Wireless ('1')"), Indent(1, "User name: lab"),
          Indent(1, "Password: s3cret pass"),
          Indent(2,
                 "[Expert Info (Warning/Security): The password travels in clear to every "
                 "host on the segment]")}},
        // An empty user name; a password that fills its field without a fill byte.
        {Wireless(MAC_B, 1, "", user30),
         kv::DISCOVERY_PORT,
         "Wireless command for " + B + ": Ethernet, user \"\"",
         {{"vexa.connection", "'2'"}, {"vexa.user", ""}, {"vexa.password", user30}},
         {Indent(1, "Connection: Ethernet ('2')"), Indent(1, "Password: " + user30)}},
        // Nothing chosen; the units' 8-bit characters; a text the builder cuts at 30.
        {Wireless(MAC_B, -1, "M\xFCller", user30 + "456789"),
         kv::DISCOVERY_PORT,
         "Wireless command for " + B + ": 0x30, user \"M\xC3\xBCller\"",
         {{"vexa.connection", "'0'"}, {"vexa.user", "M\xC3\xBCller"}, {"vexa.password", user30}},
         {Indent(1, "Connection: 0x30 ('0')")}},
        {Wireless(MAC_B, 1, "\xE9t\xE9 2024", "p\xE4ss"),
         kv::DISCOVERY_PORT,
         "Wireless command for " + B + ": Ethernet, user \"\xC3\xA9t\xC3\xA9 2024\"",
         {{"vexa.user", "\xC3\xA9t\xC3\xA9 2024"}, {"vexa.password", "p\xC3\xA4ss"}},
         {}},
    };

    // Far apart, so that no datagram decides a command here.
    CaptureFile capture;
    double t = 1000;
    // t is raised before each use, so the frames fall at 1010, 1020 and onward, ten seconds apart.
    for (const Case& c : cases) capture.Add(t += 10, c.port, c.bytes);
    const std::string path = capture.Save();
    ASSERT_FALSE(path.empty());

    // Repeated names each ask for the same column again, and the row's map keeps one entry. Every
    // frame gets a cell for every name, so a case that expects "" asserts that the field is
    // absent, as vexa.firmware on the network command.
    std::vector<std::string> names = {"_ws.col.Info", "udp.payload"};
    for (const Case& c : cases)
        for (const auto& [name, value] : c.fields) names.push_back(name);
    std::string err;
    const auto rows = kvtest::Fields(path, names, &err);
    EXPECT_EQ(err, "") << "the analyser complained";
    // A second tshark run over the same file prints the trees; err is overwritten with its own
    // complaints.
    const auto trees = kvtest::Trees(path, &err);
    EXPECT_EQ(err, "");
    // One row per frame is needed. A different count would mis-pair every case below, so the test
    // stops.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const FieldRow& row = rows[i];
        SCOPED_TRACE("frame " + row.at("frame.number") + ": " + c.info);
        // The payload is checked first so that a wrong capture is not blamed on the dissector; a
        // mismatch ends the whole test.
        ASSERT_EQ(row.at("udp.payload"), kvtest::Hex(c.bytes)) << "the capture holds the datagram";
        EXPECT_EQ(row.at("_ws.col.Info"), c.info);
        for (const auto& [name, value] : c.fields) EXPECT_EQ(row.at(name), value) << name;
        // Trees are keyed by frame number, which starts at 1.
        const kvtest::FrameTree& tree = trees.at(int(i) + 1);
        for (const std::string& line : c.lines)
            EXPECT_NE(tree.vexa.find(line), std::string::npos) << line << "\nin\n" << tree.vexa;
        // This is checked across the whole tree, since the analyser may report an error outside
        // the VEXA part.
        EXPECT_EQ(tree.all.find("Error/Malformed"), std::string::npos) << tree.vexa;
        EXPECT_EQ(tree.all.find("Lua Error"), std::string::npos) << tree.all;
    }
}

// What decides a command, as the tool decides it: the first datagram with
// bytes to reach port 3001 within the wait. Each scenario starts long after
// the one before has been decided; the last one ends the capture.
TEST(Dissector, PairsEachCommandWithTheDatagramThatDecidedIt) {
    // A third unit's address, for a reply from a unit the command was not sent to.
    const uint8_t MAC_C[6] = {0x00, 0x0A, 0x3B, 0x00, 0x00, 0x03};
    const Bytes kvs = Network(MAC_A, {10, 0, 0, 5}, {255, 255, 0, 0}, {0, 1, 2, 3}, {1, 2, 3, 4});
    const Bytes kvi = Wireless(MAC_A, 0, "lab", "pw");
    // ack is MAC_A's own reply, the one a command to MAC_A awaits; other comes from MAC_C.
    const Bytes ack = Reply(MAC_A, 1, 0, {10, 0, 0, 5}, {255, 255, 0, 0}, "1234", {1, 2, 3, 4});
    const Bytes other = Reply(MAC_C, 1, 0, {10, 0, 0, 7}, {255, 255, 0, 0}, "1234", {1, 2, 3, 4});
    const Bytes request(kv::DISCOVERY_REQUEST, kv::DISCOVERY_REQUEST + 3);
    Bytes longAck = ack;  // the tool reads the first 31 bytes of a longer datagram
    longAck.insert(longAck.end(), {0, 0, 0});
    // One byte short, so it is no command the tool builds.
    Bytes cutKvs = kvs;
    cutKvs.pop_back();

    // NONE marks replies, other datagrams, and commands that show no outcome because the capture
    // ended first or the datagram is no command.
    enum Outcome { NONE, ACKNOWLEDGED_IN, OTHER_FIRST, NOT_ACKNOWLEDGED };
    struct Step {
        double dt;  // seconds after the scenario's first datagram
        uint16_t port;
        Bytes bytes;
        Outcome outcome = NONE;  // what a command shows
        // On a command, this is the deciding datagram's step; on a reply with outcome NONE, it is
        // the command the reply acknowledges.
        int link = 0;            // the step (of this scenario) it links to, 1-based
    };
    struct Scenario {
        const char* what;
        std::vector<Step> steps;
    };
    // Commands go to the units' port, and replies come back to the tool's.
    const uint16_t UNITS = kv::DISCOVERY_PORT, TOOL = kv::LOCAL_PORT;
    // The steps put the end of the wait between 2.4 s, still acknowledged, and 2.6 s, not
    // acknowledged. The first datagram with bytes to reach the tool's port decides, even when it
    // is short or from another unit; a request to the units' port or an empty datagram decides
    // nothing.
    const Scenario scenarios[] = {
        {"the unit's reply", {{0, UNITS, kvs, ACKNOWLEDGED_IN, 2}, {0.3, TOOL, ack, NONE, 1}}},
        {"another unit's reply first; the right one after it cannot rescue",
         {{0, UNITS, kvi, OTHER_FIRST, 2}, {0.2, TOOL, other}, {0.4, TOOL, ack}}},
        {"a short datagram first",
         {{0, UNITS, kvs, OTHER_FIRST, 2},
          {0.1, TOOL, Bytes(ack.begin(), ack.begin() + 20)},
          {0.3, TOOL, ack}}},
        {"a request to the units' port and an empty datagram decide nothing",
         {{0, UNITS, kvs, ACKNOWLEDGED_IN, 4},
          {0.1, UNITS, request},
          {0.2, TOOL, {}},
          {0.5, TOOL, ack, NONE, 1}}},
        {"a longer datagram whose first 31 bytes are the unit's reply",
         {{0, UNITS, kvi, ACKNOWLEDGED_IN, 2}, {2.4, TOOL, longAck, NONE, 1}}},
        {"the reply after the wait", {{0, UNITS, kvs, NOT_ACKNOWLEDGED}, {2.6, TOOL, ack}}},
        {"a datagram the tool never sends is no command", {{0, UNITS, cutKvs}, {0.2, TOOL, ack}}},
        {"nothing at all, then the next scenario's datagrams", {{0, UNITS, kvi, NOT_ACKNOWLEDGED}}},
        {"the capture ends within the wait", {{0, UNITS, kvs}, {2.0, UNITS, request}}},
    };

    CaptureFile capture;
    struct Expect {
        std::string what;
        Outcome outcome;
        int link;  // a frame number, 0 for none
        bool acknowledges;
    };
    std::vector<Expect> frames;
    double start = 100;
    for (const Scenario& s : scenarios) {
        // capture.frames() counts the frames already added, so this is the frame number of the
        // scenario's first step.
        const int first = capture.frames() + 1;
        for (const Step& step : s.steps) {
            capture.Add(start + step.dt, step.port, step.bytes);
            // A 1-based step becomes a frame number. The fourth scenario starts at frame 9 (after
            // 2 + 3 + 3 frames), so its link 4 is frame 12. Only replies, with outcome NONE and a
            // link, are expected to show vexa.acknowledges.
            frames.push_back({s.what, step.outcome, step.link ? first + step.link - 1 : 0,
                              step.outcome == NONE && step.link != 0});
        }
        // Scenario starts are ten seconds apart and the latest step is at 2.6 s, so each wait is
        // over before the next scenario's datagrams.
        start += 10;
    }
    const std::string path = capture.Save();
    ASSERT_FALSE(path.empty());

    std::string err;
    const auto rows = kvtest::Fields(path, {"vexa.acknowledged_in", "vexa.acknowledges"}, &err);
    EXPECT_EQ(err, "");
    // The two flags are read as the sets of frames that a filter on each keeps.
    const auto notAcknowledged = kvtest::FramesMatching(path, "vexa.not_acknowledged");
    const auto otherFirst = kvtest::FramesMatching(path, "vexa.other_unit_first");
    ASSERT_EQ(rows.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const Expect& e = frames[i];
        const int n = int(i) + 1;
        SCOPED_TRACE(e.what + std::string(", frame ") + std::to_string(n));
        const std::string link = e.link ? std::to_string(e.link) : "";
        // acknowledged_in must name the linked frame on ACKNOWLEDGED_IN commands and be empty
        // everywhere else, so a stray link on any frame also fails.
        EXPECT_EQ(rows[i].at("vexa.acknowledged_in"), e.outcome == ACKNOWLEDGED_IN ? link : "");
        EXPECT_EQ(rows[i].at("vexa.acknowledges"), e.acknowledges ? link : "");
        // Each flag must be set on exactly the expected frames, no more and no fewer.
        EXPECT_EQ(notAcknowledged.count(n), e.outcome == NOT_ACKNOWLEDGED ? 1u : 0u);
        EXPECT_EQ(otherFirst.count(n), e.outcome == OTHER_FIRST ? 1u : 0u);
    }
}

// Truncated, over-long and random datagrams on both ports: each gets an
// expert error where its length or magic is wrong and is decoded as far as
// its bytes go; none makes the dissector fail. Read with -V, where a Lua
// error shows (-T fields would hide it).
TEST(Dissector, BrokenInputGetsExpertErrorsAndNeverALuaError) {
    // A fixed seed gives the same noise every run, so a failing frame fails again on the next run.
    std::mt19937 random(19);
    auto noise = [&](size_t n) {
        Bytes b(n);
        // Each byte is the low 8 bits of one generator output.
        for (uint8_t& x : b) x = uint8_t(random());
        return b;
    };
    struct Kind {
        std::string magic;
        // The exact length of a well-formed datagram of that kind.
        int len;  // 0: no kind
    };
    // Four known kinds, an unknown magic, three non-letter bytes, and no magic. The three bytes
    // are built with their length so that the leading zero byte stays in the string.
    const Kind kinds[] = {{"KVD", kv::REQUEST_LEN},
                          {"KVC", kv::RECORD_LEN},
                          {"KVS", kv::NETWORK_COMMAND_LEN},
                          {"KVI", kv::WIRELESS_COMMAND_LEN},
                          {"KVX", 0},
                          {std::string("\x00\xFF\x80", 3), 0},
                          {"", 0}};
    CaptureFile capture;
    struct Expect {
        size_t len;
        bool malformed;
    };
    std::vector<Expect> frames;
    double t = 0;
    auto add = [&](uint16_t port, const Bytes& bytes, bool malformed) {
        // Frames are 10 ms apart, and frames[k] describes frame k + 1.
        capture.Add(t += 0.01, port, bytes);
        frames.push_back({bytes.size(), malformed});
    };
    for (const uint16_t port : {kv::DISCOVERY_PORT, kv::LOCAL_PORT}) {
        for (const Kind& k : kinds) {
            // Each length from 0 to 80 takes the magic plus 80 noise bytes and cuts them to that
            // length, so short datagrams lose part of the magic: "KVC" at length 2 is "KV".
            for (size_t len = 0; len <= 80; ++len) {
                Bytes b(k.magic.begin(), k.magic.end());
                const Bytes rest = noise(80);
                b.insert(b.end(), rest.begin(), rest.end());
                b.resize(len);
                // Only a known kind whose three magic bytes all survive, at exactly its kind's
                // length, escapes the expert error. Of the 81 "KVD" datagrams, one is expected
                // clean, and both ports are expected alike.
                const bool known = k.len > 0 && len >= 3;
                add(port, b, !(known && len == size_t(k.len)));
            }
        }
        // Datagrams of 200 and 1472 bytes are expected malformed for every magic; the empty magic
        // gives pure noise.
        for (const size_t len : {200, 1472}) {
            for (const Kind& k : kinds) {
                Bytes b(k.magic.begin(), k.magic.end());
                const Bytes rest = noise(len - b.size());
                b.insert(b.end(), rest.begin(), rest.end());
                add(port, b, true);
            }
        }
    }
    const std::string path = capture.Save();
    ASSERT_FALSE(path.empty());

    std::string err;
    const auto trees = kvtest::Trees(path, &err);
    EXPECT_EQ(err, "") << "the analyser complained";
    // Every frame, empty ones included, has a tree.
    ASSERT_EQ(trees.size(), frames.size());
    const auto malformed = kvtest::FramesMatching(path, "vexa.malformed");
    int checked = 0;
    for (const auto& [n, tree] : trees) {
        const Expect& e = frames[size_t(n - 1)];
        SCOPED_TRACE("frame " + std::to_string(n) + ", " + std::to_string(e.len) + " bytes");
        EXPECT_EQ(tree.all.find("Lua Error"), std::string::npos) << tree.all;
        EXPECT_EQ(tree.all.find("Dissector fault"), std::string::npos) << tree.all;
        if (e.len == 0) {
            // The analyser hands no empty payload to a dissector.
            EXPECT_EQ(tree.vexa, "");
            continue;
        }
        // Every frame with bytes must have a VEXA part on either port, whatever its magic. A
        // missing part ends the test.
        ASSERT_NE(tree.vexa, "") << tree.all;
        EXPECT_EQ(tree.vexa.find("Expert Info (Error/Malformed)") != std::string::npos, e.malformed)
            << tree.vexa;
        // The display filter must agree with the expert info in the tree.
        EXPECT_EQ(malformed.count(n), e.malformed ? 1u : 0u);
        ++checked;
    }
    // Each port gives 7 kinds times 81 lengths plus 7 times 2 long datagrams, 581 frames. Both
    // ports give 1162, and without the 14 empty ones 1148 are checked.
    EXPECT_GT(checked, 1000);
}

// The example capture that ships with the dissector still reads as its
// story goes: a search, a command and its acknowledgement, a wireless
// command and its acknowledgement, a command nobody acknowledged, and the
// search after it.
TEST(Dissector, ReadsTheShippedExample) {
    // KV_EXAMPLE_CAPTURE is the capture's path, defined when the test is built.
    const std::string example = KV_EXAMPLE_CAPTURE;
    std::string err;
    const auto rows = kvtest::Fields(
        example, {"_ws.col.Info", "vexa.acknowledges", "vexa.acknowledged_in"}, &err);
    EXPECT_EQ(err, "");
    std::vector<std::string> story;
    int pairs = 0;
    for (const auto& row : rows) {
        const std::string& info = row.at("_ws.col.Info");
        // The kind is the Info text before " for " or " from ", whichever comes first. With
        // neither, find returns npos and the whole text is kept, so "Reply from ..." gives "Reply"
        // and "Discovery request" stays whole.
        const std::string kind = info.substr(
            0, info.find(" for ") < info.find(" from ") ? info.find(" for ") : info.find(" from "));
        // A run of frames of one kind counts once, so several replies to one search make a single
        // "Reply".
        if (story.empty() || story.back() != kind) story.push_back(kind);
        if (!row.at("vexa.acknowledged_in").empty()) {
            // acknowledged_in holds a frame number, and rows[n - 1] is that frame, whose
            // acknowledges must point back here.
            const auto& ack = rows[size_t(std::stoi(row.at("vexa.acknowledged_in")) - 1)];
            EXPECT_EQ(ack.at("vexa.acknowledges"), row.at("frame.number"));
            ++pairs;
        }
    }
    const std::vector<std::string> expected = {"Discovery request",
                                               "Reply",
                                               "Discovery request",
                                               "Reply",
                                               "Discovery request",
                                               "Reply",
                                               "Network command",
                                               "Reply",
                                               "Discovery request",
                                               "Reply",
                                               "Wireless command",
                                               "Reply",
                                               "Discovery request",
                                               "Reply",
                                               "Network command",
                                               "Discovery request",
                                               "Reply",
                                               "Discovery request",
                                               "Reply"};
    EXPECT_EQ(story, expected);
    // Of the three commands in the story, two are acknowledged and one is not.
    EXPECT_EQ(pairs, 2);
    EXPECT_EQ(kvtest::FramesMatching(example, "vexa.not_acknowledged").size(), 1u);
    EXPECT_EQ(kvtest::FramesMatching(example, "vexa.clear_password").size(), 1u);
    EXPECT_EQ(kvtest::FramesMatching(example, "vexa.malformed || vexa.other_unit_first").size(),
              0u);
    // Every frame of the capture is decoded as VEXA.
    EXPECT_EQ(kvtest::FramesMatching(example, "vexa").size(), rows.size());
}

// kvnames writes the same names for consumers other than the dissector:
// one a line, and as words every shell reads back unchanged.
TEST(Kvnames, ListsTheNamesForOtherConsumers) {
    // KV_KVNAMES is the path to the kvnames program, defined when the test is built.
    const std::string kvnames = KV_KVNAMES;
    struct Case {
        const char* which;
        const std::vector<std::string>& names;
    };
    const Case cases[] = {{"types", kv::DeviceTypeNames()}, {"connections", kv::ConnectionNames()}};
    for (const Case& c : cases) {
        std::string lines;
        // The list form is each name on its own line, in order.
        for (const std::string& name : c.names) lines += name + "\n";
        const auto list = kvtest::RunProgram({kvnames, "list", c.which});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        EXPECT_EQ(list.out, lines);
        const auto words = kvtest::RunProgram({kvnames, "words", c.which});
        EXPECT_EQ(words.exitCode, 0) << words.err;
        // bash evaluates "set -- words", which makes the words positional parameters, and printf
        // prints each on its own line. Matching the list shows that each name comes through shell
        // quoting unchanged.
        const auto bash = kvtest::RunProgram(
            {"bash", "-c", "eval \"set -- $1\"; printf '%s\\n' \"$@\"", "bash", words.out});
        EXPECT_EQ(bash.out, lines) << words.out;
    }
    // The bad calls are no arguments, a missing list name, an unknown list "formats", and "lua"
    // with an extra argument. Each must exit with 2 and print a usage line on stderr.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{}, {"list"}, {"list", "formats"}, {"lua", "only-one"}}) {
        std::vector<std::string> argv = {kvnames};
        argv.insert(argv.end(), bad.begin(), bad.end());
        const auto r = kvtest::RunProgram(argv);
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        EXPECT_NE(r.err.find("usage: kvnames"), std::string::npos);
    }
}

// Later analysers run Lua 5.4, which lacks what 5.2 still had.
TEST(Dissector, UsesNothingNewerLuaLacks) {
    // The dissector file is read whole, and an empty read stops the test.
    std::ifstream in(KV_DISSECTOR);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    // The code without its comments, and without table.unpack, the spelling
    // both versions know.
    std::string code;
    // Each line keeps the text before its first "--". A line without one is kept whole, since find
    // gives npos and substr then takes everything.
    std::string line;
    while (std::getline(text, line)) code += line.substr(0, line.find("--")) + "\n";
    // Every "table.unpack(" is erased first so that it cannot match the bare "unpack(" below.
    for (size_t at; (at = code.find("table.unpack(")) != std::string::npos;)
        code.erase(at, std::strlen("table.unpack("));
    // Matching is by plain substring, so "module(" also catches any longer name that ends in
    // module(.
    for (const char* gone : {"bit32", "unpack(", "loadstring", "setfenv", "getfenv", "module(",
                             "math.pow", "table.getn", "string.gfind", "%z"})
        EXPECT_EQ(code.find(gone), std::string::npos) << gone;
}

}  // namespace
