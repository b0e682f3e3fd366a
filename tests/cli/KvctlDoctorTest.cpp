// kvctl doctor on the computer's side of a private network, with the faults
// it looks for made on purpose.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "net/UdpSocket.h"
#include "tests/support/Kvctl.h"

namespace {

using kvtest::RunKvctl;

// Writes the value into /proc/sys/net/ipv4/conf/<name>/rp_filter through a temporary stream that
// opens and closes in this one statement; nothing checks whether the write took effect.
void WriteSysctl(const std::string& name, const std::string& value) {
    std::ofstream(std::string("/proc/sys/net/ipv4/conf/") + name + "/rp_filter") << value;
}

class KvctlDoctor : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("KV_SEGMENT")) GTEST_SKIP() << "needs scripts/netns-run";
    }
    // Puts both "all" and kv0 back to 0 so that a strict or loose filter set by one test does not
    // carry into the next test's doctor report.
    void TearDown() override {
        WriteSysctl("all", "0");
        WriteSysctl("kv0", "0");
    }
};

TEST_F(KvctlDoctor, HealthyNetworkPassesAndNamesTheDefaultRoute) {
    // Setting 2 (loose) on kv0 is what makes doctor print the "rp_filter is 2 (loose)" ok line
    // checked below.
    WriteSysctl("kv0", "2");
    const auto r = RunKvctl({"doctor"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.err, "");
    for (const char* line :
         {"Network cards\n  ok       kv0: 10.77.0.1/24, up, can broadcast; holds the default "
          "route\n",
          "UDP port 3001\n  ok       free\n", "  ok       kv0: rp_filter is 2 (loose)",
          "VPN and tunnel cards\n  ok       none is up\n", "Receive buffer\n",
          "Nothing is wrong that kvctl can see.\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("PROBLEM"), std::string::npos) << r.out;
}

// Strict reverse-path filtering, set on the card or for all cards (the
// kernel applies the larger), is reported with the command that fixes it.
TEST_F(KvctlDoctor, StrictReversePathFilteringIsReported) {
    // There are two cases: strict on kv0 alone, then strict on "all" alone. Either way the
    // effective value is 1. The message shows both settings, for example "all 1, kv0 0" when only
    // "all" was set.
    const std::pair<const char*, const char*> settings[] = {{"kv0", "1"}, {"all", "1"}};
    for (const auto& [where, value] : settings) {
        SCOPED_TRACE(where);
        // Both are reset before each case so that the previous case's 1 is not still in force.
        WriteSysctl("all", "0");
        WriteSysctl("kv0", "0");
        WriteSysctl(where, value);
        const auto r = RunKvctl({"doctor"});
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_NE(
            r.out.find("  PROBLEM  kv0: rp_filter is 1 (strict; all " +
                       std::string(where == std::string("all") ? "1, kv0 0" : "0, kv0 1") + ")"),
            std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("           fix: sudo sysctl -w net.ipv4.conf.all.rp_filter=2 "
                             "net.ipv4.conf.kv0.rp_filter=2\n"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("\n1 problem found.\n"), std::string::npos) << r.out;
    }
}

// The holder binds UDP port 3001 in this test process and stays open while doctor runs, so doctor
// should name this process's PID. Only the text up to "(" is checked.
TEST_F(KvctlDoctor, APortHolderIsNamed) {
    kvnet::UdpSocket holder;
    ASSERT_EQ(holder.Open(3001), 0);
    const auto r = RunKvctl({"doctor"});
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(
        r.out.find("UDP port 3001\n  PROBLEM  taken by PID " + std::to_string(getpid()) + " ("),
        std::string::npos)
        << r.out;
}

TEST_F(KvctlDoctor, ATunnelCardIsReported) {
    if (std::system("ip tuntap add dev tun7 mode tun 2>/dev/null && ip link set tun7 up") != 0)
        GTEST_SKIP() << "no tun device can be made here";
    const auto r = RunKvctl({"doctor"});
    // The device is removed as soon as doctor has run, before the checks, so later tests do not
    // find tun7 up.
    std::system("ip link del tun7");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("  PROBLEM  tun7 is up and looks like a tunnel without link layer (tun, "
                         "WireGuard): a VPN client may capture or block the local broadcasts\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
