// A program that starts as the wizard does (the display probe, then Qt's
// application object) and ends at once: status 0 when Qt started on the
// display, and what RunApplication says otherwise.
#include "platform/Application.h"

int main(int argc, char** argv) {
    return platform::RunApplication(
        argc, argv, [] { return 0; }, "no display could be reached");
}
