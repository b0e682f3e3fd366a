// UDP port 3001 held by another program (a watch's round, the wizard): each
// kvctl command that needs the port waits for it, up to 5 s, sending nothing
// meanwhile, and then gives up with status 5.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/Exchange.h"
#include "tests/support/Kvctl.h"
#include "tests/support/Kvunit.h"
#include "tests/support/TempFile.h"

namespace {

using kvtest::ComputerSocket;
using kvtest::KvctlProcess;
using kvtest::Kvunit;
using kvtest::TempFile;

const std::string MAC = "00:0A:3B:F1:02:7C";
const char* const UNIT =
    "00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004\n";

class SharedPort : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests in this suite run only when KV_SEGMENT is set, as scripts/netns-run does;
        // otherwise each test is skipped rather than failing.
        if (!std::getenv("KV_SEGMENT")) GTEST_SKIP() << "needs scripts/netns-run";
    }
};

TEST_F(SharedPort, CommandsWaitForTheBusyPortAndThenWork) {
    TempFile unitFile(UNIT);
    TempFile password("secret\n");
    TempFile rows("mac,port2\n" + MAC + ",4012\n");
    struct Case {
        std::vector<std::string> args;
        const char* sent;  // what the unit receives once the port is free
    };
    // Every command names the MAC of the one unit in UNIT, and each `sent` is the request prefix
    // that unit must log once the port is free.
    const Case cases[] = {
        {{"scan", "--time", "0.3"}, "KVD"},
        {{"set", MAC, "--port", "1=4010"}, "KVS"},
        {{"wifi", MAC, "--connection", "ethernet", "--user", "lab", "--password-file",
          password.path()},
         "KVI"},
        {{"apply", rows.path()}, "KVS"},
    };
    // 1.2 s is well under the 5 s give-up limit, so each command must outlast the hold and still
    // exit 0.
    constexpr double HELD = 1.2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // A fresh unit each round keeps the `recv` events of one command from counting toward the
        // next.
        Kvunit unit({"--file", unitFile.path()});
        ASSERT_TRUE(unit.Start()) << unit.error();
        // The port is taken before kvctl starts, so the command finds it busy on its first try.
        auto holder = std::make_unique<ComputerSocket>();
        ASSERT_TRUE(holder->ok()) << holder->error();
        KvctlProcess kvctl(c.args);
        ASSERT_TRUE(kvctl.Started());
        std::this_thread::sleep_for(std::chrono::duration<double>(HELD));
        // Checked before the release: a command that sent anything during the hold would show up
        // here.
        EXPECT_TRUE(unit.Events("recv").empty()) << "sent while the port was held";
        holder.reset();
        const auto r = kvctl.Finish(15000);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // kvctl started before the sleep, so its run time cannot be shorter than the hold.
        EXPECT_GE(r.seconds, HELD);
        EXPECT_EQ(r.err.find("3001"), std::string::npos)
            << "a wait that ended is no news: " << r.err;
        EXPECT_FALSE(unit.WaitForEvents("recv", c.sent, 1).empty());
    }
}

// The command's own socket waits too: a watch's round may take the port
// between set's scan and its command.
TEST_F(SharedPort, TheCommandItselfWaitsForThePort) {
    TempFile unitFile(UNIT);
    Kvunit unit({"--file", unitFile.path()});
    ASSERT_TRUE(unit.Start()) << unit.error();
    // The unit restated: "KVS", address, netmask, MAC, types, ports.
    const std::vector<uint8_t> command = {'K', 'V',  'S',  192,  168,  1,    50,   255,  255, 255,
                                          0,   0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C, '1',  'A', ';',
                                          '0', 0x0F, 0xA1, 0x0F, 0xA2, 0x0F, 0xA3, 0x0F, 0xA4};
    // Same six bytes as the MAC inside `command` and in UNIT, so the unit answers the command.
    const kvcli::Mac mac = {0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C};
    kvcli::CardChoice cards;
    std::string error;
    bool unknown = false;
    // An empty list here means no --interface was chosen.
    ASSERT_TRUE(kvcli::ChooseCards({}, cards, error, unknown)) << error;
    auto holder = std::make_unique<ComputerSocket>();
    ASSERT_TRUE(holder->ok()) << holder->error();
    // The port is freed 1.2 s in, while ExchangeCommand is already waiting for it.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        holder.reset();
    });
    const auto start = std::chrono::steady_clock::now();
    const auto r = kvcli::ExchangeCommand(command.data(), int(command.size()), mac, cards, 2.5);
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // `holder` is captured by reference, so the thread must end before the test's locals go away.
    release.join();
    EXPECT_EQ(r.outcome, kvcli::ExchangeReport::ACKNOWLEDGED) << r.error;
    EXPECT_GE(waited, 1.2);
    EXPECT_EQ(unit.WaitForEvents("recv", "KVS", 1).size(), 1u);
}

TEST_F(SharedPort, GivesUpAfterFiveSecondsWithStatusFive) {
    Kvunit unit({"--units", "1"});
    ASSERT_TRUE(unit.Start()) << unit.error();
    // The holder is never released here, so kvctl can only give up.
    ComputerSocket holder;
    ASSERT_TRUE(holder.ok()) << holder.error();
    const auto r = kvtest::RunKvctl({"set", "00:0A:3B:00:00:01", "--port", "1=4010"});
    EXPECT_EQ(r.exitCode, 5) << r.err;
    EXPECT_GE(r.seconds, 5.0);
    // At least the 5 s wait, with up to 2 s of slack for start-up and exit.
    EXPECT_LT(r.seconds, 7.0);
    EXPECT_NE(r.err.find("kvctl: cannot listen on UDP port 3001: Address already in use, still "
                         "after 5.0 s (the wizard or another kvctl may be running)"),
              std::string::npos)
        << r.err;
    // Giving up must also mean nothing was ever sent to the unit.
    EXPECT_TRUE(unit.Events("recv").empty());
}

}  // namespace
