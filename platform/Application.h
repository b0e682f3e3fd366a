#pragma once
// The one piece of process set-up a program needs before any window: the Qt
// application object. Libraries and tests never create it behind your back.

#include <functional>

namespace platform {

// Creates the application object for argc/argv, runs body, and returns its
// result. Command-line arguments are not interpreted beyond what Qt takes.
int RunApplication(int& argc, char** argv, const std::function<int()>& body);

}  // namespace platform
