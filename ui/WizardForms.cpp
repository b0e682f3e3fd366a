// CKVWizardDlg: the device list, the two forms and the commands they send.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "link/CommandExchange.h"
#include "platform/DataExchange.h"
#include "platform/IpAddressCtrl.h"
#include "platform/ListView.h"
#include "platform/Texts.h"
#include "res/ResourceIds.h"
#include "ui/WizardDlg.h"
#include "wire/Codes.h"
#include "wire/Commands.h"
#include "wire/PortRules.h"

using namespace res;

namespace {

// Index i names the control that DoDataExchange binds to m_labels[i], so this table and m_labels
// must keep the same order and the same count of nine.
constexpr int kLabelIds[9] = {IDC_LABEL_PORT4,   IDC_LABEL_PORT3,       IDC_LABEL_PORT2,
                              IDC_LABEL_PORT1,   IDC_LABEL_DEVICE_TYPE, IDC_LABEL_TCP_PORT,
                              IDC_LABEL_NETMASK, IDC_LABEL_IP,          IDC_LABEL_MAC};

}  // namespace

// UpdateData runs this both ways. With false it pushes the members into the controls; with true it
// reads them back and stops at the first field that fails.
void CKVWizardDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::Dialog::DoDataExchange(dx);
    for (int i = 0; i < 9; ++i) DDX_Control(dx, kLabelIds[i], m_labels[i]);

    // Port 1 to 4, each checked as soon as it is read: a failing field
    // leaves every later member as it was.
    for (int k = 0; k < kv::SERIAL_PORT_COUNT; ++k) {
        DDX_Text(dx, PORT_EDIT[k], m_nPort[k]);
        // A port of 0 or anything above 65535 fails here. That failure makes UpdateData(true)
        // return false.
        DDV_MinMaxUInt(dx, m_nPort[k], 1, 65535);
    }
    // Each index is the device-type list's row, and -1 means no row is chosen.
    for (int k = 0; k < kv::SERIAL_PORT_COUNT; ++k) DDX_CBIndex(dx, TYPE_COMBO[k], m_nType[k]);
    DDX_CBIndex(dx, IDC_COMBO_CONNECTION, m_nConnection);
    DDX_Text(dx, IDC_EDIT_USERNAME, m_strUserName);
    DDX_Text(dx, IDC_EDIT_PASSWORD, m_strPassword);
}

// Rows follow m_FoundDevices, so row i holds the i-th answering unit. Each row's item data points
// at the record, which m_FoundDevices still owns.
void CKVWizardDlg::FillDeviceList() {
    platform::ListView* list = GetListView(IDC_DEVICE_LIST);
    if (!list) return;
    list->DeleteAllItems();
    int i = 0;
    for (const auto& record : m_FoundDevices) {
        list->InsertItem(i, kv::FormatMac(record->macAddress()));
        list->SetItemText(i, 1, kv::FormatFirmware(record->fwMajor(), record->fwMinor()));
        list->SetItemText(i, 2, kv::FormatDottedQuad(record->ipAddress()));
        list->SetItemText(i, 3, kv::FormatDottedQuad(record->netmask()));
        list->SetItemData(i, record.get());
        ++i;
    }
    // Preselecting the first row lets NEXT pick the first answering unit without a click.
    list->SetItemSelected(0, true);
}

// With no list or no selection this returns 0, the first row, so a caller still has to check that
// the row's item data is not null.
int CKVWizardDlg::GetChosenItem() {
    const platform::ListView* list = GetListView(IDC_DEVICE_LIST);
    const int selected = list ? list->GetNextSelected(-1) : -1;
    return selected == -1 ? 0 : selected;
}

// A double-click only advances when some row is actually selected, and then it acts as NEXT.
void CKVWizardDlg::OnDblclkDeviceList() {
    const platform::ListView* list = GetListView(IDC_DEVICE_LIST);
    if (list && list->GetNextSelected(-1) != -1) OnNext();
}

void CKVWizardDlg::OnItemchangedDeviceList() {}

// The MAC text and the two address controls are set directly. The ports and types go through the
// members and reach their controls at UpdateData(false).
void CKVWizardDlg::FillSettingsForm() {
    const platform::ListView* list = GetListView(IDC_DEVICE_LIST);
    auto* record =
        list ? static_cast<kv::DeviceRecord*>(list->GetItemData(GetChosenItem())) : nullptr;
    if (!record) return;

    SetDlgItemText(IDC_EDIT_MAC, kv::FormatMac(record->macAddress()));
    if (auto* ip = GetIpAddressCtrl(IDC_IPADDRESS))
        ip->SetAddress(kv::PackAddress(record->ipAddress()));
    if (auto* mask = GetIpAddressCtrl(IDC_NETMASK))
        mask->SetAddress(kv::PackAddress(record->netmask()));

    for (int k = 0; k < kv::SERIAL_PORT_COUNT; ++k) {
        m_nPort[k] = record->tcpPort(k);
        // For example, code 0x33 gives index 2 and 0x41 ('A') gives index 9.
        m_nType[k] = kv::PortTypeIndexFromCode(record->portTypeCode(k));
    }
    // The send commands take the target MAC from this record, so they depend on this fill having
    // run.
    m_pChosenDevice = record;
    UpdateData(false);
}

bool CKVWizardDlg::SendNetworkSettings() {
    // A port field that did not read (already reported) would leave a value
    // outside 1-65535 in its member: nothing is checked or sent then.
    if (!UpdateData(true)) return false;

    if (const auto failure = kv::CheckTcpPorts(m_nPort)) {
        MessageBox(platform::TranslateUtf8(kv::PORT_RULES_CONTEXT, failure->text),
                   platform::TranslateUtf8(kv::PORT_RULES_CONTEXT, failure->caption));
        SetFocusTo(PORT_EDIT[failure->portIndex]);
        return false;
    }
    if (!m_pChosenDevice) return false;

    kv::NetworkSettings s;
    // The MAC comes from the chosen record, never from the MAC edit's text.
    std::memcpy(s.macAddress, m_pChosenDevice->macAddress(), kv::MAC_LEN);
    // The addresses are read straight from the controls; data exchange does not carry them.
    if (auto* ip = GetIpAddressCtrl(IDC_IPADDRESS))
        ip->GetAddress(s.ipAddress[0], s.ipAddress[1], s.ipAddress[2], s.ipAddress[3]);
    if (auto* mask = GetIpAddressCtrl(IDC_NETMASK))
        mask->GetAddress(s.netmask[0], s.netmask[1], s.netmask[2], s.netmask[3]);
    for (int k = 0; k < kv::SERIAL_PORT_COUNT; ++k) {
        // The indexes and ports are copied as they are; BuildNetworkCommand turns them into wire
        // codes.
        s.typeIndex[k] = m_nType[k];
        s.tcpPort[k] = m_nPort[k];
    }
    const kv::NetworkCommand command = kv::BuildNetworkCommand(s);
    // The MAC is passed so that the reply is matched against the unit addressed; a nonzero result
    // means it was acknowledged.
    return kv::ExchangeCommand(*this, command.data(), int(command.size()), s.macAddress) != 0;
}

bool CKVWizardDlg::SendWirelessSettings() {
    // User name and password pass unchecked, and a connection of -1 is sent as '0'.
    if (!UpdateData(true)) return false;
    if (!m_pChosenDevice) return false;

    kv::WirelessSettings s;
    std::memcpy(s.macAddress, m_pChosenDevice->macAddress(), kv::MAC_LEN);
    s.connectionIndex = m_nConnection;
    s.userName = m_strUserName;
    s.password = m_strPassword;
    const kv::WirelessCommand command = kv::BuildWirelessCommand(s);
    return kv::ExchangeCommand(*this, command.data(), int(command.size()), s.macAddress) != 0;
}

CKVWizardDlg::FormValues CKVWizardDlg::GetFormValues() const {
    FormValues v{{}, {}, m_nConnection, m_strUserName, m_strPassword};
    std::copy(std::begin(m_nPort), std::end(m_nPort), v.ports);
    std::copy(std::begin(m_nType), std::end(m_nType), v.types);
    return v;
}

// The controls keep showing their old values until the next UpdateData(false).
void CKVWizardDlg::SetFormValues(const FormValues& v) {
    std::copy(std::begin(v.ports), std::end(v.ports), m_nPort);
    std::copy(std::begin(v.types), std::end(v.types), m_nType);
    m_nConnection = v.connection;
    m_strUserName = v.userName;
    m_strPassword = v.password;
}
