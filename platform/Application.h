#pragma once
// The one piece of process set-up a program needs before any window: the Qt
// application object. Libraries and tests never create it behind your back.

#include <functional>

class QApplication;

namespace platform {

// Creates the application object for argc/argv, runs body, and returns its
// result. Command-line arguments are not interpreted beyond what Qt takes.
//
// With noDisplay given, a program that needs a display does not end in
// Qt's abort when it cannot have one. When no display can be reached
// (DisplayReachable), noDisplay is printed on stderr as a line of its own
// and the result is 1, before the application object exists. When one
// answered but Qt still gives up on it, Qt's own messages stay in view,
// its fatal reason last, and the process ends with status 1 instead of
// Qt's abort.
int RunApplication(int& argc, char** argv, const std::function<int()>& body,
                   const char* noDisplay = nullptr);

// Ends the application object at the end of a program (RunApplication and
// test programs call it). On Wayland it is left to the process's end: Qt
// 6.4's Wayland client can hang for good while it tears its connection
// down, and closing the connection frees all it holds in the compositor.
void DestroyApplication(QApplication* app);

}  // namespace platform
