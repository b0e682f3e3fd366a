#pragma once
// The About box: icon, version line, copyright line, OK.

#include "platform/Dialog.h"

class CAboutDlg : public platform::Dialog {
public:
    // owner: the window the box is modal over and centred on (the wizard,
    // as the platform's main window would be); nullptr centres on the screen.
    explicit CAboutDlg(platform::Dialog* owner = nullptr);
    ~CAboutDlg() override;

    void DoDataExchange(platform::DataExchange& dx) override;
    // Room for a longer translation: the lines widen towards OK, OK to the
    // left; English keeps the template's places.
    bool OnInitDialog() override;
};
