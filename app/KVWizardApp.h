#pragma once
// The application: starts the socket layer, runs the wizard modally, and
// ends the process when the wizard closes.

class CKVWizardApp {
public:
    CKVWizardApp() = default;
    virtual ~CKVWizardApp() = default;

    // Runs the whole program; always false, so nothing runs after it.
    virtual bool InitInstance();

protected:
    // Whether this process can use UDP sockets at all.
    virtual bool StartSocketLayer();
};

extern CKVWizardApp theApp;
