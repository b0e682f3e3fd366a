/*
 * Tests the kvsim simulator from its inputs to its outputs. Unit files are parsed line by line
 * into 31-byte reply records, and failures name the line, the reason and escaped copies of the
 * bytes they quote, within bounds on line length, file size and unit count. Generated units are
 * checked for distinct MACs, full coverage of type codes and ports that pass the wizard's port
 * rules. Command-line options are parsed all or nothing, and event-log JSON lines are checked to
 * round-trip any byte through the test's own event parser, which refuses malformed lines.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <sstream>

#include "sim/EventLog.h"
#include "sim/Options.h"
#include "sim/SimUnit.h"
#include "sim/UnitFile.h"
#include "sim/UnitServer.h"
#include "tests/support/Kvunit.h"
#include "wire/PortRules.h"
#include "wire/Protocol.h"

namespace {

using kvsim::SimUnit;
using namespace std::string_literals;

// Copies a unit's reply record into a vector so that EXPECT_EQ can compare it with a byte list.
std::vector<uint8_t> Bytes(const SimUnit& u) {
    return {u.record.bytes.begin(), u.record.bytes.end()};
}

// Blank lines and '#' comments are skipped, fields may be split by runs of spaces or tabs, a
// trailing comment and a CRLF ending are accepted, and MAC hex may be lower case.
TEST(UnitFile, LinesBecomeTheRepliesTheyDescribe) {
    std::istringstream in(
        std::string("# two units\n"
                    "\n"
                    "00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004\n"
                    "  00:0a:3b:f1:02:7d\t0.255  10.0.0.1 255.0.0.0   ;:90  0,1,65535,5000  # "
                    "trailing note\r\n") +
        // The longest line read: 1,024 bytes before its newline.
        "#" + std::string(kvsim::MAX_LINE_LEN - 1, 'x') + "\n");
    std::vector<SimUnit> units;
    std::string error;
    // LoadUnits returns false and fills error on failure; error is printed so a failure shows the
    // reason.
    ASSERT_TRUE(kvsim::LoadUnits(in, units, error)) << error;
    ASSERT_EQ(units.size(), 2u);
    // Record layout as traced: "KVC", firmware 4.12 as bytes 4 and 12, the IP address, the
    // netmask, the six MAC bytes, the four type characters, then four ports high byte first, e.g.
    // 4001 = 0x0FA1; 3+2+4+4+6+4+8 = 31 bytes.
    const std::vector<uint8_t> first = {
        'K',  'V',  'C',  4,   12,  192, 168, 1,    50,   255,  255,  255,  0,    0x00, 0x0A, 0x3B,
        0xF1, 0x02, 0x7C, '1', 'A', ';', '0', 0x0F, 0xA1, 0x0F, 0xA2, 0x0F, 0xA3, 0x0F, 0xA4};
    EXPECT_EQ(Bytes(units[0]), first);
    // Firmware 0.255 and ports 0, 1, 65535 and 5000 (0x0000, 0x0001, 0xFFFF, 0x1388) are accepted,
    // including both ends of the 16-bit range.
    const std::vector<uint8_t> second = {
        'K',  'V',  'C',  0,   255, 10,  0,   0, 1, 255, 0, 0,    0,    0x00, 0x0A, 0x3B,
        0xF1, 0x02, 0x7D, ';', ':', '9', '0', 0, 0, 0,   1, 0xFF, 0xFF, 0x13, 0x88};
    EXPECT_EQ(Bytes(units[1]), second);
}

// count lines, each line(i) and a newline.
std::string ManyLines(int count, const std::function<std::string(int)>& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line(i) + "\n";
    return text;
}

// A unit line with a MAC of its own for each i.
std::string UnitLine(int i) {
    // 17 characters for "xx:xx:xx:xx:xx:xx" plus the terminating NUL.
    char mac[18];
    // The low two bytes of i fill the last two MAC octets, e.g. i = 300 gives "00:0A:3B:00:01:2C",
    // so each line up to 65535 has a distinct MAC.
    std::snprintf(mac, sizeof mac, "00:0A:3B:00:%02X:%02X", (i >> 8) & 0xFF, i & 0xFF);
    return std::string(mac) + " 1.0 10.0.0.1 255.0.0.0 1111 1,2,3,4";
}

// Every case must fail, with a message that contains the expected text, holds only printable ASCII
// and leaves units empty.
TEST(UnitFile, BadLinesAreNamedByNumberAndReason) {
    const std::string good =
        "00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004\n";
    struct Case {
        std::string text;
        std::string error;
    };
    // Each error names the 1-based line number, which counts blank and comment lines, and the
    // first offending field, quoted where the message quotes it.
    const Case cases[] = {
        {"# only a comment\n\n", "no units in the file"},
        {"", "no units in the file"},
        {good + "00:0A:3B:F1:02:7C 4.12\n", "line 2: expected 6 fields"},
        {"\n" + good + "00:0A:3B:F1:02 4.12 1.2.3.4 255.0.0.0 1111 1,2,3,4\n",
         "line 3: bad MAC address '00:0A:3B:F1:02'"},
        {"00:0A:3B:F1:02:GG 4.12 1.2.3.4 255.0.0.0 1111 1,2,3,4\n", "line 1: bad MAC address"},
        {"00:0A:3B:F1:02:7 4.12 1.2.3.4 255.0.0.0 1111 1,2,3,4\n", "line 1: bad MAC address"},
        {"00:0A:3B:F1:02:7C 4 1.2.3.4 255.0.0.0 1111 1,2,3,4\n", "line 1: bad firmware '4'"},
        {"00:0A:3B:F1:02:7C 4.256 1.2.3.4 255.0.0.0 1111 1,2,3,4\n", "line 1: bad firmware"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3.256 255.0.0.0 1111 1,2,3,4\n",
         "line 1: bad IP address '1.2.3.256'"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3 255.0.0.0 1111 1,2,3,4\n", "line 1: bad IP address"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3.-4 255.0.0.0 1111 1,2,3,4\n", "line 1: bad IP address"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3.4 255.0.0 1111 1,2,3,4\n", "line 1: bad netmask"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3.4 255.0.0.0 111 1,2,3,4\n", "line 1: bad types '111'"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3.4 255.0.0.0 11111 1,2,3,4\n", "line 1: bad types"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3.4 255.0.0.0 1111 1,2,3\n", "line 1: bad ports '1,2,3'"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3.4 255.0.0.0 1111 1,2,3,65536\n", "line 1: bad ports"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3.4 255.0.0.0 1111 1,2,3,\n", "line 1: bad ports"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3.4 255.0.0.0 1111 1,2,3,4 extra\n",
         "line 1: expected 6 fields"},
        // Two units with one MAC: a command could not say which one it means.
        {good + "# again\n00:0a:3b:f1:02:7c 1.0 1.2.3.4 255.0.0.0 1111 1,2,3,4\n",
         "line 3: MAC 00:0A:3B:F1:02:7C is already used"},
        // Bytes a message quotes are escaped: no terminal sequence reaches the
        // screen, and the message goes on past a NUL.
        {"00:0A:3B:F1:02:7C\0 4.1 1.2.3.4 255.0.0.0 1111 1,2,3,4\n"s,
         "line 1: bad MAC address '00:0A:3B:F1:02:7C\\x00' (want six hex pairs"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3.4 255.0.0.0 \x1b[2J 1,2,3,4\n",
         "line 1: bad types '\\x1B[2J' (want four"},
        {"00:0A:3B:F1:02:7C 4.1 1.2.3.4 255.0.0.0 1111 1,2,3,4\xff\n",
         "line 1: bad ports '1,2,3,4\\xFF' (want"},
        // Bounds: a line, the file, the units.
        {good + std::string(kvsim::MAX_LINE_LEN + 1, '#') + "\n", "line 2: longer than 1024 bytes"},
        {good + std::string(5000, '\0'), "line 2: longer than 1024 bytes"},
        {ManyLines(42000, [](int) { return "#" + std::string(98, '-'); }),
         "line 41944: the file is longer than 4194304 bytes"},
        {ManyLines(10001, UnitLine), "line 10001: more than 10000 units"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::vector<SimUnit> units;
        std::string error;
        // The whole text is printed on failure, so the failing case can be told apart.
        EXPECT_FALSE(kvsim::LoadUnits(in, units, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos)
            << "got: " << error << "\nwant: " << c.error;
        // Quoted bytes are written as \xNN escapes, so every character of the message must fall in
        // 0x20 to 0x7E.
        for (char ch : error) ASSERT_TRUE(ch >= 0x20 && ch <= 0x7E) << "raw byte in " << error;
        // A failed load hands back no units, not the lines read before the bad one.
        EXPECT_TRUE(units.empty()) << c.text;
    }
}

// The queue of delayed answers holds two searches' worth, junk included,
// and not much more.
TEST(UnitServer, PendingLimitFitsTwoSearches) {
    // One unit, a typical count, and the largest allowed count.
    for (size_t units : {size_t(1), size_t(2000), size_t(kvsim::MAX_UNITS)}) {
        // One search's worth: SEARCH_TICKS answers per unit plus one extra, e.g. 1 unit gives 25 *
        // 2 = 50, so the limit must lie between 100 and 200.
        const size_t search = size_t(kv::SEARCH_TICKS) * (units + 1);
        EXPECT_GE(kvsim::PendingLimit(units), 2 * search) << units;
        EXPECT_LE(kvsim::PendingLimit(units), 4 * search) << units;
    }
    EXPECT_EQ(kv::SEARCH_TICKS, 25);
}

TEST(GeneratedUnits, DistinctMacsAndEveryTypeCode) {
    // Generated MACs count up from 1: unit 1000 ends in 0x03E8, shown as "03:E8".
    const auto units = kvsim::GenerateUnits(1000);
    ASSERT_EQ(units.size(), 1000u);
    EXPECT_EQ(kv::FormatMac(units[0].record.macAddress()), "00:0A:3B:00:00:01");
    EXPECT_EQ(kv::FormatMac(units[999].record.macAddress()), "00:0A:3B:00:03:E8");
    std::set<std::string> macs, ips, masks, firmware;
    for (const SimUnit& u : units) {
        // Every generated record must pass kv::IsReply.
        EXPECT_TRUE(kv::IsReply(u.record.bytes.data()));
        macs.insert(kv::FormatMac(u.record.macAddress()));
        ips.insert(kv::FormatDottedQuad(u.record.ipAddress()));
        masks.insert(kv::FormatDottedQuad(u.record.netmask()));
        firmware.insert(kv::FormatFirmware(u.record.fwMajor(), u.record.fwMinor()));
    }
    EXPECT_EQ(macs.size(), 1000u);
    EXPECT_EQ(ips.size(), 1000u);
    // More than two distinct netmasks and firmware versions, so generated units differ in more
    // than MAC and IP.
    EXPECT_GT(masks.size(), 2u);
    EXPECT_GT(firmware.size(), 2u);
    // One unit already shows the two codes that break the 0x31 + index rule.
    EXPECT_EQ(kvsim::FormatTypes(units[0].record).substr(0, 2), "A;");
    // Collects the type codes of the first three units; together they must give all twelve codes.
    std::set<char> codes;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k) codes.insert(char(units[size_t(i)].record.portTypeCode(k)));
    EXPECT_EQ(codes, (std::set<char>{'1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', ';', '0'}));
}

// Whatever the number of units, each one's ports pass the wizard's rules
// (none reserved, none twice), so a scan | apply of them is not refused; the
// first 249 keep the ports the README and the tests show.
TEST(GeneratedUnits, PortsPassThePortRules) {
    // Also four times MAX_UNITS, so the ports must stay valid beyond the unit cap as well.
    for (const int n : {kvsim::MAX_UNITS, 4 * kvsim::MAX_UNITS}) {
        const auto units = kvsim::GenerateUnits(n);
        ASSERT_EQ(units.size(), size_t(n));
        for (int i = 0; i < n; ++i) {
            unsigned ports[4];
            for (int k = 0; k < 4; ++k) ports[k] = units[size_t(i)].record.tcpPort(k);
            // CheckTcpPorts returns an empty result when the ports pass, and otherwise a failure
            // that carries text.
            const auto failure = kv::CheckTcpPorts(ports);
            ASSERT_FALSE(failure) << "unit " << i + 1 << " of " << n << ": "
                                  << kvsim::FormatPorts(units[size_t(i)].record) << ": "
                                  << failure->text;
            // The first 249 units get ports 4000 + 4i + k + 1: unit 1 gets 4001 to 4004, unit 249
            // (i = 248) gets 4993 to 4996.
            if (i < 249) {
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(ports[k], unsigned(4000 + 4 * i + k + 1)) << "unit " << i + 1;
            }
        }
    }
    EXPECT_EQ(kvsim::FormatPorts(kvsim::GenerateUnits(1)[0].record), "4001,4002,4003,4004");
}

// Every field, so an option that sets the wrong one, or one too many, shows.
std::string Describe(const kvsim::Options& o) {
    // Prints every field into one string, so a single comparison covers the whole struct and a
    // mismatch shows every value.
    return "units=" + std::to_string(o.units) + " file=" + o.unitFile +
           " unicast=" + std::to_string(o.unicast) +
           " replyDelay=" + std::to_string(o.replyDelayMs) +
           " ackDelay=" + std::to_string(o.ackDelayMs) + " noAck=" + std::to_string(o.noAck) +
           " junkFirst=" + std::to_string(o.junkFirst) +
           " foreignAck=" + std::to_string(o.foreignAck) +
           " replyLength=" + std::to_string(o.replyLength) +
           " strayLength=" + std::to_string(o.strayLength) + " logJson=" + o.logJson +
           " quiet=" + std::to_string(o.quiet) + " help=" + std::to_string(o.help) +
           " version=" + std::to_string(o.version);
}

// Each case applies its change to a default Options and compares the result with what ParseOptions
// produced from the arguments.
TEST(Options, EachOptionSetsItsOwnField) {
    using kvsim::Options;
    struct Case {
        std::vector<std::string> args;
        std::function<void(Options&)> change;  // from the defaults
    };
    // A repeated option keeps its last value; a bare wrong-length or stray fault uses 30, and a
    // value after '=' replaces it.
    const Case cases[] = {
        {{}, [](Options&) {}},
        {{"--units", "3"}, [](Options& o) { o.units = 3; }},
        {{"--units=10000"}, [](Options& o) { o.units = 10000; }},
        {{"--units", "2", "--units", "5"}, [](Options& o) { o.units = 5; }},
        {{"--file", "units.txt"}, [](Options& o) { o.unitFile = "units.txt"; }},
        // Only the first '=' splits.
        {{"--file=a=b"}, [](Options& o) { o.unitFile = "a=b"; }},
        {{"--unicast"}, [](Options& o) { o.unicast = true; }},
        {{"--reply-delay", "250"}, [](Options& o) { o.replyDelayMs = 250; }},
        {{"--ack-delay=60000"}, [](Options& o) { o.ackDelayMs = 60000; }},
        {{"--no-ack"}, [](Options& o) { o.noAck = true; }},
        {{"--fault", "junk-first", "--fault=foreign-ack"},
         [](Options& o) { o.junkFirst = o.foreignAck = true; }},
        {{"--fault", "wrong-length"}, [](Options& o) { o.replyLength = 30; }},
        {{"--fault", "wrong-length=1472"}, [](Options& o) { o.replyLength = 1472; }},
        {{"--fault", "stray"}, [](Options& o) { o.strayLength = 30; }},
        {{"--fault=stray=32", "--fault", "stray=1"}, [](Options& o) { o.strayLength = 1; }},
        {{"--log-json", "/tmp/log.jsonl"}, [](Options& o) { o.logJson = "/tmp/log.jsonl"; }},
        {{"--quiet"}, [](Options& o) { o.quiet = true; }},
        {{"-h"}, [](Options& o) { o.help = true; }},
        {{"--help"}, [](Options& o) { o.help = true; }},
        {{"--version"}, [](Options& o) { o.version = true; }},
    };
    for (const Case& c : cases) {
        Options expected;
        c.change(expected);
        Options got;
        // A value no case produces: a parse that kept it would fail the comparison.
        got.units = 99;  // a parse that succeeds replaces all of it
        std::string error;
        ASSERT_TRUE(kvsim::ParseOptions(c.args, got, error)) << error;
        EXPECT_EQ(Describe(got), Describe(expected)) << (c.args.empty() ? "" : c.args[0]);
        // A successful parse leaves error empty.
        EXPECT_EQ(error, "");
    }
}

TEST(Options, AFailedParseLeavesTheOptionsAlone) {
    kvsim::Options o;
    o.units = 7;
    std::string error;
    // Three valid arguments come before the unknown one; the parse still fails as a whole.
    EXPECT_FALSE(kvsim::ParseOptions({"--quiet", "--units", "3", "--bogus"}, o, error));
    EXPECT_EQ(error, "unknown option '--bogus'");
    // Neither units nor quiet from the valid arguments reaches o, so it keeps 7 and false.
    EXPECT_EQ(o.units, 7);
    EXPECT_FALSE(o.quiet);
}

TEST(EventLogLines, AnyBytesInAUserNameSurviveAsOneLine) {
    // Names chosen to break a naive writer: quotes, backslashes, newlines, a
    // forged event, and every byte value between them.
    std::string everyByte;
    // All 256 byte values in order, NUL and control bytes included.
    for (int b = 0; b < 256; ++b) everyByte += char(b);
    const std::string names[] = {"a\"b\\c\n{\"event\":\"stop\"}", everyByte, "", " "};
    for (const std::string& name : names) {
        // Temporary files stand in for the text and the JSON output; readAll rewinds each one and
        // closes it afterwards.
        FILE* json = std::tmpfile();
        FILE* text = std::tmpfile();
        ASSERT_TRUE(json && text);
        kvsim::EventLog log(text, json);
        SimUnit u = kvsim::GenerateUnits(1)[0];
        // A newline as the connection value must also survive escaping, in both outputs.
        u.connection = '\n';
        u.userName = name;
        u.password = name + "x";
        log.AppliedWireless(u);
        const auto readAll = [](FILE* f) {
            std::string s;
            std::rewind(f);
            for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
            std::fclose(f);
            return s;
        };
        const std::string line = readAll(json);
        const std::string textLine = readAll(text);
        // Exactly one newline, at the very end, so the whole event is one line.
        ASSERT_EQ(line.find('\n'), line.size() - 1);
        EXPECT_EQ(textLine.find('\n'), textLine.size() - 1) << textLine;
        kvtest::KvunitEvent e;
        // The trailing newline is cut off before parsing, and the parsed fields must equal the
        // original bytes.
        ASSERT_TRUE(kvtest::ParseKvunitEvent(line.substr(0, line.size() - 1), e)) << line;
        EXPECT_EQ(e.event(), "apply");
        EXPECT_EQ(e.Get("user"), name);
        EXPECT_EQ(e.Get("password"), name + "x");
        EXPECT_EQ(e.Get("connection"), "\n");
        EXPECT_EQ(e.Get("mac"), "00:0A:3B:00:00:01");
    }
}

TEST(EventLogLines, MalformedLinesAreRefused) {
    const char* lines[] = {"",
                           "{",
                           "{\"a\":1",
                           "{\"a\" 1}",
                           "{\"a\":\"x}",
                           "{\"a\":1,}",
                           "{\"a\":\"\\u0100\"}",
                           "{\"a\":1} trailing",
                           "[1]",
                           "{\"a\":{\"b\":1}}"};
    for (const char* line : lines) {
        kvtest::KvunitEvent e;
        EXPECT_FALSE(kvtest::ParseKvunitEvent(line, e)) << line;
    }
    kvtest::KvunitEvent e;
    // A valid line: t and len come back as numbers, and the hex field decodes to bytes, "4b5643"
    // giving 'K', 'V', 'C'.
    ASSERT_TRUE(kvtest::ParseKvunitEvent(R"({"t":1.5,"event":"send","len":31,"hex":"4b5643"})", e));
    EXPECT_DOUBLE_EQ(e.t(), 1.5);
    EXPECT_EQ(e.Number("len"), 31);
    EXPECT_EQ(e.Bytes(), (std::vector<uint8_t>{'K', 'V', 'C'}));
}

}  // namespace
