#pragma once
// The wizard window: one dialog whose nine pages are pictures with a subset
// of one set of controls shown on each. m_nPage is the page:
// 0 welcome, 1-3 preparation, 4 search, 5 units found, 6 settings form,
// 7 completed, 8 wireless form.

#include <QIcon>

#include <string>

#include "platform/Dialog.h"
#include "ui/TransparentStatic.h"
#include "wire/DeviceRecord.h"

class CKVWizardDlg : public platform::Dialog {
public:
    static constexpr int PAGE_COUNT = 9;
    static constexpr int WINDOW_WIDTH = 600;
    static constexpr int WINDOW_HEIGHT = 400;

    explicit CKVWizardDlg(platform::Dialog* parent = nullptr);
    ~CKVWizardDlg() override;

    bool DestroyWindow() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;      // never closes the window: NEXT is the default button
    void OnCancel() override;  // Esc closes the window on every page
    void OnPaint(QPainter& painter) override;
    void OnSysCommand(unsigned id, long lParam) override;

    // Pages.
    void ShowPage();
    void RunDeviceSearch();
    void FreeFoundDevices();
    void OnNext();
    void OnBack();
    void OnExit();
    void OnWifi();

    // The device list.
    void FillDeviceList();
    int GetChosenItem();
    void OnDblclkDeviceList();
    void OnItemchangedDeviceList();

    // The forms.
    void FillSettingsForm();
    int SendNetworkSettings();
    int SendWirelessSettings();
    // Leaving a port field checks nothing: the rules run on NEXT or WIFI.
    void OnKillfocusPort1() {}
    void OnKillfocusPort2() {}
    void OnKillfocusPort3() {}
    void OnKillfocusPort4() {}

    // Owns the records of the latest search, first answering unit first.
    kv::DeviceRecordList m_FoundDevices;
    // The unit on the form; points into m_FoundDevices, does not own.
    kv::DeviceRecord* m_pChosenDevice = nullptr;
    // The settings form's labels, bound in this order: 1020, 1017, 1014,
    // 1011, 1008, 1007, 1004, 1003, 1001.
    CTransparentStatic m_labels[9];
    unsigned m_nPort1 = 0, m_nPort2 = 0, m_nPort3 = 0, m_nPort4 = 0;
    int m_nType1 = -1, m_nType2 = -1, m_nType3 = -1, m_nType4 = -1;
    int m_nConnection = -1;
    std::string m_strUserName = " ";
    std::string m_strPassword = " ";
    QIcon m_hIcon;
    int m_nPage = 0;

private:
    // Sets the page, repaints its picture and shows its controls.
    void GoToPage(int page);
    void LayOutControls();
};
