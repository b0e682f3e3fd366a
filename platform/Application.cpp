#include "platform/Application.h"

#include <QApplication>

namespace platform {

int RunApplication(int& argc, char** argv, const std::function<int()>& body) {
    QApplication app(argc, argv);
    // The program's windows end through their own modal loops; closing the
    // last one must not quit an outer loop that is still unwinding.
    QApplication::setQuitOnLastWindowClosed(false);
    return body();
}

}  // namespace platform
