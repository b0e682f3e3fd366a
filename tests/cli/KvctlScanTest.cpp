// kvctl scan against kvunit on a private segment, and the conventions every
// subcommand keeps: help, version, usage errors.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/UnitTable.h"
#include "tests/support/Kvctl.h"
#include "tests/support/Kvunit.h"
#include "tests/support/Program.h"
#include "tests/support/TempFile.h"

namespace {

using kvtest::Kvunit;
using kvtest::RunKvctl;
using kvtest::TempFile;

// Three units unlike each other in every field, in the order kvunit answers.
const char* const UNITS =
    "00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004\n"
    "00:0A:3B:F1:02:7D 1.0 10.0.0.9 255.0.0.0 :9;5 1,2,65535,5005\n"
    "12:34:56:78:9A:BC 255.255 0.0.0.0 255.255.255.252 2345 3000,3001,3002,3003\n";

// The values kvctl should report for one line of UNITS; port[k] and type[k] belong to serial port
// k+1, and each type is the text kvctl prints for that port, either a name or a hex code such as
// "0x30".
struct Expected {
    const char* mac;
    const char* firmware;
    const char* ip;
    const char* netmask;
    int port[4];
    const char* type[4];
};
// Indexed by position alongside UNITS and kvctl's output, so the rows must stay in the order the
// UNITS lines give.
const Expected EXPECTED[] = {
    {"00:0A:3B:F1:02:7C",
     "4.12",
     "192.168.1.50",
     "255.255.255.0",
     {4001, 4002, 4003, 4004},
     {"Digital temperature probe", "MVE Tec 2000/3000 LN2 freezer", "Digital CO2 probe", "0x30"}},
    {"00:0A:3B:F1:02:7D",
     "1.0",
     "10.0.0.9",
     "255.0.0.0",
     {1, 2, 65535, 5005},
     {"0x3A", "Thermo Forma or Heraeus incubator", "Digital CO2 probe",
      "Digital temperature/humidity probe"}},
    {"12:34:56:78:9A:BC",
     "255.255",
     "0.0.0.0",
     "255.255.255.252",
     {3000, 3001, 3002, 3003},
     {"Thermo Revco ULT freezer", "Thermo Forma ULT freezer", "House power probe",
      "Digital temperature/humidity probe"}},
};

// Splits each line at commas that lie outside double quotes; every '"' flips the quoted state and
// is dropped, so `a,"b,c",d` gives {"a", "b,c", "d"}. A final newline adds no row, because getline
// stops at the end of the text.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::string field;
        bool quoted = false;
        for (const char c : line) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                fields.push_back(field);
                field.clear();
            } else {
                field += c;
            }
        }
        // The field after the last comma is always pushed, even when empty, so a line with N
        // unquoted commas yields N+1 fields and "a," yields {"a", ""}.
        fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// Counts newline characters, not lines: "a\nb" gives 1. This is what lets the usage test demand
// exactly one finished line on stderr.
size_t Lines(const std::string& text) {
    size_t n = 0;
    for (const char c : text) n += c == '\n';
    return n;
}

// Every test here needs the private segment that KV_SEGMENT marks; without it, GTEST_SKIP in SetUp
// skips the test body instead of failing it.
class KvctlScan : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("KV_SEGMENT")) GTEST_SKIP() << "needs scripts/netns-run";
    }
};

TEST_F(KvctlScan, EveryFieldInEveryFormat) {
    TempFile file(UNITS);
    Kvunit unit({"--file", file.path()});
    // ASSERT rather than EXPECT, so that no scan runs against a unit that never started.
    ASSERT_TRUE(unit.Start()) << unit.error();

    // JSON, read by a parser of its own.
    const auto json = RunKvctl({"scan", "--format", "json", "--time", "0.5"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // With output going to a pipe and no datagram to ignore, kvctl has no reason to write anything
    // on stderr.
    EXPECT_EQ(json.err, "") << "no terminal, nothing ignored: nothing to say";
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out;
    // QJsonDocument::array() returns an empty array for a non-array document, so the size check
    // below also catches a top-level object.
    const QJsonArray units = doc.array();
    ASSERT_EQ(units.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Expected& e = EXPECTED[i];
        const QJsonObject u = units[i].toObject();
        // SCOPED_TRACE tags each failure inside this iteration with the unit's MAC.
        SCOPED_TRACE(e.mac);
        EXPECT_EQ(u["mac"].toString().toStdString(), e.mac);
        EXPECT_EQ(u["firmware"].toString().toStdString(), e.firmware);
        EXPECT_EQ(u["ip"].toString().toStdString(), e.ip);
        EXPECT_EQ(u["netmask"].toString().toStdString(), e.netmask);
        for (int k = 0; k < 4; ++k) {
            const QString n = QString::number(k + 1);
            // toInt(-1) makes a missing or non-numeric port show up as -1, which no expected port
            // equals.
            EXPECT_EQ(u["port" + n].toInt(-1), e.port[k]) << k;
            EXPECT_EQ(u["type" + n].toString().toStdString(), e.type[k]) << k;
        }
        // Every reply came through the segment's card, so each unit names kv0.
        EXPECT_EQ(u["card"].toString().toStdString(), "kv0");
    }

    // JSON lines: the same objects, one a line, each whole on its own.
    const auto jsonl = RunKvctl({"scan", "--format", "jsonl", "--time", "0.5"});
    ASSERT_EQ(jsonl.exitCode, 0) << jsonl.err;
    std::istringstream lines(jsonl.out);
    int n = 0;
    // n is advanced by the loop's increment, so once the loop ends it is the number of lines read;
    // the ASSERT_LT keeps units[n] in range if extra lines come.
    for (std::string line; std::getline(lines, line); ++n) {
        const auto one = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
        ASSERT_LT(n, units.size());
        // Each jsonl line must equal the matching element of the json array, so the two formats
        // agree on every field and on the order of the units.
        EXPECT_EQ(one.object(), units[n].toObject()) << line;
    }
    EXPECT_EQ(n, 3) << jsonl.out;
    EXPECT_EQ(jsonl.out.back(), '\n');

    // CSV: the default when standard output is no terminal.
    const auto csv = RunKvctl({"scan", "--time", "0.5"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const auto rows = CsvRows(csv.out);
    // One header row plus one row per unit.
    ASSERT_EQ(rows.size(), 4u) << csv.out;
    // The header must be exactly kvcli::UnitColumns(), the same list the help test checks against
    // --help and the man page.
    EXPECT_EQ(rows[0], kvcli::UnitColumns());
    for (int i = 0; i < 3; ++i) {
        const Expected& e = EXPECTED[i];
        // The row is built in column order: mac, firmware, ip, netmask, then port/type pairs 1 to
        // 4, then card.
        std::vector<std::string> want = {e.mac, e.firmware, e.ip, e.netmask};
        for (int k = 0; k < 4; ++k) {
            want.push_back(std::to_string(e.port[k]));
            want.push_back(e.type[k]);
        }
        want.push_back("kv0");
        // The +1 skips the header row.
        EXPECT_EQ(rows[size_t(i) + 1], want);
    }

    // The table: a header, then one line per serial port.
    const auto table = RunKvctl({"scan", "--format", "table", "--time", "0.5"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    // 1 + 3 * 4 = 13: one header line, then one line for each of the four serial ports of each of
    // the three units.
    EXPECT_EQ(Lines(table.out), 1u + 3 * 4);
    // rfind(s, 0) == 0 is a starts-with test: the header line must come first.
    EXPECT_EQ(table.out.rfind("MAC ", 0), 0u);
    for (const Expected& e : EXPECTED) {
        // MAC and firmware must stand together, separated by two spaces, on one of the unit's
        // lines.
        EXPECT_NE(table.out.find(std::string(e.mac) + "  " + e.firmware), std::string::npos);
        for (const char* type : e.type) EXPECT_NE(table.out.find(type), std::string::npos) << type;
    }
}

// Datagrams that are not exactly one reply each are counted and ignored;
// every unit behind them is found, and no unit that is not there.
TEST_F(KvctlScan, StrayAndForeignDatagramsHideNoUnit) {
    // Each case names a kvunit fault, the event kind kvunit logs for each unwanted datagram, and
    // the reason kvctl must print.
    struct Case {
        std::vector<std::string> faults;
        const char* strayKind;  // what kvunit logs for each datagram to ignore
        const char* reason;
    };
    const Case cases[] = {
        {{"--fault", "stray"}, "stray", "not 31 bytes long"},
        {{"--fault", "stray=45"}, "stray", "not 31 bytes long"},
        {{"--fault", "stray=1"}, "stray", "not 31 bytes long"},
        {{"--fault", "junk-first"}, "junk", "not beginning \"KVC\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults.back());
        // --units 3 makes kvunit play three units, whose MACs the loop below expects to be
        // 00:0A:3B:00:00:01 to :03.
        std::vector<std::string> args = {"--units", "3"};
        args.insert(args.end(), c.faults.begin(), c.faults.end());
        Kvunit unit(args);
        ASSERT_TRUE(unit.Start()) << unit.error();
        const auto r = RunKvctl({"scan", "--format", "csv", "--time", "0.5"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto rows = CsvRows(r.out);
        ASSERT_EQ(rows.size(), 4u) << r.out;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(rows[size_t(i)][0], "00:0A:3B:00:00:0" + std::to_string(i));
        // This MAC must appear nowhere in the output, so no ignored datagram was turned into a
        // unit.
        EXPECT_EQ(r.out.find("02:00:00:00:00:00"), std::string::npos);
        // The count in kvctl's message must equal the number of unwanted datagrams kvunit logged;
        // ASSERT_GT keeps the check from passing on "0 datagrams ignored".
        const size_t sent = unit.Events("send", c.strayKind).size();
        ASSERT_GT(sent, 0u);
        EXPECT_NE(r.err.find("kvctl: " + std::to_string(sent) + " datagrams ignored"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

// No kvunit is started, so nothing answers. With --time 0.3 and a request every 200 ms, requests
// go out at 0.0 s and 0.2 s, which gives the "2 requests" the message must state, along with exit
// status 3.
TEST_F(KvctlScan, NoUnitHasAStatusOfItsOwn) {
    for (const char* format : {"csv", "json", "jsonl", "table"}) {
        const auto r = RunKvctl({"scan", "--format", format, "--time", "0.3"});
        EXPECT_EQ(r.exitCode, 3) << format;
        EXPECT_NE(r.err.find("kvctl: no unit answered (2 requests in 0.3 s through kv0)"),
                  std::string::npos)
            << r.err;
        // Empty output per format: CSV still prints its header, JSON an empty array, and jsonl and
        // table print nothing.
        const std::string empty =
            std::string(format) == "csv"
                ? "mac,firmware,ip,netmask,port1,type1,port2,type2,port3,type3,port4,type4,card\n"
            : std::string(format) == "json" ? "[]\n"
                                            : "";
        EXPECT_EQ(r.out, empty);
    }
}

// The request goes out every 200 ms for the time asked, and no longer.
TEST_F(KvctlScan, RequestsEvery200MsForTheTimeAsked) {
    Kvunit unit({"--units", "1"});
    ASSERT_TRUE(unit.Start()) << unit.error();
    const auto r = RunKvctl({"scan", "--time", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The scan lasts the full second it was asked for, even though the unit answers early, and
    // ends well before 1.8 s.
    EXPECT_GE(r.seconds, 1.0);
    EXPECT_LT(r.seconds, 1.8);
    // At 200 ms intervals one second holds five requests, at 0.0, 0.2, 0.4, 0.6 and 0.8 s.
    const auto requests = unit.WaitForEvents("recv", "KVD", 5, 1000);
    ASSERT_EQ(requests.size(), 5u);
    for (size_t i = 1; i < requests.size(); ++i)
        EXPECT_NEAR(requests[i].t() - requests[i - 1].t(), 0.2, 0.08) << i;
    // Each request is exactly the three bytes "KVD".
    for (const auto& e : requests) EXPECT_EQ(e.Bytes(), (std::vector<uint8_t>{'K', 'V', 'D'}));
}

// A usage error ends with status 2, one line on stderr, nothing on stdout and no datagram to the
// unit.
TEST_F(KvctlScan, UsageErrorsSayWhatAndSendNothing) {
    Kvunit unit({"--units", "1"});
    ASSERT_TRUE(unit.Start()) << unit.error();
    // The password file exists, so each wifi case is refused for its intended reason rather than
    // for a file it cannot read.
    TempFile password("pw\n");
    const std::string mac = "00:0A:3B:00:00:01";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Messages are matched as substrings, so a case may give just the part that tells it apart.
    const Case cases[] = {
        {{}, "kvctl: which command?"},
        {{"bogus"}, "kvctl: unknown command 'bogus'"},
        {{"--bogus"}, "kvctl: unknown option '--bogus'"},
        {{"scan", "--format", "xml"},
         "kvctl scan: --format is table, csv, json or jsonl, not 'xml'"},
        {{"scan", "--time", "0"}, "--time wants seconds from 0.1 to 600, not '0'"},
        {{"scan", "--time", "2", "--time", "3"}, "option --time is given twice"},
        {{"scan", "now"}, "unexpected argument 'now'"},
        {{"scan", "--interface", "nosuch0"}, "--interface nosuch0: no network card of that name"},
        {{"scan", "--timeout", "1"}, "unknown option '--timeout'"},
        {{"scan", "--interval", "3"}, "--interval goes with --watch"},
        {{"scan", "--count", "1"}, "--count goes with --watch"},
        {{"scan", "--watch", "--format", "csv"}, "not whole scans as csv or json"},
        {{"scan", "--watch", "--interval", "0.5"}, "--interval wants seconds from 1"},
        {{"scan", "--watch", "--interval", "2", "--time", "2"},
         "--interval (2.0 s) must be longer than a round's scan, --time (2.0 s)"},
        {{"scan", "--watch", "--interval", "1"},
         "--interval (1.0 s) must be longer than a round's scan, --time (1.0 s)"},
        {{"scan", "--watch", "--missing", "0"}, "--missing wants rounds from 1 to 1000, not '0'"},
        {{"scan", "--watch", "--count", "-3"}, "--count wants a number of events from 1"},
        {{"scan", "--watch", "--duration", "0"}, "--duration wants seconds from 1, not '0'"},
        {{"set"}, "kvctl set: which unit?"},
        {{"set", "00:0A:3B"}, "'00:0A:3B' is not a MAC address"},
        {{"set", mac}, "nothing to change"},
        {{"set", mac, "--ip", "1.2.3"}, "--ip '1.2.3' is not an IPv4 address"},
        {{"set", mac, "--port", "5=4001"}, "--port 5=4001: give N=TCP[:TYPE] with N from 1 to 4"},
        {{"set", mac, "--port", "1=4001", "--port", "1=4002"}, "serial port 1 is given twice"},
        {{"set", mac, "--port", "1=4001:Toaster"}, "'Toaster' is no equipment type"},
        {{"set", mac, "--ip", "1.2.3.4", "--dry-run", "--verify"}, "nothing to --verify"},
        {{"set", mac, "--ip", "1.2.3.4", "--timeout", "x"}, "--timeout wants seconds"},
        {{"wifi", mac, "--user", "u", "--password-file", password.path()},
         "--connection wireless|ethernet is needed"},
        {{"wifi", mac, "--connection", "wifi", "--user", "u", "--password-stdin"},
         "--connection is wireless or ethernet, not 'wifi'"},
        {{"wifi", mac, "--connection", "wireless", "--password-stdin"}, "--user NAME is needed"},
        {{"wifi", mac, "--connection", "wireless", "--user", "u"}, "never from the command line"},
        {{"wifi", mac, "--connection", "wireless", "--user", "u", "--password-stdin",
          "--password-file", password.path()},
         "never from the command line"},
        {{"wifi", mac, "--connection", "wireless", "--user", "u", "--password", "secret"},
         "unknown option '--password'"},
        {{"wifi", mac, "--connection", "wireless", "--user", "u", "--password-file",
          "/nonexistent/pw"},
         "cannot read /nonexistent/pw: No such file or directory"},
        {{"apply"}, "kvctl apply: which file?"},
        {{"apply", "a.csv", "b.csv"}, "one file only"},
        {{"apply", "/nonexistent/units.csv"}, "cannot read /nonexistent/units.csv"},
        {{"doctor", "now"}, "unexpected argument 'now'"},
        {{"help", "bogus"}, "no command 'bogus'"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const auto r = RunKvctl(c.args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Every usage error's single line ends with a hint that closes on "--help)".
        EXPECT_NE(r.err.find("--help)\n"), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The unit runs through all the cases, so this one check covers every one of them.
    EXPECT_TRUE(unit.Events("recv").empty()) << "a usage error sent something";

    // lo exists but is the loopback: kvctl refuses it with status 5, not the usage status 2, and
    // with exactly this message.
    const auto lo = RunKvctl({"scan", "--interface", "lo"});
    EXPECT_EQ(lo.exitCode, 5) << lo.err;
    EXPECT_EQ(lo.err, "kvctl: --interface lo: the card is the loopback\n");
}

// The man page's source with roff's escaped hyphens ("\\-") made plain.
std::string ReadManPage() {
    // A missing file leaves the text empty, which HelpManPageAndVersionAgree asserts against.
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/docs/man/kvctl.1");
    std::ostringstream text;
    text << in.rdbuf();
    std::string plain;
    const std::string source = text.str();
    for (size_t i = 0; i < source.size(); ++i) {
        // Only a backslash directly followed by '-' is dropped, so "\-\-help" becomes "--help" and
        // every other escape stays as written.
        if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == '-') continue;
        plain += source[i];
    }
    return plain;
}

// Output that never reached its file is a failure, not a success.
// Each scan keeps its units for the shell completions, replacing the file in
// one step; where it cannot, nothing the scan prints or returns changes.
TEST_F(KvctlScan, KeepsItsUnitsForCompletionQuietly) {
    Kvunit unit({"--units", "3"});
    ASSERT_TRUE(unit.Start()) << unit.error();
    kvtest::TempDir dir;
    // An empty path means the temporary folder could not be made.
    ASSERT_FALSE(dir.path().empty());
    // A regular file used as a parent, so no folder can be made beneath its path.
    TempFile notAFolder("a file where a folder should be\n");
    // The cache kvctl should write for the three units: MAC and IP separated by a tab, one unit
    // per line.
    const std::string three =
        "00:0A:3B:00:00:01\t192.168.1.1\n00:0A:3B:00:00:02\t192.168.1.2\n"
        "00:0A:3B:00:00:03\t192.168.1.3\n";
    struct Case {
        const char* what;
        std::string xdg;   // XDG_CACHE_HOME
        std::string home;  // HOME
        std::string file;  // where the units land; "" for nowhere
    };
    const Case cases[] = {
        {"a missing folder is made", dir.path() + "/xdg/deep", "/nonexistent",
         dir.path() + "/xdg/deep/kvctl/units"},
        {"a relative XDG_CACHE_HOME counts as unset", "relative/cache", dir.path() + "/home",
         dir.path() + "/home/.cache/kvctl/units"},
        {"a folder that cannot be made", notAFolder.path() + "/cache", "/nonexistent", ""},
    };
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied out at once, because a later setenv may invalidate the pointers getenv
    // returned.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    std::string firstOut;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("XDG_CACHE_HOME", c.xdg.c_str(), 1);
        setenv("HOME", c.home.c_str(), 1);
        const auto r = RunKvctl({"scan", "--format", "csv", "--time", "0.3"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        // The first case's output becomes the reference that every later case must match.
        if (firstOut.empty()) firstOut = r.out;
        EXPECT_EQ(r.out, firstOut) << "the cache changes nothing of the output";
        // An empty file means no cache can be written; only the output checks apply.
        if (c.file.empty()) continue;
        EXPECT_EQ(kvtest::ReadFile(c.file), three);
        // Only the file: the temporary one it was written as is gone.
        const std::string folder = c.file.substr(0, c.file.rfind('/'));
        // ls -A also lists names beginning with '.', so a leftover temporary file would show up
        // here.
        EXPECT_EQ(kvtest::RunProgram({"ls", "-A", folder}).out, "units\n");
    }
    setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(KvctlScan, AnOutputThatCannotBeWrittenFails) {
    const std::string kvctl = std::getenv("KVCTL");
    for (const char* args : {"--version", "--help", "help apply"}) {
        // Every write to /dev/full fails, so each command's output is lost and its exit status
        // must say so; the shell does the redirection and stderr is discarded.
        const int status = std::system((kvctl + " " + args + " > /dev/full 2>/dev/null").c_str());
        // WIFEXITED checks that the process exited rather than dying by a signal, which
        // WEXITSTATUS needs in order to mean anything.
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_NE(WEXITSTATUS(status), 0) << args;
    }
    // The same binary writing to /dev/null must succeed, which ties the failures above to the
    // output and not to the invocation.
    const int fine = std::system((kvctl + " --version > /dev/null").c_str());
    EXPECT_EQ(fine, 0);
}

// --help and kvctl(1) name every exit status, every CSV column and JSON
// field, every subcommand; --version is the project's version.
TEST_F(KvctlScan, HelpManPageAndVersionAgree) {
    const auto version = RunKvctl({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // KV_PROJECT_VERSION comes from the build, so the binary and the project cannot disagree on
    // it.
    EXPECT_EQ(version.out, std::string("kvctl ") + KV_PROJECT_VERSION + "\n");

    const auto help = RunKvctl({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    const std::string man = ReadManPage();
    ASSERT_FALSE(man.empty()) << "docs/man/kvctl.1";
    // Only the part of --help between this heading and "Equipment types" is searched for column
    // names.
    const size_t from = help.out.find("CSV columns and JSON fields");
    const std::string columns = help.out.substr(from, help.out.find("Equipment types") - from);
    for (const std::string& column : kvcli::UnitColumns()) {
        // The leading space means the name must begin a word in that section, not merely appear
        // inside a longer one.
        EXPECT_NE(columns.find(" " + column), std::string::npos) << column;
        EXPECT_NE(man.find(column), std::string::npos) << column;
    }
    // A firewalld port opened without --permanent is closed again by the
    // next reboot: --help gives the lasting form, as kvctl(1) and doctor do.
    EXPECT_NE(help.out.find("  sudo firewall-cmd --permanent --add-port=3001/udp\n"
                            "  sudo firewall-cmd --reload\n"),
              std::string::npos)
        << help.out;
    // The man page gives both commands on one line, joined by &&.
    EXPECT_NE(man.find("sudo firewall-cmd --permanent --add-port=3001/udp && sudo firewall-cmd "
                       "--reload"),
              std::string::npos);
    // The non-permanent form must appear nowhere in --help.
    EXPECT_EQ(help.out.find("firewall-cmd --add-port"), std::string::npos) << help.out;
    // Exit statuses 0 to 6 each need an indented "  N  " line in --help and an ".IP N" entry in
    // the man page.
    for (int s = 0; s <= 6; ++s) {
        EXPECT_NE(help.out.find("\n  " + std::to_string(s) + "  "), std::string::npos) << s;
        EXPECT_NE(man.find(".IP " + std::to_string(s) + "\n"), std::string::npos) << s;
    }
    for (const char* command : {"scan", "set", "wifi", "apply", "doctor"}) {
        EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos);
        EXPECT_NE(man.find(std::string(".B kvctl ") + command), std::string::npos) << command;
        for (const char* flag : {"--help", "-h"}) {
            // Both --help and -h must print the subcommand's own usage and succeed.
            const auto own = RunKvctl({command, flag});
            EXPECT_EQ(own.exitCode, 0) << command;
            // The output must start with "Usage: kvctl" and the command's name.
            EXPECT_EQ(own.out.rfind(std::string("Usage: kvctl ") + command, 0), 0u) << own.out;
            EXPECT_NE(own.out.find("Exit status"), std::string::npos) << command;
        }
        // Each option the help names is in the man page too.
        const auto own = RunKvctl({"help", command});
        // Each option the command takes is in its help.
        for (const kvcli::OptionDef& o : kvcli::CommandOptions(command))
            EXPECT_NE(own.out.find(o.name), std::string::npos) << command << " " << o.name;
        // Scans the words of "kvctl help COMMAND" for option names.
        std::istringstream words(own.out);
        for (std::string w; words >> w;) {
            // Only tokens that start with "--" and have at least four characters count; anything
            // shorter, such as a bare "--", is skipped.
            if (w.rfind("--", 0) != 0 || w.size() < 4) continue;
            // Trailing syntax is cut off: "--time=SECONDS" gives "--time" and "--verify]," gives
            // "--verify".
            const std::string option = w.substr(0, w.find_first_of("=[]),.;"));
            // Each option must appear in the man page once its escaped hyphens are made plain.
            EXPECT_NE(man.find(option), std::string::npos) << command << " " << option;
        }
    }
}

}  // namespace
