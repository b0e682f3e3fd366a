#include "platform/Application.h"

#include "platform/Display.h"

#include <QApplication>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>

namespace platform {

namespace {

// The handler Qt had before the application object was being made.
QtMessageHandler g_previous = nullptr;

// While the application object is being made. A display answered the probe
// by then, so what Qt says is about that display or about Qt itself: it
// goes out as it comes (held back, it would be lost to a plugin that ends
// the process itself, as Wayland's does when its connection breaks).
void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (g_previous) g_previous(type, context, message);
        return;
    }
    // Qt aborts right after this, with status 134. Its reason goes to
    // standard error whatever Qt's own routing, and the status is 1.
    std::fprintf(stderr, "%s\n",
                 qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

int RunApplication(int& argc, char** argv, const std::function<int()>& body,
                   const char* noDisplay) {
    // The X client library writes to the display's socket without asking to
    // be spared SIGPIPE: a display that hangs up would end the program by
    // that signal, silently. Ignored, the write fails and Qt says why.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<QApplication> app;
    if (noDisplay) {
        const DisplayProbe probe;
        if (!probe.Reachable()) {
            std::fprintf(stderr, "%s\n", noDisplay);
            return 1;
        }
        g_previous = qInstallMessageHandler(WhileStarting);
        app = std::make_unique<QApplication>(argc, argv);
        qInstallMessageHandler(g_previous);
        g_previous = nullptr;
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
