#include "app/KVWizardApp.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
    return platform::RunApplication(
        argc, argv,
        [] {
            theApp.InitInstance();
            return 0;
        },
        NO_DISPLAY_MESSAGE);
}
