/*
 * Numeric ids shared by the dialog templates, the string table, the linked pictures and the
 * windows' controls.
 */
#pragma once
// Resource and control ids of the program's windows.

namespace res {

// Dialog templates.
constexpr int IDD_ABOUTBOX = 100;
// The ids FindTemplate switches on; any other id finds no template.
constexpr int IDD_KVWIZARD_DIALOG = 102;
constexpr int IDD_POPUP_DIALOG = 130;

// Strings.
constexpr int IDS_ABOUTBOX = 101;
// The ids that English() in Strings.cpp knows; LoadString gives an empty string for any other.
constexpr int IDS_SOCKETS_INIT_FAILED = 103;

// The application icon and the pictures.
constexpr int IDR_MAINFRAME = 128;
// Picture ids 132 to 142 are the ids under which Bitmaps.cpp links its pictures; 142 has no
// drawing at twice the pixels.
constexpr int IDB_WELCOME = 132;
constexpr int IDB_STEP1 = 133;
constexpr int IDB_STEP2 = 134;
constexpr int IDB_STEP3 = 135;
constexpr int IDB_STEP4 = 136;
constexpr int IDB_FOUND = 137;
constexpr int IDB_CONFIGURE = 138;
constexpr int IDB_COMPLETED = 139;
constexpr int IDB_SEARCHING = 140;
constexpr int IDB_NOT_FOUND = 141;
constexpr int IDB_WIRELESS_DRAFT = 142;

// The About command of the window menu.
constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Wizard window (template 102).
constexpr int IDC_DEVICE_LIST = 1000;
constexpr int IDC_LABEL_MAC = 1001;
constexpr int IDC_EDIT_MAC = 1002;
constexpr int IDC_LABEL_IP = 1003;
constexpr int IDC_LABEL_NETMASK = 1004;
constexpr int IDC_LABEL_TCP_PORT = 1007;
constexpr int IDC_LABEL_DEVICE_TYPE = 1008;
constexpr int IDC_EDIT_PORT1 = 1009;
constexpr int IDC_COMBO_TYPE1 = 1010;
constexpr int IDC_LABEL_PORT1 = 1011;
constexpr int IDC_EDIT_PORT2 = 1012;
constexpr int IDC_COMBO_TYPE2 = 1013;
constexpr int IDC_LABEL_PORT2 = 1014;
constexpr int IDC_EDIT_PORT3 = 1015;
constexpr int IDC_COMBO_TYPE3 = 1016;
constexpr int IDC_LABEL_PORT3 = 1017;
constexpr int IDC_EDIT_PORT4 = 1018;
constexpr int IDC_COMBO_TYPE4 = 1019;
constexpr int IDC_LABEL_PORT4 = 1020;
// Also the popup's Try again id: ids need only differ within one template, and these two live in
// different ones.
constexpr int IDC_NEXT = 1022;
constexpr int IDC_EXIT = 1023;
constexpr int IDC_BACK = 1024;
constexpr int IDC_IPADDRESS = 1026;
constexpr int IDC_NETMASK = 1027;
constexpr int IDC_WIFI = 1031;
// The wireless fields take the same rectangles as the Port 1, Port 2 and Port 4 rows.
constexpr int IDC_LABEL_USERNAME = 1032;
constexpr int IDC_EDIT_USERNAME = 1033;
constexpr int IDC_LABEL_PASSWORD = 1034;
constexpr int IDC_EDIT_PASSWORD = 1035;
constexpr int IDC_COMBO_CONNECTION = 1036;
constexpr int IDC_LABEL_CONNECTION = 1037;

// Search popup (template 130).
constexpr int IDC_POPUP_TRY_AGAIN = 1022;
constexpr int IDC_POPUP_EXIT = 1029;

}  // namespace res
