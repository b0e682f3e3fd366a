// The wizard window's window-menu commands: the About item, and the
// platform's own commands for everything else.
#include "res/ResourceIds.h"
#include "ui/AboutDlg.h"
#include "ui/WizardDlg.h"

void CKVWizardDlg::OnSysCommand(unsigned id, long lParam) {
    // The low four bits belong to the platform, so 16 to 31 all mean About.
    if ((id & 0xFFF0) == res::IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    platform::Dialog::OnSysCommand(id, lParam);
}
