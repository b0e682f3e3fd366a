#include "platform/MessageBox.h"

#include "platform/Dialog.h"
#include "platform/Texts.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <unistd.h>

namespace platform {

namespace {

// The test seam; the only state this file keeps.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

int MessageBox(QWidget* owner, const std::string& text, const std::string& caption) {
    if (Handler()) {
        // Copy first: the handler may replace itself while it runs.
        const MessageBoxHandler handler = Handler();
        handler(text, caption);
        return IDOK;
    }
    QMessageBox box(QMessageBox::NoIcon, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok,
                    owner ? owner->window() : nullptr);
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
}

int MessageBox(Dialog* owner, const std::string& text, const std::string& caption) {
    return MessageBox(owner ? owner->widget() : nullptr, text, caption);
}

std::string ProgramBaseName() {
    QString path;
    if (QCoreApplication::instance()) path = QCoreApplication::applicationFilePath();
    if (path.isEmpty()) {
        char buffer[4096];
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n > 0) path = QString::fromLocal8Bit(buffer, static_cast<int>(n));
    }
    // Linux programs carry no extension to strip: the caption is the file name.
    return QFileInfo(path).fileName().toStdString();
}

int AfxMessageBox(const std::string& text) {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    return MessageBox(owner, text, ProgramBaseName());
}

}  // namespace platform
