// The settings and wireless forms through the real wizard window: reading
// the form, the port rules with their messages and focus, and that nothing
// reaches the unit when either fails.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ComboBox.h"
#include "platform/Sync.h"
#include "res/ResourceIds.h"
#include "tests/support/Kvunit.h"
#include "tests/support/PopupFixtures.h"
#include "tests/support/WizardDriver.h"

namespace {

using wiztest::BoxRecorder;
using wiztest::PORT_EDITS;
using wiztest::TYPE_COMBOS;

// The form's unit played by kvunit on the segment, which acknowledges what
// it is sent; the wizard on page 6 with that unit chosen.
class FormsTest : public testing::Test {
protected:
    void SetUp() override {
        SKIP_OUTSIDE_PRIVATE_NETWORK();
        m_unit = std::make_unique<wiztest::UnitsOnSegment>(std::vector{wiztest::FORM_UNIT});
        ASSERT_TRUE(m_unit->Start()) << m_unit->error();
        m_page = std::make_unique<wiztest::WizardOnSettingsPage>();
        ASSERT_NE(wizard().ChosenDevice(), nullptr);
    }

    CKVWizardDlg& wizard() { return m_page->wizard; }

    // What reached the unit, after a pause long enough for a stray datagram.
    std::vector<kvtest::KvunitEvent> Received(const std::string& kind) {
        platform::Sleep(300);
        return m_unit->kvunit().Events("recv", kind);
    }

    // The focus starts somewhere no check ever sends it.
    void FocusElsewhere() {
        wizard().SetFocusTo(res::IDC_COMBO_TYPE1);
        ASSERT_EQ(wizard().FocusedId(), res::IDC_COMBO_TYPE1);
    }

    std::unique_ptr<wiztest::UnitsOnSegment> m_unit;
    std::unique_ptr<wiztest::WizardOnSettingsPage> m_page;
    BoxRecorder m_boxes;
};

// Page 6 shows the chosen unit as it answered: codes 'A' and ';' are the
// tenth and eleventh types, '0' none.
TEST_F(FormsTest, TheFormShowsTheChosenUnit) {
    CKVWizardDlg& w = wizard();
    EXPECT_EQ(w.GetDlgItemText(res::IDC_EDIT_MAC), "00:0A:3B:F1:02:7C");
    EXPECT_EQ(w.GetDlgItemText(res::IDC_IPADDRESS), "192.168.1.50");
    EXPECT_EQ(w.GetDlgItemText(res::IDC_NETMASK), "255.255.255.0");
    const int types[4] = {0, 9, 10, -1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(w.GetDlgItemText(PORT_EDITS[k]), std::to_string(4001 + k));
        EXPECT_EQ(w.GetComboBox(TYPE_COMBOS[k])->GetCurSel(), types[k]);
    }
}

// Reading stops at the first port field that is not a number in 1-65535:
// one message, the focus on that field, later members as they were, and no
// command, from either form.
TEST_F(FormsTest, AFieldThatDoesNotReadStopsTheReadAndSendsNothing) {
    struct Case {
        const char* name;
        int field;  // 0..3: which port edit holds text
        const char* text;
        bool reads;
        bool namesBounds;  // the message names 1 and 65535
        bool wireless;     // through the wireless form's NEXT
    };
    const Case cases[] = {
        {"zero", 1, "0", false, true, false},
        {"65536", 2, "65536", false, true, false},
        {"minus one", 3, "-1", false, false, false},
        {"letters", 0, "abc", false, false, false},
        {"empty", 1, "", false, false, false},
        {"letters, wireless form", 2, "abc", false, false, true},
        {"65535", 3, "65535", true, false, false},
        {"65535, wireless form", 0, "65535", true, false, true},
    };
    int networkSent = 0, wirelessSent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKVWizardDlg& w = wizard();
        // Members hold one set of values, the controls another.
        w.SetFormValues({{7001, 7002, 7003, 7004}, {3, 3, 3, 3}, 1, "kept", "kept"});
        std::array<std::string, 4> typed = {"4101", "4102", "4103", "4104"};
        typed[size_t(c.field)] = c.text;
        m_page->TypePorts(typed);
        for (int id : TYPE_COMBOS) w.GetComboBox(id)->SetCurSel(5);
        w.GetComboBox(res::IDC_COMBO_CONNECTION)->SetCurSel(0);
        w.SetDlgItemText(res::IDC_EDIT_USERNAME, "typed");
        w.SetDlgItemText(res::IDC_EDIT_PASSWORD, "typed");
        ASSERT_NO_FATAL_FAILURE(FocusElsewhere());
        m_boxes.boxes.clear();

        const bool sent = c.wireless ? w.SendWirelessSettings() : w.SendNetworkSettings();

        const CKVWizardDlg::FormValues v = w.GetFormValues();
        if (c.reads) {
            EXPECT_TRUE(sent);
            EXPECT_TRUE(m_boxes.boxes.empty());
            EXPECT_EQ(v.ports[c.field], 65535u);
            EXPECT_EQ(v.types[3], 5);
            EXPECT_EQ(v.connection, 0);
            EXPECT_EQ(v.userName, "typed");
            ++(c.wireless ? wirelessSent : networkSent);
            continue;
        }
        EXPECT_FALSE(sent);
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        const std::string& message = m_boxes.boxes[0].text;
        if (c.namesBounds) {
            EXPECT_NE(message.find(" 1 "), std::string::npos) << message;
            EXPECT_NE(message.find("65535"), std::string::npos) << message;
        }
        EXPECT_EQ(w.FocusedId(), PORT_EDITS[c.field]);
        // The failing field's own member is left out: a number out of range may
        // have been taken before its range was checked; it is never sent.
        for (int k = 0; k < 4; ++k) {
            if (k < c.field) {
                EXPECT_EQ(v.ports[k], 4101u + unsigned(k))
                    << "port " << k + 1 << " was read before";
            } else if (k > c.field) {
                EXPECT_EQ(v.ports[k], 7001u + unsigned(k))
                    << "port " << k + 1 << " must keep its value";
            }
            EXPECT_EQ(v.types[k], 3);
        }
        EXPECT_EQ(v.connection, 1);
        EXPECT_EQ(v.userName, "kept");
        EXPECT_EQ(v.password, "kept");
    }
    EXPECT_EQ(Received("KVS").size(), size_t(networkSent));
    EXPECT_EQ(Received("KVI").size(), size_t(wirelessSent));
}

// What the port rules' verdict does on screen, for a few rows of the table
// in tests/wire: the message with its own caption, the focus on the field
// it names (each of the four once), the entries left as typed, and nothing
// on the wire; ports that pass are sent.
TEST_F(FormsTest, PortRuleVerdictsShowTheirMessageAndMoveTheFocus) {
    constexpr const char* RESERVED = "Tcp port number cannot be 3000 or 5000-5010.";
    constexpr const char* UNIQUE = "All port numbers must be unique.";
    struct Case {
        std::array<std::string, 4> ports;
        const char* text;  // nullptr: the ports pass and are sent
        const char* caption;
        int focus;
    };
    const Case cases[] = {
        {{"2999", "3001", "4999", "5011"}, nullptr, nullptr, 0},
        {{"4001", "4002", "5005", "4004"}, RESERVED, "Error", res::IDC_EDIT_PORT3},
        {{"4001", "4002", "4003", "5010"}, RESERVED, "Error", res::IDC_EDIT_PORT4},
        {{"4001", "4002", "4003", "4001"},
         "Tcp port# 1 duplicates with others.",
         UNIQUE,
         res::IDC_EDIT_PORT1},
        {{"4001", "4002", "4003", "4002"},
         "Tcp port# 2 duplicates with others.",
         UNIQUE,
         res::IDC_EDIT_PORT2},
    };
    std::vector<std::string> sent;
    for (const Case& c : cases) {
        const std::string name =
            c.ports[0] + "," + c.ports[1] + "," + c.ports[2] + "," + c.ports[3];
        SCOPED_TRACE(name);
        m_page->TypePorts(c.ports);
        ASSERT_NO_FATAL_FAILURE(FocusElsewhere());
        m_boxes.boxes.clear();

        const bool acknowledged = wizard().SendNetworkSettings();
        if (!c.text) {
            EXPECT_TRUE(acknowledged);
            EXPECT_TRUE(m_boxes.boxes.empty());
            sent.push_back(name);
            continue;
        }
        EXPECT_FALSE(acknowledged);
        EXPECT_EQ(m_boxes.boxes, (std::vector<BoxRecorder::Box>{{c.text, c.caption}}));
        EXPECT_EQ(wizard().FocusedId(), c.focus);
        // The entries stay as typed, for the user to correct.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(wizard().GetDlgItemText(PORT_EDITS[k]), c.ports[size_t(k)]);
    }
    const auto received = Received("KVS");
    EXPECT_EQ(received.size(), sent.size());
    const auto applied = m_unit->kvunit().Events("apply", "KVS");
    ASSERT_EQ(applied.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(applied[i].Get("ports"), sent[i]);
}

// Without a chosen unit there is nobody to address: no command is built.
TEST_F(FormsTest, NoCommandLeavesWithoutAChosenUnit) {
    CKVWizardDlg bare;
    ASSERT_TRUE(bare.Create(true));
    const std::pair<int, const char*> ports[] = {{res::IDC_EDIT_PORT1, "4001"},
                                                 {res::IDC_EDIT_PORT2, "4002"},
                                                 {res::IDC_EDIT_PORT3, "4003"},
                                                 {res::IDC_EDIT_PORT4, "4004"}};
    for (const auto& [id, text] : ports) bare.SetDlgItemText(id, text);
    ASSERT_EQ(bare.ChosenDevice(), nullptr);
    EXPECT_FALSE(bare.SendNetworkSettings());
    EXPECT_FALSE(bare.SendWirelessSettings());
    EXPECT_TRUE(Received("KVS").empty());
    EXPECT_TRUE(Received("KVI").empty());
}

}  // namespace
