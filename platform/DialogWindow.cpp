#include "platform/DialogWindow.h"

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

namespace platform {

DialogWindow::DialogWindow(Dialog& owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_owner(owner) {
    // Alt+Space must open the window menu whichever control has the
    // focus; a button would take it as a click, an edit as a blank.
    qApp->installEventFilter(this);
}

DialogWindow::~DialogWindow() { qApp->removeEventFilter(this); }

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (IsWindowMenuKey(watched, event)) {
        if (event->type() == QEvent::KeyPress) m_owner.OpenSystemMenu(mapToGlobal(QPoint(0, 0)));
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

bool DialogWindow::IsWindowMenuKey(QObject* watched, QEvent* event) const {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == this;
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
