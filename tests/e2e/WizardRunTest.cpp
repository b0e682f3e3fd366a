// A run of the wizard through its real window against kvunit, phase by
// phase: the preparation pages, a real search, the device list, both forms
// with their commands, the About box, commands that fail, and a second
// search after BACK on the completed page that must list only the units
// that answer then. Each phase starts from a fixture that brings a fresh
// window to its page.
#include <QApplication>

#include <cstdlib>
#include <functional>

#include "platform/ComboBox.h"
#include "platform/DialogTemplate.h"
#include "platform/ListView.h"
#include "platform/MessageBox.h"
#include "tests/support/GuiApp.h"
#include "tests/support/Screen.h"
#include "tests/support/WizardDriver.h"
#include "wire/Messages.h"

using namespace res;
using namespace wiztest;

namespace {

const std::vector<Unit> kSecondUnits = {
    {{0x00, 0x0A, 0x3B, 0x00, 0x01, 0x02},
     3,
     3,
     {192, 168, 7, 2},
     {255, 255, 255, 128},
     "2222",
     {6001, 6002, 6003, 6004}},
    {{0x00, 0x0A, 0x3B, 0x00, 0x01, 0x01},
     5,
     1,
     {192, 168, 7, 1},
     {255, 255, 255, 128},
     "9999",
     {7001, 7002, 7003, 7004}},
};

// "" when the rows are exactly these units, in this order, each row's item
// data a record of that unit; otherwise the first difference.
std::string ListMismatch(platform::ListView* list, const std::vector<Unit>& units) {
    if (list->ItemCount() != int(units.size()))
        return std::to_string(list->ItemCount()) + " rows for " + std::to_string(units.size()) +
               " units";
    for (int r = 0; r < int(units.size()); ++r) {
        const Unit& u = units[size_t(r)];
        const std::vector<std::string> want = {u.MacText(), u.FirmwareText(), u.IpText(),
                                               u.MaskText()};
        if (RowTexts(list, r) != want)
            return "row " + std::to_string(r) + " reads " + RowTexts(list, r)[0];
        auto* record = static_cast<kv::DeviceRecord*>(list->GetItemData(r));
        if (!record || kv::FormatMac(record->macAddress()) != u.MacText())
            return "row " + std::to_string(r) + " carries another record";
    }
    return "";
}

// "" when the settings form shows unit u as the search found it.
std::string FormMismatch(const CKVWizardDlg& w, const Unit& u, const int typeIndexes[4]) {
    std::string out;
    const auto check = [&](const std::string& what, const std::string& seen,
                           const std::string& want) {
        if (seen != want) out += what + " shows \"" + seen + "\", not \"" + want + "\"; ";
    };
    check("MAC", w.GetDlgItemText(IDC_EDIT_MAC), u.MacText());
    check("IP", w.GetDlgItemText(IDC_IPADDRESS), u.IpText());
    check("netmask", w.GetDlgItemText(IDC_NETMASK), u.MaskText());
    for (int k = 0; k < 4; ++k) {
        check("port " + std::to_string(k + 1), w.GetDlgItemText(PORT_EDITS[k]),
              std::to_string(u.ports[size_t(k)]));
        check("type " + std::to_string(k + 1),
              std::to_string(w.GetComboBox(TYPE_COMBOS[k])->GetCurSel()),
              std::to_string(typeIndexes[k]));
    }
    if (!w.ChosenDevice() || kv::FormatMac(w.ChosenDevice()->macAddress()) != u.MacText())
        out += "the chosen record is not this unit's; ";
    return out;
}

// What a search looked like from the wizard while its popup was up.
struct SearchSeen {
    bool popupSeen = false;
    int page = -1;
    std::string controls;  // PageMismatch for page 4
    std::string screen;    // the popup's searching picture over page 4's
};

std::unique_ptr<WhenReady> WatchSearch(CKVWizardDlg& wizard, SearchSeen& seen) {
    return std::make_unique<WhenReady>(
        [] { return ModalOf(IDD_POPUP_DIALOG) != nullptr; },
        [&wizard, &seen] {
            seen.popupSeen = true;
            seen.page = wizard.Page();
            seen.controls = PageMismatch(wizard, 4);
            seen.screen = ScreenMismatch(ModalOf(IDD_POPUP_DIALOG), platform::MODAL_FRAME_PX, 140) +
                          ScreenMismatch(wizard.widget(), platform::MODAL_FRAME_PX, 136);
        });
}

// kvunit plays the first units, so commands are acknowledged for real. Each
// test runs a fresh wizard modally from the page its phase starts on; when
// the run ends the window is gone, the records with it, and no message box
// was left unchecked.
class WizardRun : public testing::Test {
protected:
    void SetUp() override {
        m_units = std::make_unique<UnitsOnSegment>(THREE_UNITS);
        ASSERT_TRUE(m_units->Start()) << m_units->error();
    }

    // Brings the window to page (from page 4 on with the first units' records,
    // as a search leaves them; page 6 shows the first row), then runs script.
    int Run(int page, const std::function<void()>& script) {
        const int result = RunModal(m_wizard, [&] {
            ASSERT_TRUE(BringToPage(m_wizard, page, THREE_UNITS));
            ASSERT_PAGE(m_wizard, page);
            script();
        });
        EXPECT_EQ(m_wizard.widget(), nullptr);
        EXPECT_TRUE(m_wizard.FoundDevices().empty()) << "the records outlived the window";
        ExpectNoBoxes(m_boxes);
        return result;
    }

    platform::ListView* List() { return m_wizard.GetListView(IDC_DEVICE_LIST); }

    // Every datagram of kind went to 255.255.255.255, port 3000, from port
    // 3001: a unit on a foreign subnet is reached only that way.
    void ExpectLimitedBroadcast(const char* kind) {
        const auto received = m_units->kvunit().Events("recv", kind);
        EXPECT_FALSE(received.empty()) << kind;
        for (const auto& e : received) {
            EXPECT_EQ(e.Get("to"), "255.255.255.255:3000") << kind;
            EXPECT_EQ(e.Get("from"), "10.77.0.1:3001") << kind;
        }
    }

    // On page 5: a click on row, then NEXT.
    [[nodiscard]] bool ChooseRow(int row) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowPoint(List(), row));
        if (SelectedRows(List()) != std::vector<int>{row}) {
            ADD_FAILURE() << "row " << row << " was not selected by its click";
            return false;
        }
        return Click(m_wizard, IDC_NEXT);
    }

    std::unique_ptr<UnitsOnSegment> m_units;
    BoxRecorder m_boxes;
    CKVWizardDlg m_wizard;
};

TEST_F(WizardRun, PreparationPagesStepBothWaysWithoutASearch) {
    Run(0, [&] {
        // Welcome: NEXT alone. BACK, should it arrive anyway, and Enter do nothing.
        m_wizard.OnCommand(IDC_BACK, platform::BN_CLICKED);
        ASSERT_TRUE(PressKey(m_wizard, Qt::Key_Return));
        ASSERT_PAGE(m_wizard, 0);

        // The preparation pages, forwards and back.
        for (int page = 1; page <= 3; ++page) {
            ASSERT_TRUE(Click(m_wizard, IDC_NEXT));
            ASSERT_PAGE(m_wizard, page);
            ASSERT_TRUE(PressKey(m_wizard, Qt::Key_Return));
            EXPECT_PAGE(m_wizard, page);
        }
        ASSERT_TRUE(Click(m_wizard, IDC_BACK));
        ASSERT_PAGE(m_wizard, 2);
        ASSERT_TRUE(Click(m_wizard, IDC_BACK));
        ASSERT_PAGE(m_wizard, 1);
        ASSERT_TRUE(Click(m_wizard, IDC_NEXT));
        ASSERT_TRUE(Click(m_wizard, IDC_NEXT));
        ASSERT_PAGE(m_wizard, 3);
        EXPECT_EQ(m_units->Count("recv", "KVD"), 0u) << "a request before the search page";
    });
}

TEST_F(WizardRun, SearchListsTheUnitsInAnswerOrder) {
    Run(3, [&] {
        // NEXT on 3: page 4 with the popup over it; it closes by itself at
        // the 25th tick and the units are listed in answer order.
        SearchSeen first;
        auto watch = WatchSearch(m_wizard, first);
        ASSERT_TRUE(Click(m_wizard, IDC_NEXT));
        EXPECT_TRUE(first.popupSeen);
        EXPECT_EQ(first.page, 4);
        EXPECT_EQ(first.controls, "") << "while searching";
        EXPECT_EQ(first.screen, "") << "while searching";
        ASSERT_PAGE(m_wizard, 5);
        ASSERT_EQ(ListMismatch(List(), THREE_UNITS), "");
        EXPECT_EQ(SelectedRows(List()), std::vector<int>{0});
        EXPECT_EQ(m_units->kvunit().WaitForEvents("recv", "KVD", 25).size(), 25u);
        ExpectLimitedBroadcast("KVD");

        // BACK on 5: page 4 without a search; NEXT lists the same units again.
        ASSERT_TRUE(Click(m_wizard, IDC_BACK));
        ASSERT_PAGE(m_wizard, 4);
        EXPECT_EQ(ModalOf(IDD_POPUP_DIALOG), nullptr);
        QTest::qWait(700);
        EXPECT_EQ(m_units->Count("recv", "KVD"), 25u) << "BACK on 5 searched again";
        EXPECT_PAGE(m_wizard, 4);
        ASSERT_TRUE(Click(m_wizard, IDC_NEXT));
        ASSERT_PAGE(m_wizard, 5);
        EXPECT_EQ(m_units->Count("recv", "KVD"), 25u) << "NEXT on 4 searched again";
        ASSERT_EQ(ListMismatch(List(), THREE_UNITS), "");
        EXPECT_EQ(SelectedRows(List()), std::vector<int>{0});
    });
}

TEST_F(WizardRun, TheListChoosesTheUnitOnTheForm) {
    Run(5, [&] {
        platform::ListView* list = List();
        ASSERT_EQ(ListMismatch(list, THREE_UNITS), "");

        // The third row chosen fills the form from the third unit; BACK
        // shows the list with row 0 selected again.
        ASSERT_TRUE(ChooseRow(2));
        ASSERT_PAGE(m_wizard, 6);
        EXPECT_EQ(FormMismatch(m_wizard, THREE_UNITS[2], THREE_UNITS_TYPE_INDEXES[2]), "");
        ASSERT_TRUE(PressKey(m_wizard, Qt::Key_Return));
        EXPECT_PAGE(m_wizard, 6);
        ASSERT_TRUE(Click(m_wizard, IDC_BACK));
        ASSERT_PAGE(m_wizard, 5);
        EXPECT_EQ(SelectedRows(list), std::vector<int>{0});

        // No row selected: NEXT takes row 0.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowPoint(list, 0));
        ASSERT_EQ(SelectedRows(list), std::vector<int>{});
        ASSERT_TRUE(Click(m_wizard, IDC_NEXT));
        ASSERT_PAGE(m_wizard, 6);
        EXPECT_EQ(FormMismatch(m_wizard, THREE_UNITS[0], THREE_UNITS_TYPE_INDEXES[0]), "");

        // A double-click with nothing selected, below the rows, does nothing;
        // one on the second row chooses it and acts as NEXT.
        ASSERT_TRUE(Click(m_wizard, IDC_BACK));
        ASSERT_PAGE(m_wizard, 5);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowPoint(list, 0));
        ASSERT_EQ(SelectedRows(list), std::vector<int>{});
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           QPoint(20, list->viewport()->height() - 4));
        ASSERT_PAGE(m_wizard, 5);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, 1));
        ASSERT_PAGE(m_wizard, 6);
        EXPECT_EQ(FormMismatch(m_wizard, THREE_UNITS[1], THREE_UNITS_TYPE_INDEXES[1]), "");
    });
}

TEST_F(WizardRun, TheAboutBoxLeavesPageAndEntriesAlone) {
    Run(6, [&] {
        // Entries typed, then the About box from the window menu (the right
        // mouse button on the picture, then the item's mnemonic).
        ASSERT_TRUE(TypeInto(m_wizard, IDC_EDIT_PORT1, "4444"));
        m_wizard.GetComboBox(IDC_COMBO_TYPE1)->SetCurSel(2);
        std::vector<std::string> aboutTexts;
        QRect aboutRect;
        WhenReady closeAbout([] { return ModalOf(IDD_ABOUTBOX) != nullptr; },
                             [&] {
                                 QWidget* about = ModalOf(IDD_ABOUTBOX);
                                 aboutTexts = LabelTexts(about);
                                 aboutRect = about->frameGeometry();
                                 QTest::mouseClick(ChildControl(about, platform::IDOK),
                                                   Qt::LeftButton);
                             });
        QTest::mouseClick(m_wizard.widget()->windowHandle(), Qt::RightButton, {}, QPoint(20, 20));
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_TRUE(menu) << "the right mouse button opened no window menu";
        QTest::keyClick(menu, Qt::Key_A);
        ASSERT_TRUE(WaitUntil([&] { return closeAbout.done() && !ModalOf(IDD_ABOUTBOX); }, 3000));
        EXPECT_NE(std::find(aboutTexts.begin(), aboutTexts.end(), "KVWizard Version 4.0"),
                  aboutTexts.end());
        // Centred over the wizard, give or take rounding and a frame.
        const QPoint offCentre = aboutRect.center() - m_wizard.GetWindowRect().center();
        EXPECT_TRUE(std::abs(offCentre.x()) <= 4 && std::abs(offCentre.y()) <= 4)
            << "the About box is off the wizard's centre by " << offCentre.x() << ", "
            << offCentre.y();
        EXPECT_PAGE(m_wizard, 6);
        EXPECT_EQ(m_wizard.GetDlgItemText(IDC_EDIT_PORT1), "4444");
        EXPECT_EQ(m_wizard.GetComboBox(IDC_COMBO_TYPE1)->GetCurSel(), 2);
        EXPECT_EQ(m_wizard.GetDlgItemText(IDC_EDIT_MAC), THREE_UNITS[0].MacText());
    });
}

TEST_F(WizardRun, WifiSendsTheNetworkCommandThenTheWirelessOne) {
    Run(5, [&] {
        ASSERT_TRUE(ChooseRow(1));
        ASSERT_PAGE(m_wizard, 6);
        ASSERT_TRUE(TypeInto(m_wizard, IDC_EDIT_PORT1, "4444"));
        m_wizard.GetComboBox(IDC_COMBO_TYPE1)->SetCurSel(2);

        // WIFI: the network command first, with the entries as typed, then
        // the wireless page.
        ASSERT_TRUE(Click(m_wizard, IDC_WIFI));
        ASSERT_PAGE(m_wizard, 8);
        auto applied = m_units->kvunit().WaitForEvents("apply", "KVS", 1);
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0].Get("mac"), THREE_UNITS[1].MacText());
        EXPECT_EQ(applied[0].Get("ip"), "10.1.2.3");
        EXPECT_EQ(applied[0].Get("netmask"), "255.0.0.0");
        EXPECT_EQ(applied[0].Get("types"), "3678");
        EXPECT_EQ(applied[0].Get("ports"), "4444,2999,3001,4999");
        EXPECT_EQ(m_wizard.GetDlgItemText(IDC_EDIT_USERNAME), " ");
        EXPECT_EQ(m_wizard.GetComboBox(IDC_COMBO_CONNECTION)->GetCurSel(), -1);

        // BACK on 8 fills page 6 from the record again: typed entries go,
        // on both forms.
        ASSERT_TRUE(TypeInto(m_wizard, IDC_EDIT_USERNAME, "alice"));
        ASSERT_TRUE(Click(m_wizard, IDC_BACK));
        ASSERT_PAGE(m_wizard, 6);
        EXPECT_EQ(FormMismatch(m_wizard, THREE_UNITS[1], THREE_UNITS_TYPE_INDEXES[1]), "");
        ASSERT_TRUE(Click(m_wizard, IDC_WIFI));
        ASSERT_PAGE(m_wizard, 8);
        EXPECT_EQ(m_wizard.GetDlgItemText(IDC_EDIT_USERNAME), " ");
        EXPECT_EQ(m_units->kvunit().WaitForEvents("apply", "KVS", 2).size(), 2u);
        EXPECT_EQ(m_units->Count("recv", "KVI"), 0u) << "WIFI sent the wireless command";

        // NEXT on 8 sends the wireless command and leads to page 7.
        ASSERT_TRUE(TypeInto(m_wizard, IDC_EDIT_USERNAME, "alice"));
        ASSERT_TRUE(TypeInto(m_wizard, IDC_EDIT_PASSWORD, "s3cret"));
        m_wizard.GetComboBox(IDC_COMBO_CONNECTION)->SetCurSel(1);
        ASSERT_TRUE(Click(m_wizard, IDC_NEXT));
        ASSERT_PAGE(m_wizard, 7);
        applied = m_units->kvunit().WaitForEvents("apply", "KVI", 1);
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0].Get("mac"), THREE_UNITS[1].MacText());
        EXPECT_EQ(applied[0].Get("user"), "alice");
        EXPECT_EQ(applied[0].Get("password"), "s3cret");
        EXPECT_EQ(applied[0].Get("connection"), "2");
        ExpectLimitedBroadcast("KVS");
        ExpectLimitedBroadcast("KVI");
        ASSERT_TRUE(PressKey(m_wizard, Qt::Key_Return));
        EXPECT_PAGE(m_wizard, 7);
    });
}

TEST_F(WizardRun, BackOnTheCompletedPageSearchesAgainAndNextThereCloses) {
    const int result = Run(7, [&] {
        // Other units on the segment now. BACK on 7: "NEXT" again, page 4,
        // a new search, and only the new units listed.
        m_units.reset();
        m_units = std::make_unique<UnitsOnSegment>(kSecondUnits);
        ASSERT_TRUE(m_units->Start()) << m_units->error();
        SearchSeen second;
        auto watch = WatchSearch(m_wizard, second);
        ASSERT_TRUE(Click(m_wizard, IDC_BACK));
        EXPECT_TRUE(second.popupSeen);
        EXPECT_EQ(second.page, 4);
        EXPECT_EQ(second.controls, "") << "while searching again";
        EXPECT_EQ(second.screen, "") << "while searching again";
        ASSERT_PAGE(m_wizard, 5);
        ASSERT_EQ(ListMismatch(List(), kSecondUnits), "");
        ASSERT_EQ(m_wizard.FoundDevices().size(), kSecondUnits.size());
        EXPECT_EQ(SelectedRows(List()), std::vector<int>{0});

        // A second configuration, then NEXT captioned EXIT closes the wizard.
        ASSERT_TRUE(Click(m_wizard, IDC_NEXT));
        ASSERT_PAGE(m_wizard, 6);
        ASSERT_TRUE(Click(m_wizard, IDC_NEXT));
        ASSERT_PAGE(m_wizard, 7);
        const auto applied = m_units->kvunit().WaitForEvents("apply", "KVS", 1);
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0].Get("mac"), kSecondUnits[0].MacText());
        EXPECT_EQ(applied[0].Get("ports"), "6001,6002,6003,6004");
        ASSERT_TRUE(Click(m_wizard, IDC_NEXT));
        EXPECT_TRUE(m_wizard.IsEnded());
        EXPECT_FALSE(m_wizard.IsWindowVisible());
    });
    EXPECT_EQ(result, platform::IDCANCEL);
}

}  // namespace
