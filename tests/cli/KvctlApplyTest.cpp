// kvctl apply against kvunit: the round trip scan > file, apply file, and
// what a file with a bad row does.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Kvctl.h"
#include "tests/support/Kvunit.h"
#include "tests/support/TempFile.h"

namespace {

using kvtest::Kvunit;
using kvtest::RunKvctl;
using kvtest::TempFile;
using Bytes = std::vector<uint8_t>;

// Four units; the second has the plain codes 1-4, so any edit of a type
// changes it, the others codes no list entry has.
const char* const UNITS =
    "00:0A:3B:00:01:01 4.12 192.168.1.50 255.255.255.0 :A;0 4001,4002,4003,4004\n"
    "00:0A:3B:00:01:02 1.0 10.0.0.9 255.0.0.0 1234 4101,4102,4103,4104\n"
    "00:0A:3B:00:01:03 2.2 172.16.0.3 255.255.0.0 0000 1,2,3,4\n"
    "00:0A:3B:00:01:04 9.9 0.0.0.0 0.0.0.0 ;;;; 65535,65534,65533,65532\n";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class KvctlApply : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("KV_SEGMENT")) GTEST_SKIP() << "needs scripts/netns-run";
        m_unit = std::make_unique<Kvunit>(std::vector<std::string>{"--file", m_units.path()});
        ASSERT_TRUE(m_unit->Start()) << m_unit->error();
    }

    // Each unit's current reply by MAC, from what kvunit sent last.
    std::map<std::string, Bytes> Replies() {
        std::map<std::string, Bytes> replies;
        for (const auto& e : m_unit->Events("send", "reply")) replies[e.Get("mac")] = e.Bytes();
        return replies;
    }

    // The commands received since the count given, by the MAC they name.
    std::map<std::string, Bytes> CommandsSince(size_t seen) {
        std::map<std::string, Bytes> commands;
        const auto all = m_unit->Events("recv", "KVS");
        for (size_t i = seen; i < all.size(); ++i) {
            const Bytes b = all[i].Bytes();
            char mac[18];
            std::snprintf(mac, sizeof mac, "%02X:%02X:%02X:%02X:%02X:%02X", b[11], b[12], b[13],
                          b[14], b[15], b[16]);
            EXPECT_EQ(commands.count(mac), 0u) << "two commands for " << mac;
            commands[mac] = b;
        }
        return commands;
    }

    static Bytes Restating(const Bytes& reply) {
        Bytes c = {'K', 'V', 'S'};
        c.insert(c.end(), reply.begin() + 5, reply.end());
        return c;
    }

    TempFile m_units{UNITS};
    std::unique_ptr<Kvunit> m_unit;
};

// scan --format csv > f; apply f: every unit receives a command equal to its
// current settings. Editing one cell changes exactly that field on the wire.
TEST_F(KvctlApply, RoundTripRestatesEachUnitAndOneCellChangesOneField) {
    struct Edit {
        size_t column;                                  // in the CSV's header order
        std::string value;                              // the new cell
        std::vector<std::pair<size_t, uint8_t>> bytes;  // the command's changed bytes
    };
    // Row 2 (unit 00:0A:3B:00:01:02): 10.0.0.9, 255.0.0.0, types 1234, ports 4101..4104.
    const Edit edits[] = {
        {2, "10.0.0.77", {{6, 77}}},
        {3, "255.255.0.0", {{8, 255}}},
        {4, "4201", {{21, 0x10}, {22, 0x69}}},
        {5, "Power control", {{17, '6'}}},
        {6, "4202", {{23, 0x10}, {24, 0x6A}}},
        {7, "0x3A", {{18, ':'}}},
        {8, "4203", {{25, 0x10}, {26, 0x6B}}},
        {9, "A", {{19, 'A'}}},
        {10, "4204", {{27, 0x10}, {28, 0x6C}}},
        {11, "Digital CO2 probe", {{20, ';'}}},
    };
    TempFile csv("");
    for (const Edit* edit = nullptr; edit != std::end(edits); edit = edit ? edit + 1 : edits) {
        SCOPED_TRACE(edit ? "column " + std::to_string(edit->column) : "no edit");
        const auto scan = RunKvctl({"scan", "--format", "csv", "--time", "0.3"});
        ASSERT_EQ(scan.exitCode, 0) << scan.err;
        const auto before = Replies();
        ASSERT_EQ(before.size(), 4u);
        std::vector<std::string> lines = Lines(scan.out);
        ASSERT_EQ(lines.size(), 5u);
        if (edit) {
            std::vector<std::string> cells;
            std::istringstream row(lines[2]);
            for (std::string c; std::getline(row, c, ',');) cells.push_back(c);
            cells[edit->column] = edit->value;
            lines[2].clear();
            for (size_t i = 0; i < cells.size(); ++i) lines[2] += (i ? "," : "") + cells[i];
        }
        std::string text;
        for (const auto& l : lines) text += l + "\n";
        csv.Write(text);

        const size_t seen = m_unit->Events("recv", "KVS").size();
        const auto apply = RunKvctl({"apply", csv.path()});
        ASSERT_EQ(apply.exitCode, 0) << apply.err;
        EXPECT_EQ(apply.err, "kvctl: apply: 4 of 4 units acknowledged\n");
        const auto commands = CommandsSince(seen);
        ASSERT_EQ(commands.size(), 4u);
        for (const auto& [mac, reply] : before) {
            Bytes expected = Restating(reply);
            if (edit && mac == "00:0A:3B:00:01:02")
                for (const auto& [at, byte] : edit->bytes) expected[at] = byte;
            EXPECT_EQ(commands.at(mac), expected) << mac;
        }
    }
}

TEST_F(KvctlApply, JsonRoundTripFromStandardInput) {
    const auto scan = RunKvctl({"scan", "--format", "json", "--time", "0.3"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    const auto before = Replies();
    TempFile results("");
    const auto apply = RunKvctl({"apply", "-", "--results", results.path()}, scan.out);
    ASSERT_EQ(apply.exitCode, 0) << apply.err;
    const auto commands = CommandsSince(0);
    ASSERT_EQ(commands.size(), 4u);
    for (const auto& [mac, reply] : before) EXPECT_EQ(commands.at(mac), Restating(reply)) << mac;
    EXPECT_EQ(results.Read(),
              "line,mac,result,reason\n"
              "2,00:0A:3B:00:01:01,acknowledged,\n"
              "3,00:0A:3B:00:01:02,acknowledged,\n"
              "4,00:0A:3B:00:01:03,acknowledged,\n"
              "5,00:0A:3B:00:01:04,acknowledged,\n");
}

// One bad row, and nothing at all goes out: not even the scan.
TEST_F(KvctlApply, ABadRowSendsNothing) {
    TempFile file(
        "mac,port1\n"
        "00:0A:3B:00:01:01,4011\n"
        "00:0A:3B:00:01:02,70000\n"
        "00:0A:3B:00:01:03,4013\n"
        "00:0A:3B:00:01:01,4014\n");
    const auto r = RunKvctl({"apply", file.path()});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.err, "kvctl: " + file.path() +
                         ": line 3: port1 '70000': Enter a number between 1 and 65535.\n"
                         "kvctl: " +
                         file.path() +
                         ": line 5: 00:0A:3B:00:01:01 is already on line 2\n"
                         "kvctl: " +
                         file.path() + ": nothing was sent, since the file has a bad row\n");
    EXPECT_TRUE(m_unit->Events("recv").empty());
}

// A port rule that only the unit's own values break is found after the scan,
// still before any command.
TEST_F(KvctlApply, APortRuleBrokenWithTheUnitsOwnValuesSendsNothing) {
    TempFile file(
        "mac,port1\n"
        "00:0A:3B:00:01:01,4011\n"
        "00:0A:3B:00:01:02,4102\n");
    const auto r = RunKvctl({"apply", file.path()});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_NE(r.err.find(": line 3: 00:0A:3B:00:01:02: Tcp port# 1 duplicates with others. All "
                         "port numbers must be unique. (port1 is 4102)\n"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(m_unit->Events("recv", "KVD").empty());
    EXPECT_TRUE(m_unit->Events("recv", "KVS").empty());
}

// A unit missing from the segment fails its row only; the scan that finds
// the others runs its whole length for it.
TEST_F(KvctlApply, AMissingUnitFailsItsRowOnly) {
    TempFile file(
        "mac,port1\n"
        "00:0A:3B:00:01:01,4011\n"
        "00:0A:3B:00:09:09,4012\n"
        "00:0A:3B:00:01:03,4013\n");
    TempFile results("");
    const auto r = RunKvctl({"apply", file.path(), "--time", "0.6", "--results", results.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(
        r.err,
        "kvctl: apply: 2 of 3 units acknowledged\n"
        "kvctl: failed: line 3: 00:0A:3B:00:09:09: not-found: did not answer a scan of 0.6 s\n");
    EXPECT_EQ(results.Read(),
              "line,mac,result,reason\n"
              "2,00:0A:3B:00:01:01,acknowledged,\n"
              "3,00:0A:3B:00:09:09,not-found,did not answer a scan of 0.6 s\n"
              "4,00:0A:3B:00:01:03,acknowledged,\n");
    EXPECT_EQ(CommandsSince(0).size(), 2u);
    EXPECT_GE(r.seconds, 0.6);
}

// A person at a terminal sees progress and outcomes on standard error;
// standard output stays data only.
TEST_F(KvctlApply, ProgressOnlyWhereAPersonWatches) {
    TempFile file("mac,port1\n00:0A:3B:00:01:01,4011\n00:0A:3B:00:09:09,4012\n");
    const auto r = RunKvctl({"apply", file.path(), "--time", "0.3"}, "", 30000, true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err,
        "[1/2] 00:0A:3B:00:01:01 acknowledged\n"
        "[2/2] 00:0A:3B:00:09:09 not-found: did not answer a scan of 0.3 s\n"
        "kvctl: apply: 1 of 2 units acknowledged\n"
        "kvctl: failed: line 3: 00:0A:3B:00:09:09: not-found: did not answer a scan of 0.3 s\n");

    const auto scan = RunKvctl({"scan", "--time", "0.3"}, "", 30000, true);
    EXPECT_EQ(scan.exitCode, 0);
    EXPECT_EQ(scan.err, "kvctl: 4 units found (2 requests in 0.3 s through kv0)\n");
    const auto set = RunKvctl({"set", "00:0A:3B:00:01:01", "--port", "1=4021"}, "", 30000, true);
    EXPECT_EQ(set.exitCode, 0);
    EXPECT_EQ(set.err, "kvctl: 00:0A:3B:00:01:01: acknowledged\n");
}

// The scan ends once every unit of the file has answered.
TEST_F(KvctlApply, TheScanEndsWhenEveryUnitHasAnswered) {
    TempFile file("mac\n00:0A:3B:00:01:04\n00:0A:3B:00:01:01\n");
    const auto r = RunKvctl({"apply", file.path(), "--time", "30"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_LT(r.seconds, 1.0);
    EXPECT_EQ(m_unit->Events("recv", "KVD").size(), 1u);
}

// A results file that cannot take the header costs nothing; one that fills
// up during the run fails it, keeping the rows before, while the other units
// are still configured.
TEST_F(KvctlApply, AResultsFileThatCannotBeWrittenFails) {
    TempFile file("mac,port1\n00:0A:3B:00:01:01,4011\n");
    const auto full = RunKvctl({"apply", file.path(), "--results", "/dev/full"});
    EXPECT_EQ(full.exitCode, 2) << full.err;
    EXPECT_NE(full.err.find("cannot write /dev/full: No space left on device"), std::string::npos)
        << full.err;
    EXPECT_TRUE(m_unit->Events("recv").empty()) << "not even a scan";

    // The file fills up: after a few rows when every unit acknowledges (the
    // results alone fail the run), or with twenty that never answer after them.
    struct Case {
        int rows;
        rlim_t limit;
        size_t commands;
    };
    const Case cases[] = {{4, 100, 4}, {24, 1024, 4}};
    size_t commands = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        std::string units = "mac\n", expected = "line,mac,result,reason\n";
        for (int i = 1; i <= c.rows; ++i) {
            char mac[32];
            std::snprintf(mac, sizeof mac, "00:0A:3B:00:%02X:%02X", i <= 4 ? 1 : 9, i);
            units += std::string(mac) + "\n";
            expected += std::to_string(i + 1) + "," + mac + "," +
                        (i <= 4 ? "acknowledged," : "not-found,did not answer a scan of 0.3 s") +
                        "\n";
        }
        file.Write(units);
        TempFile results("");
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        const rlimit small{c.limit, old.rlim_max};
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto r =
            RunKvctl({"apply", file.path(), "--results", results.path(), "--time", "0.3"});
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, SIG_DFL);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        const std::string kept = results.Read();
        EXPECT_EQ(expected.rfind(kept, 0), 0u) << kept;
        EXPECT_LT(kept.size(), expected.size());
        const long complete = std::count(kept.begin(), kept.end(), '\n') - 1;  // not the header
        EXPECT_NE(r.err.find("cannot write " + results.path() +
                             ": File too large; it lacks the outcomes from line " +
                             std::to_string(complete + 2) + " on\n"),
                  std::string::npos)
            << r.err;
        commands += c.commands;
        EXPECT_EQ(m_unit->Events("recv", "KVS").size(), commands) << "the units are configured";
    }
}

// Interrupted, apply keeps every row decided and records the row in flight,
// sends nothing more, and ends by the signal, so a shell reports 128 + its
// number.
TEST_F(KvctlApply, AnInterruptedRunKeepsEveryDecidedRow) {
    m_unit->Stop();
    // Each acknowledgement a second late: time to interrupt a row in flight.
    m_unit = std::make_unique<Kvunit>(
        std::vector<std::string>{"--file", m_units.path(), "--ack-delay", "1000"});
    ASSERT_TRUE(m_unit->Start()) << m_unit->error();
    TempFile file(
        "mac,port1\n00:0A:3B:00:01:01,4011\n00:0A:3B:00:01:02,4012\n00:0A:3B:00:01:03,4013\n");
    const std::string decided = "line,mac,result,reason\n2,00:0A:3B:00:01:01,acknowledged,\n";
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        TempFile results("");
        const size_t seen = m_unit->Events("recv", "KVS").size();
        kvtest::KvctlProcess apply(
            {"apply", file.path(), "--results", results.path(), "--timeout", "5"});
        ASSERT_TRUE(apply.Started());
        // The second row's command has reached the unit, which holds its
        // acknowledgement back; the first row is in the file already.
        ASSERT_EQ(m_unit->WaitForEvents("recv", "KVS", seen + 2, 5000).size(), seen + 2);
        EXPECT_EQ(results.Read(), decided);
        const double signalled = kvtest::ComputerSocket::Now();
        apply.Signal(sig);
        const auto r = apply.Finish();
        EXPECT_LT(kvtest::ComputerSocket::Now() - signalled, 0.5) << "it waited for the unit";
        EXPECT_EQ(r.exitCode, 128 + sig) << r.err;
        EXPECT_EQ(results.Read(), decided +
                                      "3,00:0A:3B:00:01:02,not-acknowledged,interrupted; the "
                                      "command may have reached it\n");
        EXPECT_NE(r.err.find("kvctl: apply: interrupted at line 3, 00:0A:3B:00:01:02, which the "
                             "command may have reached; 1 of 3 acknowledged before; nothing was "
                             "sent to the rows after it\n"),
                  std::string::npos)
            << r.err;
        // The acknowledgement held back comes, and still nothing more is sent.
        m_unit->WaitForEvents("send", "ack", seen + 2, 3000);
        EXPECT_EQ(m_unit->Events("recv", "KVS").size(), seen + 2);
    }
}

// A scan cannot be woken; interrupted, it ends where it is, and nothing is sent.
TEST_F(KvctlApply, AnInterruptedScanSendsNothing) {
    TempFile file("mac\n00:0A:3B:00:01:01\n00:0A:3B:00:09:09\n");
    TempFile results("");
    kvtest::KvctlProcess apply({"apply", file.path(), "--results", results.path(), "--time", "20"});
    ASSERT_TRUE(apply.Started());
    ASSERT_EQ(m_unit->WaitForEvents("recv", "KVD", 2, 5000).size(), 2u);
    apply.Signal(SIGINT);
    const auto r = apply.Finish();
    EXPECT_EQ(r.exitCode, 130) << r.err;
    EXPECT_LT(r.seconds, 3);
    EXPECT_EQ(r.err, "kvctl: apply: interrupted during the scan; nothing was sent\n");
    EXPECT_EQ(results.Read(), "line,mac,result,reason\n");
    EXPECT_TRUE(m_unit->Events("recv", "KVS").empty());
}

// Units 250 and on of kvunit --units N had ports in 5000-5010, so a scan of
// them, applied unedited, was refused whole. It now goes through.
TEST(KvctlApplyGenerated, AnUneditedScanOfManySimulatedUnitsApplies) {
    if (!std::getenv("KV_SEGMENT")) GTEST_SKIP() << "needs scripts/netns-run";
    Kvunit unit({"--units", "300", "--quiet"});
    ASSERT_TRUE(unit.Start()) << unit.error();
    const auto scan = RunKvctl({"scan", "--format", "csv", "--time", "1"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    // The units around 250, where the ports reach 5000.
    std::set<std::string> wanted;
    for (int i = 245; i <= 260; ++i) {
        char mac[18];
        std::snprintf(mac, sizeof mac, "00:0A:3B:00:%02X:%02X", i >> 8, i & 0xFF);
        wanted.insert(mac);
    }
    const std::vector<std::string> lines = Lines(scan.out);
    ASSERT_FALSE(lines.empty());
    std::string text = lines[0] + "\n";
    size_t rows = 0;
    for (const std::string& line : lines)
        if (wanted.count(line.substr(0, 17))) {
            text += line + "\n";
            ++rows;
        }
    ASSERT_EQ(rows, wanted.size()) << scan.out;
    TempFile file(text);
    const auto apply = RunKvctl({"apply", file.path()});
    EXPECT_EQ(apply.exitCode, 0) << apply.err;
    EXPECT_EQ(apply.err, "kvctl: apply: 16 of 16 units acknowledged\n");
}

}  // namespace
