/*
 * Describes the three dialogs as data for the platform layer: size in dialog units, font and base
 * units, frame flags and a list of control templates. Label, Control and FlatButton fill the
 * fields each kind of control needs. Every text is marked with QT_TRANSLATE_NOOP under its
 * dialog's context, while drop-down items carry kv::NAMES_CONTEXT. Each builder runs once, through
 * a function-local static in its accessor, and FindTemplate maps a dialog id to one of them.
 */
#include "res/Templates.h"

#include "res/ResourceIds.h"
#include "res/Version.h"
#include "wire/Names.h"

#include <QtGlobal>

#include "res/art/Bitmaps.h"

namespace res {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using namespace platform;  // style constants

namespace {

// Labels carry no items; exStyle defaults to 0, and of all the labels only the MAC label passes
// WS_EX_TRANSPARENT.
ControlTemplate Label(int id, const char* text, int x, int y, int cx, int cy, uint32_t style,
                      bool visible, uint32_t exStyle = 0) {
    return {.id = id,
            .kind = ControlKind::Label,
            .text = text,
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy,
            .style = style,
            .exStyle = exStyle,
            .visible = visible};
}

// A drop-down list's items are names for people, translated as kv::Names.
ControlTemplate Control(int id, ControlKind kind, int x, int y, int cx, int cy, uint32_t style,
                        bool visible, std::vector<std::string> items = {}) {
    // Whether items were given decides the context: the four type combos and the connection combo
    // get kv::NAMES_CONTEXT, while the edits, address fields, list view and icon, which pass none,
    // get nullptr. The text always stays empty.
    const bool named = !items.empty();
    return {.id = id,
            .kind = kind,
            .text = "",
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy,
            .style = style,
            .exStyle = 0,
            .visible = visible,
            .items = std::move(items),
            .itemsContext = named ? kv::NAMES_CONTEXT : nullptr};
}

// Every flat button is flat, a tab stop and WS_EX_TRANSPARENT; extraStyle only adds to that, as
// BS_DEFPUSHBUTTON does for NEXT.
ControlTemplate FlatButton(int id, const char* text, int x, int y, int cx, int cy, bool visible,
                           uint32_t extraStyle = 0) {
    return {.id = id,
            .kind = ControlKind::PushButton,
            .text = text,
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy,
            .style = BS_FLAT | WS_TABSTOP | extraStyle,
            .exStyle = WS_EX_TRANSPARENT,
            .visible = visible};
}

// The only template with a frame and a system menu; the other two are frameless with no system
// menu.
DialogTemplate MakeAbout() {
    DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.cx = 235;
    t.cy = 55;
    t.caption = QT_TRANSLATE_NOOP("CAboutDlg", "About KVWizard");
    t.context = "CAboutDlg";
    t.font = "MS Sans Serif";
    t.pointSize = 8;
    t.hostPixelSize = 11;
    t.baseUnitX = 6;
    t.baseUnitY = 13;
    t.frameless = false;
    t.systemMenu = true;
    ControlTemplate icon = Control(IDC_STATIC, ControlKind::Icon, 11, 17, 20, 20, SS_ICON, true);
    // Without the linked icon the control keeps its default image fields and is still listed.
    if (const Blob blob = FindIcon(IDR_MAINFRAME)) {
        icon.image = blob.data;
        icon.imageSize = blob.size;
    }
    // The two lines are the English strings from Version.cpp, marked there under CAboutDlg; OK,
    // with IDOK, is the default button.
    t.controls = {
        icon,
        Label(IDC_STATIC, ABOUT_VERSION_LINE, 40, 10, 119, 8, SS_LEFT | SS_NOPREFIX, true),
        Label(IDC_STATIC, ABOUT_COPYRIGHT_LINE, 40, 25, 119, 8, SS_LEFT, true),
        {.id = IDOK,
         .kind = ControlKind::PushButton,
         .text = QT_TRANSLATE_NOOP("CAboutDlg", "OK"),
         .x = 178,
         .y = 7,
         .cx = 50,
         .cy = 14,
         .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
         .exStyle = 0,
         .visible = true},
    };
    return t;
}

// One template for every page: every control but NEXT starts hidden, so nothing else appears until
// the window shows a page's controls.
DialogTemplate MakeWizard() {
    // The same device-type list fills all four type combos, so an item index means the same device
    // type in each.
    const std::vector<std::string>& types = kv::DeviceTypeNames();
    // Also used for the user-name and password edits.
    constexpr uint32_t PORT_EDIT = ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr uint32_t DROP_LIST = WS_TABSTOP;

    DialogTemplate t;
    t.id = IDD_KVWIZARD_DIALOG;
    t.cx = 353;
    t.cy = 210;
    t.caption = "";
    // The caption is empty; the context matches the name under which every text below is marked.
    t.context = "CKVWizardDlg";
    t.font = "MS Sans Serif";
    t.pointSize = 8;
    t.hostPixelSize = 10;  // the narrow wireless labels still need their words shrunk a pixel
    t.baseUnitX = 6;
    t.baseUnitY = 13;
    t.frameless = true;
    t.modalFrame = true;
    t.appWindow = true;  // its own taskbar button
    t.systemMenu = false;
    // Wireless fields overlap port fields: the UserName label and edit sit on Port 1's, Password
    // on Port 2's, and the Connection label and combo on Port 4's row, so the two sets cannot be
    // shown together without covering each other.
    t.controls = {
        Control(IDC_DEVICE_LIST, ControlKind::ListView, 80, 50, 269, 130,
                LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER |
                    WS_TABSTOP,
                false),
        Label(IDC_LABEL_MAC, QT_TRANSLATE_NOOP("CKVWizardDlg", "MAC address"), 69, 59, 55, 10,
              SS_RIGHT, false, WS_EX_TRANSPARENT),
        Label(IDC_LABEL_IP, QT_TRANSLATE_NOOP("CKVWizardDlg", "IP address"), 69, 72, 55, 10,
              SS_RIGHT, false),
        Control(IDC_IPADDRESS, ControlKind::IpAddress, 135, 70, 104, 12, WS_TABSTOP, false),
        Control(IDC_NETMASK, ControlKind::IpAddress, 135, 84, 104, 13, WS_TABSTOP, false),
        // Read-only but not disabled: the unit's identity stays readable, and
        // keyboard and screen-reader users can reach and copy it.
        Control(IDC_EDIT_MAC, ControlKind::Edit, 135, 56, 104, 12,
                ES_CENTER | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, false),
        Label(IDC_LABEL_NETMASK, QT_TRANSLATE_NOOP("CKVWizardDlg", "Netmask"), 67, 86, 57, 9,
              SS_RIGHT, false),
        Label(IDC_LABEL_TCP_PORT, QT_TRANSLATE_NOOP("CKVWizardDlg", "TCP Port#"), 135, 101, 46, 9,
              SS_LEFT, false),
        Label(IDC_LABEL_DEVICE_TYPE, QT_TRANSLATE_NOOP("CKVWizardDlg", "Device Type"), 191, 101, 46,
              10, SS_LEFT, false),
        Control(IDC_EDIT_PORT1, ControlKind::Edit, 135, 113, 46, 12, PORT_EDIT, false),
        Control(IDC_COMBO_TYPE1, ControlKind::ComboDropList, 189, 113, 160, 121, DROP_LIST, false,
                types),
        Label(IDC_LABEL_PORT1, QT_TRANSLATE_NOOP("CKVWizardDlg", "Port 1"), 87, 114, 38, 9,
              SS_RIGHT, false),
        Control(IDC_EDIT_PORT2, ControlKind::Edit, 135, 127, 46, 12, PORT_EDIT, false),
        Control(IDC_COMBO_TYPE2, ControlKind::ComboDropList, 189, 127, 160, 121, DROP_LIST, false,
                types),
        Label(IDC_LABEL_PORT2, QT_TRANSLATE_NOOP("CKVWizardDlg", "Port 2"), 87, 128, 38, 9,
              SS_RIGHT, false),
        Control(IDC_EDIT_PORT3, ControlKind::Edit, 135, 141, 46, 12, PORT_EDIT, false),
        Control(IDC_COMBO_TYPE3, ControlKind::ComboDropList, 189, 141, 160, 121, DROP_LIST, false,
                types),
        Label(IDC_LABEL_PORT3, QT_TRANSLATE_NOOP("CKVWizardDlg", "Port 3"), 87, 143, 38, 9,
              SS_RIGHT, false),
        Control(IDC_EDIT_PORT4, ControlKind::Edit, 135, 155, 46, 12, PORT_EDIT, false),
        Control(IDC_COMBO_TYPE4, ControlKind::ComboDropList, 189, 155, 160, 121, DROP_LIST, false,
                types),
        Label(IDC_LABEL_PORT4, QT_TRANSLATE_NOOP("CKVWizardDlg", "Port 4"), 87, 157, 38, 9,
              SS_RIGHT, false),
        Label(IDC_LABEL_USERNAME, QT_TRANSLATE_NOOP("CKVWizardDlg", "UserName:"), 87, 114, 38, 9,
              SS_RIGHT, false),
        Control(IDC_EDIT_USERNAME, ControlKind::Edit, 135, 113, 46, 12, PORT_EDIT, false),
        Label(IDC_LABEL_PASSWORD, QT_TRANSLATE_NOOP("CKVWizardDlg", "Password:"), 87, 128, 38, 9,
              SS_RIGHT, false),
        Control(IDC_EDIT_PASSWORD, ControlKind::Edit, 135, 127, 46, 12, PORT_EDIT, false),
        Label(IDC_LABEL_CONNECTION, QT_TRANSLATE_NOOP("CKVWizardDlg", "Connection:"), 87, 155, 38,
              9, SS_RIGHT, false),
        Control(IDC_COMBO_CONNECTION, ControlKind::ComboDropList, 135, 155, 160, 121, DROP_LIST,
                false, kv::ConnectionNames()),
        FlatButton(IDC_NEXT, QT_TRANSLATE_NOOP("CKVWizardDlg", "NEXT"), 281, 191, 40, 15, true,
                   BS_DEFPUSHBUTTON),
        FlatButton(IDC_EXIT, QT_TRANSLATE_NOOP("CKVWizardDlg", "EXIT"), 196, 191, 40, 15, false),
        FlatButton(IDC_BACK, QT_TRANSLATE_NOOP("CKVWizardDlg", "BACK"), 238, 191, 40, 15, false),
        // Below the template's height on purpose: it lands on the 400-pixel
        // window's button row, where EXIT stands on the list page.
        FlatButton(IDC_WIFI, QT_TRANSLATE_NOOP("CKVWizardDlg", "WIFI"), 260, 225, 40, 15, false),
    };
    return t;
}

// Uses the System font at 10 points with base units 8 by 16, where the other two use MS Sans Serif
// at 8 points and 6 by 13; both buttons start hidden.
DialogTemplate MakePopup() {
    DialogTemplate t;
    t.id = IDD_POPUP_DIALOG;
    t.cx = 124;
    t.cy = 70;
    t.caption = "";
    t.context = "CPopupDlg";
    t.font = "System";
    t.pointSize = 10;
    t.hostPixelSize = 11;
    t.baseUnitX = 8;
    t.baseUnitY = 16;
    t.frameless = true;
    t.modalFrame = true;
    t.systemMenu = false;
    // Try again stands left of EXIT on the same row, both 36 by 10 units.
    t.controls = {
        FlatButton(IDC_POPUP_EXIT, QT_TRANSLATE_NOOP("CPopupDlg", "EXIT"), 86, 59, 36, 10, false),
        FlatButton(IDC_POPUP_TRY_AGAIN, QT_TRANSLATE_NOOP("CPopupDlg", "Try again"), 46, 59, 36, 10,
                   false),
    };
    return t;
}

}  // namespace

// A function-local static: built on the first call, with initialisation the language makes
// thread-safe, and valid until the process ends.
const DialogTemplate& AboutTemplate() {
    static const DialogTemplate t = MakeAbout();
    return t;
}

const DialogTemplate& WizardTemplate() {
    static const DialogTemplate t = MakeWizard();
    return t;
}

const DialogTemplate& PopupTemplate() {
    static const DialogTemplate t = MakePopup();
    return t;
}

// Any id but 100, 102 and 130 gives nullptr; the pointer is to a static and is never owned by the
// caller.
const DialogTemplate* FindTemplate(int id) {
    switch (id) {
        case IDD_ABOUTBOX:
            return &AboutTemplate();
        case IDD_KVWIZARD_DIALOG:
            return &WizardTemplate();
        case IDD_POPUP_DIALOG:
            return &PopupTemplate();
        default:
            return nullptr;
    }
}

}  // namespace res
