#include "app/KVWizardApp.h"
#include "platform/Application.h"
#include "res/Languages.h"

#include <string>

int main(int argc, char** argv) {
    // Before the application exists, so a machine without a display hears
    // it in the user's language too.
    const std::string noDisplay =
        res::TranslateBeforeStart(QLocale::system(), "CKVWizardApp", NO_DISPLAY_MESSAGE);
    return platform::RunApplication(
        argc, argv,
        [] {
            theApp.InitInstance();
            return 0;
        },
        noDisplay.c_str());
}
