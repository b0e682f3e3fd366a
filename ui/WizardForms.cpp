// CKVWizardDlg: the device list, the two forms and the commands they send.
#include <cstring>

#include "link/CommandExchange.h"
#include "platform/DataExchange.h"
#include "platform/IpAddressCtrl.h"
#include "platform/ListView.h"
#include "res/ResourceIds.h"
#include "ui/WizardDlg.h"
#include "wire/Codes.h"
#include "wire/Commands.h"
#include "wire/PortRules.h"

using namespace res;

namespace {

constexpr int kLabelIds[9] = {IDC_LABEL_PORT4,   IDC_LABEL_PORT3,       IDC_LABEL_PORT2,
                              IDC_LABEL_PORT1,   IDC_LABEL_DEVICE_TYPE, IDC_LABEL_TCP_PORT,
                              IDC_LABEL_NETMASK, IDC_LABEL_IP,          IDC_LABEL_MAC};
constexpr int kPortEdits[4] = {IDC_EDIT_PORT1, IDC_EDIT_PORT2, IDC_EDIT_PORT3, IDC_EDIT_PORT4};
constexpr int kTypeCombos[4] = {IDC_COMBO_TYPE1, IDC_COMBO_TYPE2, IDC_COMBO_TYPE3, IDC_COMBO_TYPE4};

}  // namespace

void CKVWizardDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::Dialog::DoDataExchange(dx);
    for (int i = 0; i < 9; ++i) DDX_Control(dx, kLabelIds[i], m_labels[i]);

    unsigned* ports[4] = {&m_nPort1, &m_nPort2, &m_nPort3, &m_nPort4};
    for (int k = 0; k < 4; ++k) {
        DDX_Text(dx, kPortEdits[k], *ports[k]);
        DDV_MinMaxUInt(dx, *ports[k], 1, 65535);
    }
    int* types[4] = {&m_nType1, &m_nType2, &m_nType3, &m_nType4};
    for (int k = 0; k < 4; ++k) DDX_CBIndex(dx, kTypeCombos[k], *types[k]);
    DDX_CBIndex(dx, IDC_COMBO_CONNECTION, m_nConnection);
    DDX_Text(dx, IDC_EDIT_USERNAME, m_strUserName);
    DDX_Text(dx, IDC_EDIT_PASSWORD, m_strPassword);
}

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
    list->SetItemSelected(0, true);
}

int CKVWizardDlg::GetChosenItem() {
    const platform::ListView* list = GetListView(IDC_DEVICE_LIST);
    const int selected = list ? list->GetNextSelected(-1) : -1;
    return selected == -1 ? 0 : selected;
}

void CKVWizardDlg::OnDblclkDeviceList() {
    const platform::ListView* list = GetListView(IDC_DEVICE_LIST);
    if (list && list->GetNextSelected(-1) != -1) OnNext();
}

void CKVWizardDlg::OnItemchangedDeviceList() {}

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

    unsigned* ports[4] = {&m_nPort1, &m_nPort2, &m_nPort3, &m_nPort4};
    int* types[4] = {&m_nType1, &m_nType2, &m_nType3, &m_nType4};
    for (int k = 0; k < 4; ++k) {
        *ports[k] = record->tcpPort(k);
        *types[k] = kv::PortTypeIndexFromCode(record->portTypeCode(k));
    }
    m_pChosenDevice = record;
    UpdateData(false);
}

int CKVWizardDlg::SendNetworkSettings() {
    // A port field that did not read (already reported) would leave a value
    // outside 1-65535 in its member: nothing is checked or sent then.
    if (!UpdateData(true)) return 0;

    const unsigned ports[4] = {m_nPort1, m_nPort2, m_nPort3, m_nPort4};
    if (const auto failure = kv::CheckTcpPorts(ports)) {
        MessageBox(failure->text, failure->caption);
        SetFocusTo(kPortEdits[failure->portIndex]);
        return 0;
    }
    if (!m_pChosenDevice) return 0;

    kv::NetworkSettings s;
    std::memcpy(s.macAddress, m_pChosenDevice->macAddress(), kv::MAC_LEN);
    if (auto* ip = GetIpAddressCtrl(IDC_IPADDRESS))
        ip->GetAddress(s.ipAddress[0], s.ipAddress[1], s.ipAddress[2], s.ipAddress[3]);
    if (auto* mask = GetIpAddressCtrl(IDC_NETMASK))
        mask->GetAddress(s.netmask[0], s.netmask[1], s.netmask[2], s.netmask[3]);
    const int types[4] = {m_nType1, m_nType2, m_nType3, m_nType4};
    for (int k = 0; k < 4; ++k) {
        s.typeIndex[k] = types[k];
        s.tcpPort[k] = ports[k];
    }
    const kv::NetworkCommand command = kv::BuildNetworkCommand(s);
    return kv::ExchangeCommand(*this, command.data(), int(command.size()), s.macAddress);
}

int CKVWizardDlg::SendWirelessSettings() {
    if (!UpdateData(true)) return 0;
    if (!m_pChosenDevice) return 0;

    kv::WirelessSettings s;
    std::memcpy(s.macAddress, m_pChosenDevice->macAddress(), kv::MAC_LEN);
    s.connectionIndex = m_nConnection;
    s.userName = m_strUserName;
    s.password = m_strPassword;
    const kv::WirelessCommand command = kv::BuildWirelessCommand(s);
    return kv::ExchangeCommand(*this, command.data(), int(command.size()), s.macAddress);
}
