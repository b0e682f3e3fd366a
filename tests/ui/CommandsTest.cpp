// The two configuration commands as the unit receives them, and the wait
// for its acknowledgement: what counts as one, how long a failure takes,
// what the user is told, and that the next press starts afresh.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/ComboBox.h"
#include "platform/IpAddressCtrl.h"
#include "platform/Sync.h"
#include "res/ResourceIds.h"
#include "tests/support/Kvunit.h"
#include "tests/support/PopupFixtures.h"
#include "tests/support/WizardDriver.h"

namespace {

using popuptest::MonotonicNow;
using wiztest::BoxRecorder;
using wiztest::FORM_UNIT;

constexpr const char* COMPUTER = "10.77.0.1";
const BoxRecorder::Box CANNOT_CONFIGURE{"Cannot configure device!", "Error"};

std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

class CommandsTest : public testing::Test {
protected:
    void SetUp() override { SKIP_OUTSIDE_PRIVATE_NETWORK(); }

    // kvunit playing the form's unit, with extra arguments.
    std::unique_ptr<wiztest::UnitsOnSegment> StartUnit(std::vector<std::string> extra = {}) {
        auto unit = std::make_unique<wiztest::UnitsOnSegment>(std::vector{FORM_UNIT}, extra);
        EXPECT_TRUE(unit->Start()) << unit->error();
        return unit;
    }

    void SetAddress(int id, const std::array<const char*, 4>& fields) {
        for (int i = 0; i < 4; ++i)
            m_page.wizard.GetIpAddressCtrl(id)->Field(i)->setText(fields[size_t(i)]);
    }

    wiztest::WizardOnSettingsPage m_page;
    BoxRecorder m_boxes;
};

TEST_F(CommandsTest, NetworkCommandReachesTheUnitByteForByte) {
    auto unit = StartUnit();
    struct Case {
        const char* name;
        std::array<std::string, 4> ports;
        int types[4];
        std::array<const char*, 4> ip, mask;
        const char* hex;  // the 29 bytes the unit must receive
    };
    const Case cases[] = {
        {"ports 4001-4004, types 0 9 10 none",
         {"4001", "4002", "4003", "4004"},
         {0, 9, 10, -1},
         {"192", "168", "1", "50"},
         {"255", "255", "255", "0"},
         "4b5653"
         "c0a80132"
         "ffffff00"
         "000a3bf1027c"
         "31413b30"
         "0fa10fa20fa30fa4"},
        {"blank address fields read as 0",
         {"1", "65535", "256", "5011"},
         {8, 1, 2, 7},
         {"", "", "", ""},
         {"255", "", "255", "0"},
         "4b5653"
         "00000000"
         "ff00ff00"
         "000a3bf1027c"
         "39323338"
         "0001ffff01001393"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_page.TypePorts(c.ports);
        const int combos[4] = {res::IDC_COMBO_TYPE1, res::IDC_COMBO_TYPE2, res::IDC_COMBO_TYPE3,
                               res::IDC_COMBO_TYPE4};
        for (int k = 0; k < 4; ++k) m_page.wizard.GetComboBox(combos[k])->SetCurSel(c.types[k]);
        SetAddress(res::IDC_IPADDRESS, c.ip);
        SetAddress(res::IDC_NETMASK, c.mask);
        const size_t before = unit->kvunit().Events("recv", "KVS").size();
        m_boxes.boxes.clear();

        const double start = MonotonicNow();
        EXPECT_TRUE(m_page.wizard.SendNetworkSettings());
        // An acknowledgement ends the wait on the poll that completes it.
        EXPECT_LT(MonotonicNow() - start, 1.0);
        EXPECT_TRUE(m_boxes.boxes.empty());

        const auto received = unit->kvunit().WaitForEvents("recv", "KVS", before + 1);
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_EQ(received.back().Get("from"), std::string(COMPUTER) + ":3001");
        EXPECT_EQ(received.back().Get("to"), "255.255.255.255:3000");
        EXPECT_EQ(received.back().Bytes(), FromHex(c.hex));
    }
    // The command's socket is gone once it has answered.
    kvtest::UdpPeer probe(kv::LOCAL_PORT);
    EXPECT_TRUE(probe.IsBound()) << "port 3001 is still held after the exchange";
}

TEST_F(CommandsTest, WirelessCommandReachesTheUnitByteForByte) {
    auto unit = StartUnit();
    const std::string fill = "\x04";
    const std::string letters45 = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHI";
    struct Case {
        const char* name;
        int connection;
        std::string user, password;
        uint8_t connectionByte;
        std::string userField, passwordField;  // 30 bytes each
    };
    auto fills = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += fill;
        return s;
    };
    const Case cases[] = {
        {"Wireless, one blank each", 0, " ", " ", 0x31, " " + fills(29), " " + fills(29)},
        {"Ethernet, empty name, 30 characters", 1, "", letters45.substr(0, 30), 0x32, fills(30),
         letters45.substr(0, 30)},
        {"nothing chosen, 29 and 45 characters", -1, letters45.substr(0, 29), letters45, 0x30,
         letters45.substr(0, 29) + fill, letters45.substr(0, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_page.wizard.GetComboBox(res::IDC_COMBO_CONNECTION)->SetCurSel(c.connection);
        m_page.wizard.SetDlgItemText(res::IDC_EDIT_USERNAME, c.user);
        m_page.wizard.SetDlgItemText(res::IDC_EDIT_PASSWORD, c.password);
        const size_t before = unit->kvunit().Events("recv", "KVI").size();
        m_boxes.boxes.clear();

        EXPECT_TRUE(m_page.wizard.SendWirelessSettings());
        EXPECT_TRUE(m_boxes.boxes.empty());

        std::vector<uint8_t> expected = {'K',  'V',  'I',  0x00, 0x0A,
                                         0x3B, 0xF1, 0x02, 0x7C, c.connectionByte};
        ASSERT_EQ(c.userField.size(), 30u);
        ASSERT_EQ(c.passwordField.size(), 30u);
        expected.insert(expected.end(), c.userField.begin(), c.userField.end());
        expected.insert(expected.end(), c.passwordField.begin(), c.passwordField.end());
        const auto received = unit->kvunit().WaitForEvents("recv", "KVI", before + 1);
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_EQ(received.back().Number("len"), 70);
        EXPECT_EQ(received.back().Bytes(), expected);
    }
}

// The first 31 bytes after the command decide; when they are not this
// unit's acknowledgement the wait runs its full 2.5 s and the user is told.
// An acknowledgement later than that is not taken. The wait is counted in
// polls of 5 ms, so its length is checked as the polls' sleeps (exactly
// 500 of 5 ms, which a wait stretched or cut short fails) and in real time
// from below only: a busy machine stretches every sleep.
TEST_F(CommandsTest, WithoutItsAcknowledgementFirstTheCommandFailsAfterTheFullWait) {
    constexpr double WAIT = 2.5;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        size_t acksSent;  // the unit's real acknowledgements: too late, or none
    };
    // The late one comes 5 s after the command: later than the 500 polls
    // take even on a machine slowed to half speed, and checked so below.
    const Case cases[] = {{"another unit's acknowledgement first", {"--fault", "foreign-ack"}, 1},
                          {"no acknowledgement", {"--no-ack"}, 0},
                          {"its acknowledgement after the wait", {"--ack-delay", "5000"}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = StartUnit(c.args);
        m_boxes.boxes.clear();

        const double start = MonotonicNow();
        const platform::SleepTally before = platform::SleptSoFar();
        EXPECT_FALSE(m_page.wizard.SendNetworkSettings());
        const platform::SleepTally after = platform::SleptSoFar();
        const double waited = MonotonicNow() - start;
        EXPECT_EQ(after.calls - before.calls, 500);
        EXPECT_EQ(after.ms - before.ms, 2500);
        EXPECT_GT(waited, WAIT - 0.05);
        EXPECT_EQ(m_boxes.boxes, std::vector<BoxRecorder::Box>{CANNOT_CONFIGURE});
        EXPECT_EQ(unit->kvunit().Events("recv", "KVS").size(), 1u);
        EXPECT_EQ(unit->kvunit().Events("apply", "KVS").size(), 1u);
        if (c.args[0] == "--ack-delay") {
            EXPECT_TRUE(unit->kvunit().Events("send", "ack").empty())
                << "the late acknowledgement left before the wait was over";
        }
        EXPECT_EQ(unit->kvunit().WaitForEvents("send", "ack", c.acksSent, 4000).size(), c.acksSent);
    }
}

// Only the first 31 bytes that arrive decide, whatever datagrams carry
// them: a reply under another magic, 30 bytes of one (the acknowledgement's
// first byte makes the 31st), or a datagram longer than the area the bytes
// are read into each fail the press, and the real acknowledgement behind
// cannot rescue it; 30 bytes of the acknowledgement itself, with nothing
// after them, are no acknowledgement either. The next press opens a new
// socket and succeeds.
TEST_F(CommandsTest, WhatArrivesFirstDecidesAndTheNextPressStartsAfresh) {
    struct Case {
        const char* name;
        const char* magic;  // of the reply sent first
        size_t length;      // cut or padded with zeros
        bool ackBehind;     // the real acknowledgement follows it
    };
    const Case cases[] = {{"a reply under another magic", "KVX", 31, true},
                          {"30 bytes of one", "KVX", 30, true},
                          {"a datagram longer than the collecting area", "KVX", 124, true},
                          {"30 bytes of the acknowledgement, and no more", "KVC", 30, false}};
    std::vector<std::vector<uint8_t>> firsts;
    std::vector<bool> acksBehind;
    for (const Case& c : cases) {
        firsts.push_back(popuptest::Bytes(FORM_UNIT.ReplyBytes(c.magic)));
        firsts.back().resize(c.length, 0);
        acksBehind.push_back(c.ackBehind);
    }
    auto unit = kvtest::RunOnSegment([firsts, acksBehind] {
        kvtest::UdpPeer peer(kv::DISCOVERY_PORT);
        if (!peer.IsBound()) return 1;
        kvtest::SignalReady();
        const kvtest::Reply ack = FORM_UNIT.ReplyBytes();
        for (size_t k = 0; k < firsts.size(); ++k) {
            for (int press = 0; press < 2; ++press) {
                const auto command = peer.Receive(10000);
                if (!command) return 10 + press;
                if (command->bytes.size() != 29 || command->bytes[2] != 'S') return 20 + press;
                if (command->fromAddress != COMPUTER || command->fromPort != kv::LOCAL_PORT)
                    return 30 + press;
                if (press == 0) {
                    if (!peer.SendTo(COMPUTER, kv::LOCAL_PORT, firsts[k])) return 40;
                    if (!acksBehind[k]) continue;
                    // Apart, so the wait reads the first on its own.
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                if (!peer.SendTo(COMPUTER, kv::LOCAL_PORT, popuptest::Bytes(ack))) return 41;
            }
        }
        return peer.Receive(500) ? 50 : 0;
    });
    ASSERT_TRUE(unit.WaitReady());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.boxes.clear();
        double start = MonotonicNow();
        EXPECT_FALSE(m_page.wizard.SendNetworkSettings());
        EXPECT_GT(MonotonicNow() - start, 2.45);
        EXPECT_EQ(m_boxes.boxes, std::vector<BoxRecorder::Box>{CANNOT_CONFIGURE});

        m_boxes.boxes.clear();
        start = MonotonicNow();
        EXPECT_TRUE(m_page.wizard.SendNetworkSettings());
        EXPECT_LT(MonotonicNow() - start, 1.0);
        EXPECT_TRUE(m_boxes.boxes.empty());
    }
    EXPECT_EQ(unit.Wait(), 0) << "the segment saw other commands than the presses";
}

}  // namespace
