#pragma once
// The application: starts the socket layer, runs the wizard modally, and
// ends the process when the wizard closes.

#include <QtGlobal>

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

// What kvwizard prints, and exits 1 with, where no display can be reached
// (an SSH session, a server, a display that has gone); in the user's
// language, translated in the context "CKVWizardApp".
inline constexpr const char* NO_DISPLAY_MESSAGE = QT_TRANSLATE_NOOP(
    "CKVWizardApp",
    "kvwizard: KVWizard needs a graphical desktop (an X11 or Wayland display) and none could be "
    "reached; without one, use kvctl, its command-line companion.");
