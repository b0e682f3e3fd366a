// kvctl scan --watch on a private segment: units powered up, configured,
// changed by hand and powered down while it runs, as a technician on a site
// does; the port shared with other commands; and the ways a watch ends.
#include <gtest/gtest.h>

#include <time.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Kvctl.h"
#include "tests/support/Kvunit.h"
#include "tests/support/Program.h"
#include "tests/support/TempFile.h"

namespace {

using kvtest::ComputerSocket;
using kvtest::KvctlProcess;
using kvtest::Kvunit;
using kvtest::RunKvctl;
using kvtest::TempFile;

const std::string A = "00:0A:3B:F1:02:7C";
const std::string B = "00:0A:3B:F1:02:7D";
const std::string A_UNIT = A + " 4.12 192.168.1.50 255.255.255.0 1634 4001,4002,4003,4004\n";
const std::string B_UNIT = B + " 1.0 192.168.1.51 255.255.0.0 2A;0 4005,4006,4007,4008\n";

double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each line of JSON lines read by a parser of its own.
std::vector<QJsonObject> Events(const std::string& out) {
    std::vector<QJsonObject> events;
    for (const std::string& line : Lines(out)) {
        QJsonParseError error;
        const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        events.push_back(doc.object());
    }
    return events;
}

std::string Str(const QJsonObject& o, const char* key) { return o[key].toString().toStdString(); }

class KvctlWatch : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("KV_SEGMENT")) GTEST_SKIP() << "needs scripts/netns-run";
    }
};

// Two units powered up, one configured from a second kvctl while the watch
// runs, then powered down: appeared twice, changed with the field's old and
// new values, vanished, each within a bounded number of rounds.
TEST_F(KvctlWatch, UnitsAppearChangeAndVanishAsTheyDo) {
    TempFile both(A_UNIT + B_UNIT), onlyB(B_UNIT);
    constexpr double INTERVAL = 2, SCAN = 1, SLACK = 1.5;
    KvctlProcess watch(
        {"scan", "--watch", "--interval", "2", "--format", "jsonl", "--duration", "24"});
    ASSERT_TRUE(watch.Started());
    Sleep(0.3);  // the first round finds nobody

    auto unit = std::make_unique<Kvunit>(std::vector<std::string>{"--file", both.path()});
    ASSERT_TRUE(unit->Start()) << unit->error();
    double since = Now();
    ASSERT_TRUE(watch.WaitForOut("\"event\": \"appeared\"", 8000, 2)) << watch.Out();
    EXPECT_LT(Now() - since, INTERVAL + SCAN + SLACK) << "the next round finds them";

    // A command from another process while the watch runs: when a round holds
    // the port, it waits for it.
    const auto set = RunKvctl({"set", A, "--ip", "10.77.0.60"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    since = Now();
    ASSERT_TRUE(watch.WaitForOut("\"event\": \"changed\"", 8000)) << watch.Out();
    EXPECT_LT(Now() - since, INTERVAL + SCAN + SLACK);

    // A loses its power; B goes on answering.
    unit->Stop();
    unit = std::make_unique<Kvunit>(std::vector<std::string>{"--file", onlyB.path()});
    ASSERT_TRUE(unit->Start()) << unit->error();
    since = Now();
    ASSERT_TRUE(watch.WaitForOut("\"event\": \"vanished\"", 12000)) << watch.Out();
    // Two whole rounds without it: the second begins a round after the first.
    EXPECT_GT(Now() - since, INTERVAL + SCAN - 0.2);
    EXPECT_LT(Now() - since, 2 * INTERVAL + INTERVAL + SCAN + SLACK);

    const auto r = watch.Finish(40000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NEAR(r.seconds, 24, 1.5);

    const auto events = Events(r.out);
    ASSERT_EQ(events.size(), 4u) << r.out;
    EXPECT_EQ(Str(events[0], "event"), "appeared");
    EXPECT_EQ(Str(events[1], "event"), "appeared");
    EXPECT_NE(Str(events[0], "mac"), Str(events[1], "mac"));
    for (int i = 0; i < 2; ++i) {
        const QJsonObject& e = events[size_t(i)];
        const bool isA = Str(e, "mac") == A;
        EXPECT_TRUE(isA || Str(e, "mac") == B) << Str(e, "mac");
        // The unit's columns as scan names them.
        EXPECT_EQ(Str(e, "ip"), isA ? "192.168.1.50" : "192.168.1.51");
        EXPECT_EQ(Str(e, "firmware"), isA ? "4.12" : "1.0");
        EXPECT_EQ(Str(e, "type2"), isA ? "Power control" : "MVE Tec 2000/3000 LN2 freezer");
        EXPECT_EQ(e["port4"].toInt(), isA ? 4004 : 4008);
        EXPECT_EQ(Str(e, "card"), "kv0");
        EXPECT_FALSE(e.contains("changes"));
    }
    EXPECT_EQ(Str(events[2], "event"), "changed");
    EXPECT_EQ(Str(events[2], "mac"), A);
    EXPECT_EQ(Str(events[2], "ip"), "10.77.0.60");
    const QJsonObject changes = events[2]["changes"].toObject();
    EXPECT_EQ(changes.keys(), QStringList{"ip"});
    EXPECT_EQ(changes["ip"].toArray(), (QJsonArray{"192.168.1.50", "10.77.0.60"}));
    EXPECT_EQ(Str(events[3], "event"), "vanished");
    EXPECT_EQ(Str(events[3], "mac"), A);
    EXPECT_EQ(Str(events[3], "ip"), "10.77.0.60") << "as last heard";

    // ts, then event, then the unit's columns; UTC with milliseconds, in order.
    const std::regex ts(
        R"(^\{"ts": "\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z", "event": "\w+", "mac": )");
    std::string last;
    for (const std::string& line : Lines(r.out)) {
        EXPECT_TRUE(std::regex_search(line, ts)) << line;
        const std::string t = line.substr(8, 24);
        EXPECT_LE(last, t);
        last = t;
    }
}

// A unit that changes without a command (restarted with another address
// and another device on a port), in the lines a person reads: one per
// event with the time, equipment names quoted.
TEST_F(KvctlWatch, AUnitChangedByHandInTheLinesPeopleRead) {
    const std::string changedA = A + " 4.12 192.168.1.77 255.255.255.0 1734 4001,4002,4003,4004\n";
    TempFile before(A_UNIT + B_UNIT), after(changedA + B_UNIT);
    KvctlProcess watch({"scan", "--watch", "--interval", "1.5", "--time", "0.5", "--format",
                        "table", "--duration", "6.5"});
    ASSERT_TRUE(watch.Started());
    auto unit = std::make_unique<Kvunit>(std::vector<std::string>{"--file", before.path()});
    ASSERT_TRUE(unit->Start()) << unit->error();
    ASSERT_TRUE(watch.WaitForOut("  appeared  ", 5000, 2)) << watch.Out();
    unit->Stop();
    unit = std::make_unique<Kvunit>(std::vector<std::string>{"--file", after.path()});
    ASSERT_TRUE(unit->Start()) << unit->error();
    ASSERT_TRUE(watch.WaitForOut("  changed   ", 5000)) << watch.Out();
    const auto r = watch.Finish(15000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    const std::string clock = R"(^\d\d:\d\d:\d\d  )";
    const std::regex appearedA(clock + "appeared  " + A +
                               "  firmware 4\\.12, ip 192\\.168\\.1\\.50, netmask "
                               "255\\.255\\.255\\.0, card kv0$");
    const std::regex appearedB(clock + "appeared  " + B +
                               "  firmware 1\\.0, ip 192\\.168\\.1\\.51, netmask "
                               "255\\.255\\.0\\.0, card kv0$");
    EXPECT_TRUE(std::regex_match(lines[0], appearedA) || std::regex_match(lines[0], appearedB))
        << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], appearedA) || std::regex_match(lines[1], appearedB))
        << lines[1];
    EXPECT_TRUE(std::regex_match(
        lines[2], std::regex(clock + "changed   " + A +
                             "  ip 192\\.168\\.1\\.50 -> 192\\.168\\.1\\.77, type2 \"Power "
                             "control\" -> \"RTD and other probes, Thermo MaxQ\"$")))
        << lines[2];
}

// Rounds that find the port taken are skipped and said to be, and they do
// not count toward a unit's vanishing, however many there are.
TEST_F(KvctlWatch, SkippedRoundsNeverCountTowardVanishing) {
    auto unit = std::make_unique<Kvunit>(std::vector<std::string>{"--units", "1"});
    ASSERT_TRUE(unit->Start()) << unit->error();
    KvctlProcess watch({"scan", "--watch", "--interval", "1", "--time", "0.4", "--missing", "2",
                        "--format", "jsonl", "--duration", "8"});
    ASSERT_TRUE(watch.Started());
    ASSERT_TRUE(watch.WaitForOut("\"appeared\"", 3000)) << watch.Out();
    // Between rounds the port is free: take it for three rounds, and power
    // the unit down meanwhile.
    auto holder = std::make_unique<ComputerSocket>();
    ASSERT_TRUE(holder->ok()) << holder->error();
    unit->Stop();
    Sleep(3.2);
    EXPECT_EQ(watch.Out().find("vanished"), std::string::npos) << watch.Out();
    holder.reset();
    const double released = Now();
    ASSERT_TRUE(watch.WaitForOut("\"vanished\"", 5000)) << watch.Out();
    EXPECT_GT(Now() - released, 1.0) << "two rounds that ran, after the port came back";
    const auto r = watch.Finish(15000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto events = Events(r.out);
    ASSERT_GE(events.size(), 4u) << r.out;
    EXPECT_EQ(Str(events.front(), "event"), "appeared");
    EXPECT_EQ(Str(events.back(), "event"), "vanished");
    for (size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(Str(events[i], "event"), "skipped");
        EXPECT_EQ(Str(events[i], "reason"), "port-busy");
        EXPECT_FALSE(events[i].contains("mac"));
        EXPECT_TRUE(events[i].contains("ts"));
    }
    EXPECT_GE(events.size() - 2, 2u) << "about three rounds were skipped: " << r.out;
}

// Each round sends what its scan needs, a request every 200 ms, and holds the
// port only while it runs; --duration and --count end the watch.
TEST_F(KvctlWatch, SendsOnlyWhatItsRoundsNeedAndFreesThePortBetween) {
    Kvunit unit({"--units", "3"});
    ASSERT_TRUE(unit.Start()) << unit.error();
    // Rounds at 0, 1.5 and 3.0 s; one at 4.5 s could not end by 4.6 s.
    KvctlProcess watch(
        {"scan", "--watch", "--interval", "1.5", "--time", "0.6", "--duration", "4.6"});
    ASSERT_TRUE(watch.Started());
    ASSERT_TRUE(watch.WaitForOut("\"appeared\"", 3000, 3)) << watch.Out();
    Sleep(0.3);  // well between the first two rounds
    EXPECT_TRUE(ComputerSocket().ok()) << "the port is free between rounds";
    const auto r = watch.Finish(10000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NEAR(r.seconds, 4.6, 0.5);
    EXPECT_EQ(Events(r.out).size(), 3u) << "JSON lines when the output is no terminal: " << r.out;
    const auto requests = unit.Events("recv", "KVD");
    ASSERT_EQ(requests.size(), 9u) << "three rounds of three requests";
    for (size_t i = 1; i < requests.size(); ++i) {
        const double gap = requests[i].t() - requests[i - 1].t();
        EXPECT_NEAR(gap, i % 3 ? 0.2 : 1.1, 0.1) << i;
    }

    const auto counted = RunKvctl({"scan", "--watch", "--count", "2"});
    EXPECT_EQ(counted.exitCode, 0) << counted.err;
    EXPECT_EQ(Lines(counted.out).size(), 2u) << counted.out;
    EXPECT_LT(counted.seconds, 2.0) << "the first round's events count";
}

// Ctrl-C, SIGTERM, SIGHUP and a reader that has gone end a watch at once,
// with status 0 and no word, during a round or between rounds (when no line
// is due that could fail to be written).
TEST_F(KvctlWatch, EndsCleanlyAndAtOnce) {
    auto unit = std::make_unique<Kvunit>(std::vector<std::string>{"--units", "1"});
    ASSERT_TRUE(unit->Start()) << unit->error();
    struct Case {
        const char* what;
        int signal;          // 0: the reader goes away
        bool betweenRounds;  // after the first round's line, else during it
    };
    const Case cases[] = {
        {"Ctrl-C", SIGINT, true},
        {"SIGTERM", SIGTERM, true},
        {"SIGTERM during a round", SIGTERM, false},
        {"SIGHUP during a round", SIGHUP, false},
        {"a closed pipe", 0, true},
        {"a closed pipe during a round", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A long round, and a next one far away.
        KvctlProcess watch({"scan", "--watch", "--interval", "60", "--time", "1.5"});
        ASSERT_TRUE(watch.Started());
        if (c.betweenRounds) {
            ASSERT_TRUE(watch.WaitForOut("\"appeared\"", 4000)) << watch.Out();
        } else {
            Sleep(0.5);
        }
        const double acted = Now();
        if (c.signal) {
            ASSERT_TRUE(watch.Signal(c.signal));
        } else {
            watch.CloseOut();
        }
        const auto r = watch.Finish(10000);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_LT(Now() - acted, 0.5);
    }

    // `| head -n 1` on a site of many units: the reader goes while kvctl is
    // still writing the first round's lines, blocked on a full pipe.
    unit->Stop();
    unit = std::make_unique<Kvunit>(std::vector<std::string>{"--units", "400", "--quiet"});
    ASSERT_TRUE(unit->Start()) << unit->error();
    {
        KvctlProcess watch({"scan", "--watch", "--interval", "60", "--time", "0.5"});
        ASSERT_TRUE(watch.Started());
        ASSERT_TRUE(watch.WaitForOut("\n", 4000)) << watch.Out();
        const double acted = Now();
        watch.CloseOut();
        const auto r = watch.Finish(10000);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_LT(Now() - acted, 0.5);
    }

    // An output that cannot take a line is a failure, told once.
    const auto full = kvtest::RunProgram(
        {"sh", "-c",
         std::string(std::getenv("KVCTL")) + " scan --watch --count 1 2>&1 >/dev/full"});
    EXPECT_EQ(full.exitCode, 1) << full.out;
    EXPECT_EQ(full.out, "kvctl: cannot write standard output: No space left on device\n");
}

}  // namespace
