/*
 * The wizard window walks through pages numbered by m_nPage. That number chooses the background
 * picture, the description given to screen readers, and which controls are visible. OnNext, OnBack
 * and OnWifi move between pages through GoToPage. RunDeviceSearch runs a modal CPopupDlg and moves
 * the records it found into m_FoundDevices. Page 5 lists those units, pages 6 and 8 are the
 * settings and wireless forms, and page 7 is the last page. FreeFoundDevices drops the records and
 * the chosen record together, both before each search and when the window is destroyed.
 */
#include "ui/WizardDlg.h"

#include <QPainter>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "link/PopupDlg.h"
#include "platform/Edit.h"
#include "platform/ListView.h"
#include "platform/Texts.h"
#include "res/Languages.h"
#include "res/Pictures.h"
#include "res/ResourceIds.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "res/art/Words.h"
#include "ui/PagePainting.h"
#include "wire/Commands.h"

using namespace res;

namespace {

// The settings form (page 6) and the wireless form (page 8).
constexpr int kSettingsForm[] = {
    IDC_LABEL_MAC,   IDC_EDIT_MAC,       IDC_LABEL_IP,          IDC_IPADDRESS,   IDC_LABEL_NETMASK,
    IDC_NETMASK,     IDC_LABEL_TCP_PORT, IDC_LABEL_DEVICE_TYPE, IDC_LABEL_PORT1, IDC_LABEL_PORT2,
    IDC_LABEL_PORT3, IDC_LABEL_PORT4,    IDC_EDIT_PORT1,        IDC_EDIT_PORT2,  IDC_EDIT_PORT3,
    IDC_EDIT_PORT4,  IDC_COMBO_TYPE1,    IDC_COMBO_TYPE2,       IDC_COMBO_TYPE3, IDC_COMBO_TYPE4};
// Page 6 shows kSettingsForm and hides these fields, page 8 does the reverse, and pages 5 and 7
// hide both groups.
constexpr int kWirelessForm[] = {IDC_LABEL_USERNAME, IDC_EDIT_USERNAME,    IDC_LABEL_PASSWORD,
                                 IDC_EDIT_PASSWORD,  IDC_LABEL_CONNECTION, IDC_COMBO_CONNECTION};

// The labels that name each field for screen readers: a port row's fields
// by the row's label and their column's heading.
struct FieldLabels {
    int field;
    std::vector<int> labels;
};
// Each port row's fields get two labels, row first and column heading second. For example, port
// 1's edit is named by IDC_LABEL_PORT1 and IDC_LABEL_TCP_PORT.
const FieldLabels kFieldLabels[] = {
    {IDC_EDIT_MAC, {IDC_LABEL_MAC}},
    {IDC_IPADDRESS, {IDC_LABEL_IP}},
    {IDC_NETMASK, {IDC_LABEL_NETMASK}},
    {IDC_EDIT_PORT1, {IDC_LABEL_PORT1, IDC_LABEL_TCP_PORT}},
    {IDC_COMBO_TYPE1, {IDC_LABEL_PORT1, IDC_LABEL_DEVICE_TYPE}},
    {IDC_EDIT_PORT2, {IDC_LABEL_PORT2, IDC_LABEL_TCP_PORT}},
    {IDC_COMBO_TYPE2, {IDC_LABEL_PORT2, IDC_LABEL_DEVICE_TYPE}},
    {IDC_EDIT_PORT3, {IDC_LABEL_PORT3, IDC_LABEL_TCP_PORT}},
    {IDC_COMBO_TYPE3, {IDC_LABEL_PORT3, IDC_LABEL_DEVICE_TYPE}},
    {IDC_EDIT_PORT4, {IDC_LABEL_PORT4, IDC_LABEL_TCP_PORT}},
    {IDC_COMBO_TYPE4, {IDC_LABEL_PORT4, IDC_LABEL_DEVICE_TYPE}},
    {IDC_EDIT_USERNAME, {IDC_LABEL_USERNAME}},
    {IDC_EDIT_PASSWORD, {IDC_LABEL_PASSWORD}},
    {IDC_COMBO_CONNECTION, {IDC_LABEL_CONNECTION}},
};

}  // namespace

CKVWizardDlg::CKVWizardDlg(platform::Dialog* parent)
    : platform::Dialog(WizardTemplate(), parent), m_hIcon(LoadIcon(IDR_MAINFRAME)) {
    MapCommand(IDC_NEXT, platform::BN_CLICKED, [this] { OnNext(); });
    MapCommand(IDC_BACK, platform::BN_CLICKED, [this] { OnBack(); });
    MapCommand(IDC_EXIT, platform::BN_CLICKED, [this] { OnExit(); });
    MapCommand(IDC_WIFI, platform::BN_CLICKED, [this] { OnWifi(); });
    MapCommand(IDC_DEVICE_LIST, platform::NM_DBLCLK, [this] { OnDblclkDeviceList(); });
    MapCommand(IDC_DEVICE_LIST, platform::LVN_ITEMCHANGED, [this] { OnItemchangedDeviceList(); });
    MapCommand(IDC_EDIT_PORT1, platform::EN_KILLFOCUS, [this] { OnKillfocusPort1(); });
    MapCommand(IDC_EDIT_PORT2, platform::EN_KILLFOCUS, [this] { OnKillfocusPort2(); });
    MapCommand(IDC_EDIT_PORT3, platform::EN_KILLFOCUS, [this] { OnKillfocusPort3(); });
    MapCommand(IDC_EDIT_PORT4, platform::EN_KILLFOCUS, [this] { OnKillfocusPort4(); });
}

CKVWizardDlg::~CKVWizardDlg() = default;

bool CKVWizardDlg::DestroyWindow() {
    // The records are freed before the base destroys the window, so m_pChosenDevice is already
    // null by then.
    FreeFoundDevices();
    return platform::Dialog::DestroyWindow();
}

bool CKVWizardDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();

    // The frameless window has no title-bar menu; the platform's window menu
    // (right mouse button, Alt+Space) carries the About item instead.
    const std::string about = LoadString(IDS_ABOUTBOX);
    // If the string is not available, neither the separator nor the menu item is added.
    if (!about.empty()) {
        AppendSystemMenuSeparator();
        AppendSystemMenuItem(IDM_ABOUTBOX, about);
    }
    // The same icon is set as both the large (true) and the small (false) window icon.
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

    // If there is no list view, no columns are added. The column widths are in pixels.
    if (platform::ListView* list = GetListView(IDC_DEVICE_LIST)) {
        list->SetExtendedStyle(platform::LVS_EX_GRIDLINES | platform::LVS_EX_FULLROWSELECT |
                               platform::LVS_EX_FLATSB);
        list->InsertColumn(0, platform::TranslateUtf8("CKVWizardDlg", "VEXA MAC Address"), 150);
        list->InsertColumn(1, platform::TranslateUtf8("CKVWizardDlg", "Firmware"), 60);
        list->InsertColumn(2, platform::TranslateUtf8("CKVWizardDlg", "IP Address"), 130);
        list->InsertColumn(3, platform::TranslateUtf8("CKVWizardDlg", "Netmask"), 130);
    }

    // The user name and password travel as 30 bytes each, a byte a
    // character: the fields take no more, and only characters that can go.
    for (int id : {IDC_EDIT_USERNAME, IDC_EDIT_PASSWORD})
        if (platform::Edit* edit = GetEdit(id)) {
            edit->LimitText(kv::WIRELESS_FIELD_LEN);
            edit->AcceptOnly(kv::IsWirelessTextByte);
        }

    // For screen readers: every field named by its labels; the list, which
    // has none, by the heading its page shows above it.
    for (const FieldLabels& f : kFieldLabels) SetControlLabels(f.field, f.labels);
    // The list is only named when words exist for the IDB_FOUND picture.
    if (const std::optional<res::PictureWords> found = res::PictureWordsInUse(IDB_FOUND))
        SetAccessibleName(IDC_DEVICE_LIST, found->title);

    SetWindowText(platform::TranslateUtf8("CKVWizardDlg", "VEXA configuration wizard"));
    LayOutControls();
    // The template's visibility (NEXT alone) already is page 0.
    DescribePage();
    return true;
}

// This reads m_nPage, so it has to run after the page number changes.
void CKVWizardDlg::DescribePage() {
    // A page's instructions are in its picture: screen readers get the
    // same words, from the table the picture was drawn from.
    SetWindowDescription(res::PictureDescriptionInUse(ui::PagePictureId(m_nPage)));
}

// This does nothing, so an accept does not close the wizard. It closes through OnCancel, EXIT,
// Next on page 7, or a search popup that asks to exit.
void CKVWizardDlg::OnOK() {}

void CKVWizardDlg::OnCancel() { platform::Dialog::OnCancel(); }

void CKVWizardDlg::OnPaint(QPainter& painter) {
    const QRect client = GetClientRect();
    // The page's picture is painted scaled to the whole client area. Pages 6 and 8 share the same
    // picture.
    res::PaintPicture(painter, ui::PagePictureId(m_nPage), client.width(), client.height());
}

void CKVWizardDlg::ShowPage() {
    const int page = m_nPage;
    ShowControl(IDC_BACK, page > 0);
    // Controls that belong to other pages are hidden first, and the switch then shows this page's
    // own controls.
    if (page != 5) {
        ShowControl(IDC_EXIT, false);
        ShowControl(IDC_DEVICE_LIST, false);
    }
    if (page != 6) ShowControl(IDC_WIFI, false);

    switch (page) {
        case 4:
            ShowControl(IDC_DEVICE_LIST, false);
            break;
        case 5:
            ShowControl(IDC_EXIT, true);
            ShowControl(IDC_DEVICE_LIST, true);
            FillDeviceList();
            break;
        case 6:
            ShowControl(IDC_WIFI, true);
            for (int id : kSettingsForm) ShowControl(id, true);
            for (int id : kWirelessForm) ShowControl(id, false);
            FillSettingsForm();
            break;
        case 7:
            // OnBack from page 7 is what sets the label back to NEXT.
            SetDlgItemText(IDC_NEXT, platform::TranslateUtf8("CKVWizardDlg", "EXIT"));
            break;
        case 8:
            for (int id : kSettingsForm) ShowControl(id, false);
            for (int id : kWirelessForm) ShowControl(id, true);
            break;
        default:
            break;
    }

    // Going back from 6 to 5, or moving on from 6 or 8 to 7, would otherwise leave a form showing.
    if (page == 5 || page == 7) {
        for (int id : kSettingsForm) ShowControl(id, false);
        for (int id : kWirelessForm) ShowControl(id, false);
    }
}

void CKVWizardDlg::GoToPage(int page) {
    // m_nPage is set first because DescribePage, ShowPage and the repaint that Invalidate
    // schedules all read it.
    m_nPage = page;
    Invalidate(false);
    DescribePage();
    ShowPage();
}

void CKVWizardDlg::OnNext() {
    switch (m_nPage) {
        case 0:
        case 1:
        case 2:
            GoToPage(m_nPage + 1);
            break;
        case 3:
            // Page 4 is shown before the search, so the popup opens over it. RunDeviceSearch then
            // moves to page 5 or back to page 3.
            GoToPage(4);
            RunDeviceSearch();
            break;
        case 4:  // the list is refilled from the last search's records
        case 5:
            GoToPage(m_nPage + 1);
            break;
        case 6:
            // If sending fails, the wizard stays on page 6 with its form still filled in.
            if (SendNetworkSettings()) GoToPage(7);
            break;
        case 7:
            platform::Dialog::OnCancel();
            break;
        case 8:
            if (SendWirelessSettings()) GoToPage(7);
            break;
        default:
            break;
    }
}

void CKVWizardDlg::OnBack() {
    switch (m_nPage) {
        case 0:
            break;
        // Back from page 7 starts a fresh search, which lands on the new list rather than on a
        // form.
        case 7:
            SetDlgItemText(IDC_NEXT, platform::TranslateUtf8("CKVWizardDlg", "NEXT"));
            GoToPage(4);
            RunDeviceSearch();
            break;
        case 8:
            GoToPage(6);
            break;
        default:
            // This covers pages 1 to 6. For example, from page 5 it goes back to page 4 without a
            // new search, and Next then refills the list from the records already held.
            if (m_nPage > 0 && m_nPage < PAGE_COUNT) GoToPage(m_nPage - 1);
            break;
    }
}

void CKVWizardDlg::OnExit() { platform::Dialog::OnCancel(); }

void CKVWizardDlg::OnWifi() {
    // The wireless form can only be reached from page 6, and only after the network settings have
    // been sent successfully.
    if (m_nPage == 6 && SendNetworkSettings()) GoToPage(8);
}

void CKVWizardDlg::FreeFoundDevices() {
    // The chosen record goes with the others; nothing may reach it later.
    m_pChosenDevice = nullptr;
    while (!m_FoundDevices.empty()) m_FoundDevices.pop_front();
}

void CKVWizardDlg::TakeFoundDevices(kv::DeviceRecordList records) {
    // The records are appended after any already held, which is why RunDeviceSearch frees the list
    // first.
    for (auto& record : records) m_FoundDevices.push_back(std::move(record));
}

// The caller must be on page 4, so success moves to page 5 (4 + 1) and a cancel moves to page 3 (4
// − 1). Each round discards the old records and runs a fresh modal popup.
void CKVWizardDlg::RunDeviceSearch() {
    bool exit = false;
    bool tryAgain = false;
    do {
        FreeFoundDevices();
        auto popup = std::make_unique<CPopupDlg>(this);
        popup->DoModal();

        // Units found lead to page 5 however the popup was closed.
        if (!popup->m_listFound.empty()) {
            TakeFoundDevices(std::move(popup->m_listFound));
            popup.reset();
            GoToPage(m_nPage + 1);
            return;
        }
        // These flags are read only when nothing was found. The loop runs again while the popup
        // asks to try again.
        exit = popup->m_bExit != 0;
        tryAgain = popup->m_bTryAgain != 0;
    } while (tryAgain);

    // Exit takes precedence and closes the wizard. Otherwise the wizard steps back one page.
    if (exit)
        platform::Dialog::OnCancel();
    else
        GoToPage(m_nPage - 1);  // the popup was cancelled: back to step 3
}
