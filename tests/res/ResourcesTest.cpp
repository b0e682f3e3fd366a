// The resource tables, and the windows the platform builds from them.

#include "platform/ComboBox.h"
#include "platform/Dialog.h"
#include "platform/Edit.h"
#include "platform/FlatButton.h"
#include "res/ResourceIds.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "res/Version.h"
#include "wire/Names.h"
#include "wire/Version.h"

#include "tests/support/GuiApp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

using namespace platform;

namespace {

// The class of control a template entry must produce; IsKind maps each value to exactly one Dialog
// getter.
enum class Kind { Button, Label, Edit, Combo, List, Address };

struct Expected {
    int id;
    Kind kind;
    const char* text;
};

// Template order; the texts are the ones a user sees.
const Expected WIZARD[] = {
    {1000, Kind::List, ""},
    {1001, Kind::Label, "MAC address"},
    {1003, Kind::Label, "IP address"},
    {1026, Kind::Address, ""},
    {1027, Kind::Address, ""},
    {1002, Kind::Edit, ""},
    {1004, Kind::Label, "Netmask"},
    {1007, Kind::Label, "TCP Port#"},
    {1008, Kind::Label, "Device Type"},
    {1009, Kind::Edit, ""},
    {1010, Kind::Combo, ""},
    {1011, Kind::Label, "Port 1"},
    {1012, Kind::Edit, ""},
    {1013, Kind::Combo, ""},
    {1014, Kind::Label, "Port 2"},
    {1015, Kind::Edit, ""},
    {1016, Kind::Combo, ""},
    {1017, Kind::Label, "Port 3"},
    {1018, Kind::Edit, ""},
    {1019, Kind::Combo, ""},
    {1020, Kind::Label, "Port 4"},
    {1032, Kind::Label, "UserName:"},
    {1033, Kind::Edit, ""},
    {1034, Kind::Label, "Password:"},
    {1035, Kind::Edit, ""},
    {1037, Kind::Label, "Connection:"},
    {1036, Kind::Combo, ""},
    {1022, Kind::Button, "NEXT"},
    {1023, Kind::Button, "EXIT"},
    {1024, Kind::Button, "BACK"},
    {1031, Kind::Button, "WIFI"},
};

// True when the dialog getter that matches the kind returns a control for the id; the test reads a
// null result as a control that is missing or of another kind.
bool IsKind(const Dialog& dialog, int id, Kind kind) {
    switch (kind) {
        case Kind::Button:
            return dialog.GetButton(id) != nullptr;
        case Kind::Label:
            return dialog.GetStatic(id) != nullptr;
        case Kind::Edit:
            return dialog.GetEdit(id) != nullptr;
        case Kind::Combo:
            return dialog.GetComboBox(id) != nullptr;
        case Kind::List:
            return dialog.GetListView(id) != nullptr;
        case Kind::Address:
            return dialog.GetIpAddressCtrl(id) != nullptr;
    }
    // Reached only for a value outside the enum; it keeps every path returning a value.
    return false;
}

}  // namespace

// Checks the template first (count, tab order, frame, size), then the dialog built from it:
// control kinds, texts, visibility, window types, placement and the loaded drop-down lists.
TEST(WizardTemplate, BuildsEveryControlWithOnlyNextVisible) {
    const DialogTemplate& t = res::WizardTemplate();
    // The count is checked first, so indexing t.controls by WIZARD's positions below stays in
    // bounds.
    ASSERT_EQ(t.controls.size(), std::size(WIZARD));
    for (std::size_t i = 0; i < std::size(WIZARD); ++i)
        EXPECT_EQ(t.controls[i].id, WIZARD[i].id) << "tab order at " << i;
    EXPECT_TRUE(t.frameless);
    // cx and cy are the template's own size; the built window's pixel size is checked separately
    // below.
    EXPECT_EQ(t.cx, 353);
    EXPECT_EQ(t.cy, 210);

    Dialog dialog(t);
    // Every getter below needs the built controls, so a failed Create stops the test here.
    ASSERT_TRUE(dialog.Create(false));
    for (const Expected& e : WIZARD) {
        EXPECT_TRUE(IsKind(dialog, e.id, e.kind)) << e.id;
        EXPECT_EQ(dialog.GetDlgItemText(e.id), e.kind == Kind::Address ? "0.0.0.0" : e.text)
            << e.id;
        // After Create, NEXT (1022) is the only control shown.
        EXPECT_EQ(dialog.IsControlVisible(e.id), e.id == 1022) << e.id;
    }
    EXPECT_EQ(dialog.GetClientRect().size(), QSize(530, 341));
    // The wizard is the application's window (its own taskbar button); the
    // popup and the About box are dialogs over it.
    EXPECT_EQ(dialog.widget()->windowType(), Qt::Window);
    // The popup and the About box are each built on their own to read their window type.
    for (const DialogTemplate* other : {&res::PopupTemplate(), &res::AboutTemplate()}) {
        Dialog box(*other);
        ASSERT_TRUE(box.Create(false));
        EXPECT_EQ(box.widget()->windowType(), Qt::Dialog) << other->id;
    }
    // WIFI sits at y 366, which is below the 341-pixel client height checked above.
    EXPECT_EQ(dialog.GetControlRect(1031), QRect(390, 366, 60, 24));
    EXPECT_EQ(dialog.GetControlRect(1022), QRect(422, 310, 60, 24));

    // The MAC address is shown, not typed.
    EXPECT_TRUE(dialog.GetEdit(1002)->isReadOnly());
    // The MAC edit is disabled as well as read-only.
    EXPECT_FALSE(dialog.GetEdit(1002)->isEnabled());
    // The four port edits and the user and password edits centre their text.
    for (int id : {1009, 1012, 1015, 1018, 1033, 1035})
        EXPECT_TRUE(dialog.GetEdit(id)->alignment() & Qt::AlignHCenter) << id;
    EXPECT_EQ(dialog.GetEdit(1035)->echoMode(), QLineEdit::Normal)
        << "the password is shown as typed";

    // The drop-down lists come loaded, nothing chosen.
    for (int id : {1010, 1013, 1016, 1019}) {
        ComboBox* combo = dialog.GetComboBox(id);
        // Eleven entries, one per name in DeviceTypeNames, so index 10 is the last name.
        ASSERT_EQ(combo->GetCount(), 11) << id;
        EXPECT_EQ(combo->itemText(10).toStdString(), kv::DeviceTypeNames()[10]);
        // -1 means no entry is selected.
        EXPECT_EQ(combo->GetCurSel(), -1);
    }
    ComboBox* connection = dialog.GetComboBox(1036);
    ASSERT_EQ(connection->GetCount(), 2);
    EXPECT_EQ(connection->itemText(0).toStdString(), "Wireless");
    EXPECT_EQ(connection->itemText(1).toStdString(), "Ethernet");

    // A closed drop-down list is one line high, whatever the template reserves.
    EXPECT_LT(dialog.GetControlRect(1010).height(), 40);
}

// Reads the raw style bits of the template entries, not the built widgets.
TEST(WizardTemplate, LabelAndButtonStyles) {
    const DialogTemplate& t = res::WizardTemplate();
    for (int id : {1001, 1003, 1004, 1011, 1014, 1017, 1020, 1032, 1034, 1037})
        EXPECT_EQ(t.Find(id)->style & SS_TYPEMASK, SS_RIGHT) << id;
    for (int id : {1007, 1008}) EXPECT_EQ(t.Find(id)->style & SS_TYPEMASK, SS_LEFT) << id;
    for (int id : {1001, 1003, 1004, 1007, 1008, 1011, 1014, 1017, 1020})
        EXPECT_EQ(t.Find(id)->style & (SS_CENTERIMAGE | SS_NOPREFIX | SS_ELLIPSISMASK), 0u) << id;
    for (int id : {1001, 1022, 1023, 1024, 1031})
        EXPECT_TRUE(t.Find(id)->exStyle & WS_EX_TRANSPARENT) << id;
    for (int id : {1022, 1023, 1024, 1031}) EXPECT_TRUE(t.Find(id)->style & BS_FLAT) << id;
    EXPECT_TRUE(t.Find(1022)->style & BS_DEFPUSHBUTTON);
}

// The popup is frameless, 124 x 70 in template units, with two buttons hidden until the code shows
// them.
TEST(PopupTemplate, TwoHiddenFlatButtons) {
    const DialogTemplate& t = res::PopupTemplate();
    EXPECT_EQ(t.cx, 124);
    EXPECT_EQ(t.cy, 70);
    EXPECT_TRUE(t.frameless);
    Dialog dialog(t);
    ASSERT_TRUE(dialog.Create(false));
    EXPECT_EQ(dialog.GetDlgItemText(1029), "EXIT");
    EXPECT_EQ(dialog.GetDlgItemText(1022), "Try again");
    for (int id : {1022, 1029}) {
        EXPECT_FALSE(dialog.IsControlVisible(id)) << id;
        // dynamic_cast yields null unless the button really is a FlatButton.
        EXPECT_NE(dynamic_cast<FlatButton*>(dialog.GetButton(id)), nullptr) << id;
        EXPECT_EQ(dialog.GetControlRect(id).size(), QSize(72, 20)) << id;
    }
}

// Unlike the other two, the About box keeps a frame and a system menu.
TEST(AboutTemplate, CaptionLinesAndOkButton) {
    const DialogTemplate& t = res::AboutTemplate();
    EXPECT_STREQ(t.caption, "About KVWizard");
    EXPECT_TRUE(t.systemMenu);
    EXPECT_FALSE(t.frameless);
    std::set<std::string> texts;
    for (const ControlTemplate& c : t.controls) texts.insert(c.text);
    EXPECT_TRUE(texts.count("KVWizard Version 4.0"));
    EXPECT_TRUE(texts.count("OK"));
    // Find returns null for an id that is absent, so the pointer is asserted before ok->style is
    // read.
    const ControlTemplate* ok = t.Find(IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->style & BS_DEFPUSHBUTTON);

    // OK closes it through the framework's default handler.
    Dialog dialog(t);
    // DoModal blocks in its own event loop; a zero-delay timer runs the click from inside that
    // loop, once the box is showing.
    QTimer::singleShot(0, qApp, [&] { dialog.GetButton(IDOK)->click(); });
    // DoModal returns the id of the button that closed the box.
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// Checks the string table, the version record, and how templates are found by id.
TEST(Strings, TableAndVersion) {
    EXPECT_EQ(res::LoadString(res::IDS_ABOUTBOX), "&About KVWizard...");
    EXPECT_EQ(res::LoadString(res::IDS_SOCKETS_INIT_FAILED),
              "Windows sockets initialization failed.");
    // An id with no string gives an empty string.
    EXPECT_EQ(res::LoadString(102), "");
    const res::VersionInfo& v = res::Version();
    // The record carries the build's one version number.
    EXPECT_EQ(v.fileVersion, (std::array<unsigned, 4>{7, 0, 0, 1}));
    EXPECT_EQ(v.productVersion, kv::VersionParts());
    EXPECT_EQ(kv::VersionString(), "7.0.0.1");
    EXPECT_STREQ(v.fileDescription, "VEXA configuration wizard.");
    EXPECT_STREQ(v.originalFilename, "KVWizard.EXE");
    EXPECT_EQ(kv::DeviceTypeNames().size(), 11u);
    // 101 has no template; 130 gives the popup template object itself, compared by address.
    EXPECT_EQ(res::FindTemplate(101), nullptr);
    EXPECT_EQ(res::FindTemplate(130), &res::PopupTemplate());
}
