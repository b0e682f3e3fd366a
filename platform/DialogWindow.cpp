#include "platform/DialogWindow.h"

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWindow>

namespace platform {

DialogWindow::DialogWindow(Dialog& owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_owner(owner) {
    // The window-menu keys must open the window menu whichever control has
    // the focus: a button would take Alt+Space as a click, an edit as a
    // blank, and an edit opens its own menu on the Menu key.
    qApp->installEventFilter(this);
}

DialogWindow::~DialogWindow() { qApp->removeEventFilter(this); }

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (IsWindowMenuKey(watched, event)) {
        if (event->type() == QEvent::KeyPress) OpenWindowMenuFromKeyboard();
        return true;
    }
    // The Menu key also arrives as a context-menu request from the keyboard
    // (X11 sends one after the key): the window menu, not a control's own.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard &&
        IsOurs(watched)) {
        OpenWindowMenuFromKeyboard();
        return true;
    }
    // Focus leaving an edit is a command of that edit (this filter sees
    // every widget's events, the controls' included).
    if (event->type() == QEvent::FocusOut)
        for (const auto& [id, control] : m_owner.m_controls)
            if (control == watched) {
                m_owner.OnCommand(id, EN_KILLFOCUS);
                break;
            }
    return QWidget::eventFilter(watched, event);
}

bool DialogWindow::IsAppWindow() const { return m_owner.m_template.appWindow; }

bool DialogWindow::IsWindowMenuKey(QObject* watched, QEvent* event) const {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // Desktops often keep Alt+Space for their own menu; Shift+F10 and the
    // Menu key are left to the window.
    const bool menuKey = (key->key() == Qt::Key_Space && modifiers == Qt::AltModifier) ||
                         (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) ||
                         (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier);
    return menuKey && IsOurs(watched);
}

bool DialogWindow::IsOurs(QObject* watched) const {
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == this;
}

void DialogWindow::OpenWindowMenuFromKeyboard() {
    // One key press can come as both a key and a context-menu request.
    if (m_owner.SystemMenu() && m_owner.SystemMenu()->isVisible()) return;
    m_owner.OpenSystemMenu(mapToGlobal(QPoint(0, 0)));
}

void DialogWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Where a frameless window's own painting leaves a gap, it is black
    // rather than the grey of an ordinary dialog, so pictures are edged
    // and not striped.
    if (m_owner.m_template.frameless) painter.fillRect(rect(), Qt::black);
    const int f = m_owner.FrameWidth();
    if (f > 0) {
        // A thin raised edge: light outside, dark inside.
        painter.setPen(QColor(0x6f, 0x8f, 0xc0));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(QColor(0x10, 0x1c, 0x30));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    painter.translate(f, f);
    painter.setClipRect(m_owner.GetClientRect());
    m_owner.OnPaint(painter);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event->key() == Qt::Key_Escape && plain) {
        m_owner.OnCommand(IDCANCEL, BN_CLICKED);
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        m_owner.OnCommand(IDOK, BN_CLICKED);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // Closing is the window menu's Close: the dialog decides.
    event->ignore();
    m_owner.OnSysCommand(SC_CLOSE, 0);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
    m_owner.OpenSystemMenu(event->globalPos());
}

void DialogWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A window manager that maximises even a window whose minimum is its
    // maximum (or a shell that makes windows full-screen) is undone here:
    // the window is laid out for its one size.
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
}

void DialogWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_owner.m_template.frameless)
        return QWidget::mousePressEvent(event);
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    m_dragging = true;
}

void DialogWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    else
        QWidget::mouseMoveEvent(event);
}

void DialogWindow::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

}  // namespace platform
