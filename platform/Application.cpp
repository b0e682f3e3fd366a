#include "platform/Application.h"

#include "platform/Display.h"

#include <QApplication>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace platform {

namespace {

// While the application object is being made: the sentence to print if Qt
// gives up (a fatal message), and the messages held back meanwhile.
struct Starting {
    const char* noDisplay = nullptr;
    struct Held {
        QtMsgType type;
        // The context's strings are Qt's static ones.
        const char* file;
        int line;
        const char* function;
        const char* category;
        QString message;
    };
    std::vector<Held> held;
};
Starting* g_starting = nullptr;

void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // Qt aborts right after this; the user gets the sentence and status 1.
        std::fprintf(stderr, "%s\n", g_starting->noDisplay);
        std::fflush(stderr);
        _exit(1);
    }
    g_starting->held.push_back(
        {type, context.file, context.line, context.function, context.category, message});
}

}  // namespace

int RunApplication(int& argc, char** argv, const std::function<int()>& body,
                   const char* noDisplay) {
    std::unique_ptr<QApplication> app;
    if (noDisplay) {
        if (!DisplayReachable()) {
            std::fprintf(stderr, "%s\n", noDisplay);
            return 1;
        }
        Starting starting{noDisplay, {}};
        g_starting = &starting;
        const QtMessageHandler previous = qInstallMessageHandler(WhileStarting);
        app = std::make_unique<QApplication>(argc, argv);
        qInstallMessageHandler(previous);
        g_starting = nullptr;
        for (const Starting::Held& h : starting.held)
            qt_message_output(h.type, QMessageLogContext(h.file, h.line, h.function, h.category),
                              h.message);
    } else {
        app = std::make_unique<QApplication>(argc, argv);
    }
    // The program's windows end through their own modal loops; closing the
    // last one must not quit an outer loop that is still unwinding.
    QApplication::setQuitOnLastWindowClosed(false);
    const int status = body();
    DestroyApplication(app.release());
    return status;
}

void DestroyApplication(QApplication* app) {
    // The hang: its event thread waits in wl_display_read_events for a read
    // that the main thread prepared and will not make, while the main thread
    // waits for that thread to end (seen in about one exit in fifty).
    if (app && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    delete app;
}

}  // namespace platform
