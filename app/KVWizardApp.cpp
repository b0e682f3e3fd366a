#include "app/KVWizardApp.h"

#include "platform/AsyncSocket.h"
#include "platform/MessageBox.h"
#include "res/Languages.h"
#include "res/ResourceIds.h"
#include "res/Strings.h"
#include "ui/WizardDlg.h"

CKVWizardApp theApp;

bool CKVWizardApp::StartSocketLayer() { return platform::InitSocketLayer(); }

bool CKVWizardApp::InitInstance() {
    // The user's language first, as the framework loads its resources in
    // the user's language before any window: the start-up failure below
    // speaks it too.
    res::UseLanguage(res::LanguageFor(QLocale::system()));
    // Qt's widgets need no registration of control classes.
    if (!StartSocketLayer()) {
        platform::AfxMessageBox(res::LoadString(res::IDS_SOCKETS_INIT_FAILED));
        return false;
    }
    CKVWizardDlg wizard;
    wizard.DoModal();
    return false;
}
