#pragma once
// The wizard window: one dialog whose nine pages are pictures with a subset
// of one set of controls shown on each. m_nPage is the page:
// 0 welcome, 1-3 preparation, 4 search, 5 units found, 6 settings form,
// 7 completed, 8 wireless form.

#include <QIcon>

#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "res/ResourceIds.h"
#include "ui/TransparentStatic.h"
#include "wire/DeviceRecord.h"
#include "wire/Protocol.h"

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
    // A page change: sets the page, repaints its picture and shows its
    // controls. Every transition goes through here.
    void GoToPage(int page);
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

    // The forms. Each command reads the form itself, tells the user of every
    // failure and is true only when the unit acknowledged it.
    void FillSettingsForm();
    bool SendNetworkSettings();
    bool SendWirelessSettings();
    // Leaving a port field checks nothing: the rules run on NEXT or WIFI.
    void OnKillfocusPort1() {}
    void OnKillfocusPort2() {}
    void OnKillfocusPort3() {}
    void OnKillfocusPort4() {}

    // The state a search, a fill or a read leaves behind, for tests and
    // for the pictures, which set up a page without a network.
    int Page() const { return m_nPage; }
    const kv::DeviceRecordList& FoundDevices() const { return m_FoundDevices; }
    const kv::DeviceRecord* ChosenDevice() const { return m_pChosenDevice; }
    // Appends records, in their order, as a search that found them does;
    // the wizard owns them from then on.
    void TakeFoundDevices(kv::DeviceRecordList records);

    // The members of both forms, port k + 1 at index k.
    struct FormValues {
        unsigned ports[kv::SERIAL_PORT_COUNT];
        int types[kv::SERIAL_PORT_COUNT];
        int connection;
        std::string userName;
        std::string password;
    };
    FormValues GetFormValues() const;
    // Sets the members only, as a read of the form would; the controls take
    // them at the next exchange into the controls (page 6's fill).
    void SetFormValues(const FormValues& values);

private:
    // Where the controls go (WizardLayout.cpp).
    void LayOutControls();
    void LayOutButtonRow();
    // Room for a form's texts: labels, headings and drop-down lists grow,
    // and the form moves right when its labels need more room on the left.
    void FitForm(const std::vector<int>& labels, const std::vector<int>& headings,
                 const std::vector<int>& lists, const std::vector<int>& fields);
    // The window's accessible description: the words of the page's picture.
    void DescribePage();

    // Serial port k + 1's TCP-port edit and device-type list.
    static constexpr int PORT_EDIT[kv::SERIAL_PORT_COUNT] = {
        res::IDC_EDIT_PORT1, res::IDC_EDIT_PORT2, res::IDC_EDIT_PORT3, res::IDC_EDIT_PORT4};
    static constexpr int TYPE_COMBO[kv::SERIAL_PORT_COUNT] = {
        res::IDC_COMBO_TYPE1, res::IDC_COMBO_TYPE2, res::IDC_COMBO_TYPE3, res::IDC_COMBO_TYPE4};

    // Owns the records of the latest search, first answering unit first.
    kv::DeviceRecordList m_FoundDevices;
    // The unit on the form; points into m_FoundDevices, does not own.
    kv::DeviceRecord* m_pChosenDevice = nullptr;
    // The settings form's labels, bound in this order: 1020, 1017, 1014,
    // 1011, 1008, 1007, 1004, 1003, 1001.
    CTransparentStatic m_labels[9];
    // The settings form: port k + 1's TCP port and device-type index
    // (-1: nothing chosen).
    unsigned m_nPort[kv::SERIAL_PORT_COUNT] = {0, 0, 0, 0};
    int m_nType[kv::SERIAL_PORT_COUNT] = {-1, -1, -1, -1};
    // The wireless form.
    int m_nConnection = -1;
    std::string m_strUserName = " ";
    std::string m_strPassword = " ";
    QIcon m_hIcon;
    int m_nPage = 0;
};
