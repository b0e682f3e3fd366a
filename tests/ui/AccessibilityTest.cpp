// What screen readers get from the wizard, through Qt's accessibility
// interfaces (the ones the at-spi bridge reads on a desktop): a name for
// every control, labels related to their fields, and for every page and
// search state the words its picture shows.

#include "link/PopupDlg.h"
#include "platform/IpAddressCtrl.h"
#include "res/ResourceIds.h"
#include "res/art/Words.h"
#include "tests/support/GuiApp.h"
#include "tests/support/WizardDriver.h"
#include "ui/PagePainting.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace res;

namespace {

QAccessibleInterface* Iface(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

std::string Name(QAccessibleInterface* iface) {
    return iface ? iface->text(QAccessible::Name).toStdString() : "<no interface>";
}

// The names of the labels that name iface (its labelled-by relation), joined
// as the field's own name joins them.
std::string LabelledBy(QAccessibleInterface* iface) {
    std::string names;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label)) {
        if (relation != QAccessible::Label) continue;
        if (!names.empty()) names += ", ";
        names += Name(other);
    }
    return names;
}

// A name of several labels' texts, split and sorted.
std::vector<std::string> Parts(std::string name) {
    std::vector<std::string> parts;
    for (std::size_t at; (at = name.find(", ")) != std::string::npos; name.erase(0, at + 2))
        parts.push_back(name.substr(0, at));
    parts.push_back(name);
    std::sort(parts.begin(), parts.end());
    return parts;
}

// A field's accessible name and the labels related to it, as a table of
// control -> the label texts a user sees beside it.
TEST(Accessibility, EveryControlHasTheNameItsLabelsGiveIt) {
    // How a control is tied to its labels: not at all; from the labels'
    // side (an edit keeps Qt's own interface, which relates only to QLabel);
    // from both sides.
    enum Tie { NONE, FROM_LABELS, BOTH };
    struct Expected {
        int id;
        const char* name;
        Tie tie;
    };
    const Expected table[] = {
        {IDC_EDIT_MAC, "MAC address", FROM_LABELS},
        {IDC_IPADDRESS, "IP address", BOTH},
        {IDC_NETMASK, "Netmask", BOTH},
        {IDC_EDIT_PORT1, "Port 1, TCP Port#", FROM_LABELS},
        {IDC_COMBO_TYPE1, "Port 1, Device Type", BOTH},
        {IDC_EDIT_PORT2, "Port 2, TCP Port#", FROM_LABELS},
        {IDC_COMBO_TYPE2, "Port 2, Device Type", BOTH},
        {IDC_EDIT_PORT3, "Port 3, TCP Port#", FROM_LABELS},
        {IDC_COMBO_TYPE3, "Port 3, Device Type", BOTH},
        {IDC_EDIT_PORT4, "Port 4, TCP Port#", FROM_LABELS},
        {IDC_COMBO_TYPE4, "Port 4, Device Type", BOTH},
        {IDC_EDIT_USERNAME, "UserName:", FROM_LABELS},
        {IDC_EDIT_PASSWORD, "Password:", FROM_LABELS},
        {IDC_COMBO_CONNECTION, "Connection:", BOTH},
        // The list by the heading its page shows above it.
        {IDC_DEVICE_LIST, "One or more units have been found", NONE},
        {IDC_NEXT, "NEXT", NONE},
        {IDC_BACK, "BACK", NONE},
        {IDC_EXIT, "EXIT", NONE},
        {IDC_WIFI, "WIFI", NONE},
        {IDC_LABEL_MAC, "MAC address", NONE},
        {IDC_LABEL_TCP_PORT, "TCP Port#", NONE},
        {IDC_LABEL_PORT3, "Port 3", NONE},
        {IDC_LABEL_CONNECTION, "Connection:", NONE},
    };
    wiztest::WizardOnSettingsPage page;
    CKVWizardDlg& w = page.wizard;
    for (const Expected& e : table) {
        SCOPED_TRACE(e.id);
        QWidget* widget = w.GetDlgItem(e.id);
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* iface = Iface(widget);
        ASSERT_NE(iface, nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // On Linux a combo box is named by its entry; its label comes
            // with it through the relation.
            EXPECT_EQ(iface->role(), QAccessible::ComboBox);
            EXPECT_EQ(widget->accessibleName().toStdString(), e.name);
            EXPECT_EQ(Name(iface), combo->currentText().toStdString());
            EXPECT_EQ(iface->text(QAccessible::Value), combo->currentText());
        } else {
            EXPECT_EQ(Name(iface), e.name);
        }
        if (e.tie == NONE) continue;
        if (e.tie == BOTH) {
            EXPECT_EQ(LabelledBy(iface), e.name);
        }
        // The labels whose texts make up the name each name this field.
        std::vector<std::string> fromLabels;
        for (QWidget* label : w.widget()->findChildren<QWidget*>()) {
            QAccessibleInterface* l = Iface(label);
            if (!l || l->role() != QAccessible::StaticText) continue;
            for (const auto& [field, r] : l->relations(QAccessible::Labelled))
                if (r == QAccessible::Labelled && field->object() == widget)
                    fromLabels.push_back(Name(l));
        }
        std::sort(fromLabels.begin(), fromLabels.end());
        EXPECT_EQ(fromLabels, Parts(e.name));
    }
    // The address fields' parts, for a reader that lands in one of them.
    auto* ip = w.GetIpAddressCtrl(IDC_IPADDRESS);
    ASSERT_NE(ip, nullptr);
    EXPECT_EQ(Iface(ip)->role(), QAccessible::Grouping);
    EXPECT_EQ(Name(Iface(ip->Field(0))), "IP address, part 1 of 4");
    EXPECT_EQ(Name(Iface(ip->Field(3))), "IP address, part 4 of 4");
    // A drop-down list still opens from its action.
    QAccessibleInterface* combo = Iface(w.GetDlgItem(IDC_COMBO_TYPE2));
    ASSERT_NE(combo->actionInterface(), nullptr);
    combo->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(static_cast<QComboBox*>(combo->object())->view()->isVisible());
    static_cast<QComboBox*>(combo->object())->hidePopup();
    w.DestroyWindow();
}

// Every page describes itself with the words its picture shows, from the
// table the picture is drawn from: all of them, the step's numeral too.
TEST(Accessibility, EveryPageIsDescribedByTheWordsOfItsPicture) {
    CKVWizardDlg w;
    ASSERT_TRUE(w.Create(false));
    w.TakeFoundDevices(wiztest::Records({wiztest::FORM_UNIT}));
    for (int page : {0, 1, 2, 3, 4, 5, 6, 8, 7}) {
        SCOPED_TRACE(page);
        if (page != 0) w.GoToPage(page);
        const int picture = ui::PagePictureId(page);
        const std::string description =
            Iface(w.widget())->text(QAccessible::Description).toStdString();
        EXPECT_EQ(description, PictureDescription(picture));
        const PictureWords* words = FindPictureWords(picture);
        ASSERT_NE(words, nullptr);
        for (std::string text : DrawnTexts(*words)) {
            if (text == STEP_LABEL) continue;  // read as "Step n"
            std::replace(text.begin(), text.end(), '\n', ' ');
            EXPECT_NE(description.find(text), std::string::npos) << "\"" << text << "\" missing";
        }
        EXPECT_EQ(Name(Iface(w.widget())), "VEXA configuration wizard");
    }
    w.DestroyWindow();
}

// The search popup: named and described by the picture of its state.
TEST(Accessibility, SearchPopupSaysWhatItsPictureSays) {
    class QuietPopup : public CPopupDlg {
    public:
        QuietPopup() : CPopupDlg(nullptr) {}
        bool OnInitDialog() override {
            platform::Dialog::OnInitDialog();
            LayOut();
            DescribeState();
            return true;
        }
    } popup;
    ASSERT_TRUE(popup.Create(false));
    for (int state : {0, 1}) {
        popup.m_nSearchState = state;
        popup.DescribeState();
        const int picture = CPopupDlg::PictureId(state);
        EXPECT_EQ(Iface(popup.widget())->text(QAccessible::Description).toStdString(),
                  PictureDescription(picture));
        EXPECT_EQ(Name(Iface(popup.widget())), FindPictureWords(picture)->title);
    }
    popup.DestroyWindow();
}

}  // namespace
