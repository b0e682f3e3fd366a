// kvunit's command line, start-up failures and stop, run on the segment.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/support/Kvunit.h"
#include "tests/support/TempFile.h"

namespace {

using kvtest::Kvunit;
using kvtest::TempFile;

// Counts newline characters, so text without a final newline counts one line fewer; an error
// message must hold exactly one newline, at its end.
size_t Lines(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(KvunitCli, BadArgumentsExitWithTwoAndOneClearLine) {
    TempFile badLine(
        "# units\n"
        "00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004\n"
        "00:0A:3B:F1:02:7D 4.12 192.168.1.300 255.255.255.0 1A;0 4001,4002,4003,4004\n");
    // A file whose only line is a comment holds no units and is refused as a whole.
    TempFile empty("# nothing here\n");
    // A NUL and a terminal sequence where a unit's types should be.
    TempFile hostile(std::string("00:0A:3B:F1:02:7C 4.1 1.2.3.4 255.0.0.0 1\0\x1b[ 1,2,3,4\n", 53));
    struct Case {
        std::vector<std::string> args;
        std::string message;  // must appear in the line
    };
    // Each case is a single refusal at start-up. The ranges are checked at their edges: 1 to 10000
    // units, 1 to 1472 stray bytes and 0 to 60000 ms of delay. 31 is refused as a wrong or stray
    // length.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"units", "3"}, "unknown option 'units'"},
        {{"--units", "0"}, "--units wants a number of units from 1 to 10000, not '0'"},
        {{"--units", "-1"}, "--units wants a number of units from 1 to 10000, not '-1'"},
        {{"--units", "abc"}, "not 'abc'"},
        {{"--units", "3x"}, "not '3x'"},
        {{"--units", "10001"}, "not '10001'"},
        {{"--units"}, "option --units needs a value"},
        {{"--units", "2", "--file", badLine.path()}, "--units and --file cannot be combined"},
        {{"--file", "/nonexistent/units.txt"},
         "cannot read /nonexistent/units.txt: No such file or directory"},
        {{"--file", badLine.path()}, badLine.path() + ": line 3: bad IP address '192.168.1.300'"},
        {{"--file", empty.path()}, empty.path() + ": no units in the file"},
        {{"--file", hostile.path()},
         ": line 1: bad types '1\\x00\\x1B[' (want four code characters"},
        // Read a bounded line at a time: an endless line is refused at once.
        {{"--file", "/dev/zero"}, "/dev/zero: line 1: longer than 1024 bytes"},
        {{"--fault", "sometimes"}, "unknown fault 'sometimes'"},
        {{"--fault", "wrong-length=31"}, "other than 31"},
        {{"--fault", "wrong-length=0"}, "not '0'"},
        {{"--fault", "stray=31"}, "--fault stray=N wants N from 1 to 1472, other than 31"},
        {{"--fault", "stray=1473"}, "not '1473'"},
        {{"--reply-delay", "-5"}, "--reply-delay wants milliseconds from 0 to 60000, not '-5'"},
        {{"--ack-delay", "60001"}, "not '60001'"},
        {{"--no-ack=yes"}, "option --no-ack takes no value"},
        {{"--log-json", "/nonexistent/log.jsonl"}, "cannot write /nonexistent/log.jsonl"},
    };
    for (const Case& c : cases) {
        const auto r = Kvunit::Run(c.args);
        // Labels a failure with the first one or two arguments, as in "--units 0".
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        // Every refusal in this table exits with status 2, unlike the taken port below, which
        // exits with 1.
        EXPECT_EQ(r.exitCode, 2) << r.err;
        // rfind at position 0 is a prefix test: the line must begin with the program's name.
        EXPECT_EQ(r.err.rfind("kvunit: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("(see kvunit --help)\n"), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        // The loop stops before the last byte, the newline, and every other byte must be printable
        // ASCII. So the hostile file's NUL and escape must come out written as \x00 and \x1B, as
        // its case expects.
        for (size_t i = 0; i + 1 < r.err.size(); ++i)
            ASSERT_TRUE(r.err[i] >= 0x20 && r.err[i] <= 0x7E) << "raw byte in " << r.err;
        // A refusal prints nothing on standard output.
        EXPECT_EQ(r.out, "");
    }
}

TEST(KvunitCli, HelpNamesEveryOptionAndExample) {
    // Both spellings must print the help on standard output and nothing on standard error.
    for (const char* flag : {"--help", "-h"}) {
        const auto r = Kvunit::Run({flag});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        for (const char* text :
             {"Usage: kvunit", "--units N", "--file PATH",
              "MAC FIRMWARE IP NETMASK TYPES PORTS, separated by blanks",
              "00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004",
              "--unicast", "--reply-delay MS", "--ack-delay MS", "--no-ack", "--fault junk-first",
              "--fault foreign-ack", "--fault wrong-length[=N]", "--fault stray[=N]",
              "--log-json PATH", "--quiet", "--version", "Exit status", "Examples"})
            EXPECT_NE(r.out.find(text), std::string::npos) << text;
    }
}

// The version printed is the project's, set once in the top CMakeLists.txt.
TEST(KvunitCli, VersionIsTheBuildsOne) {
    const auto r = Kvunit::Run({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, std::string("kvunit ") + KV_PROJECT_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

// The first kvunit holds UDP port 3000, so the second fails at start-up with status 1 and one line
// naming the port and the error.
TEST(KvunitCli, PortAlreadyTakenIsNamedAndFails) {
    Kvunit first({"--units", "1"});
    ASSERT_TRUE(first.Start()) << first.error();
    const auto second = Kvunit::Run({"--units", "1"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err,
              "kvunit: cannot listen on UDP port 3000: Address already in use (another kvunit or "
              "program holds it)\n");
    EXPECT_EQ(second.out, "");
    // The first one is unharmed.
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(first.Stop(), 0);
}

TEST(KvunitCli, StopsCleanlyOnSignal) {
    const std::pair<int, const char*> signals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};
    // Each signal gets a fresh kvunit, started and stopped inside the loop body.
    for (const auto& [sig, name] : signals) {
        SCOPED_TRACE(name);
        Kvunit unit({"--units", "2"});
        ASSERT_TRUE(unit.Start()) << unit.error();
        // A stop by either signal must still end with status 0.
        EXPECT_EQ(unit.Stop(sig), 0);
        const auto events = unit.Events();
        ASSERT_FALSE(events.empty());
        // The JSON log ends with a stop event that names the signal as text.
        EXPECT_EQ(events.back().event(), "stop");
        EXPECT_EQ(events.back().Get("signal"), name);
        const std::string out = unit.Stdout();
        // The first stdout line is the ready banner; without --unicast the units answer by
        // broadcast.
        EXPECT_EQ(out.substr(0, out.find('\n')),
                  "ready: 2 units listening on UDP port 3000, answering by broadcast");
        EXPECT_NE(out.find(std::string("stop (") + name + ")\n"), std::string::npos) << out;
    }
}

TEST(KvunitCli, QuietPrintsNothingButStillLogs) {
    // --quiet silences stdout only: the JSON log still gets its stop event.
    Kvunit unit({"--units", "1", "--quiet"});
    ASSERT_TRUE(unit.Start()) << unit.error();
    EXPECT_EQ(unit.Stop(), 0);
    EXPECT_EQ(unit.Stdout(), "");
    EXPECT_EQ(unit.Events("stop").size(), 1u);
}

}  // namespace
