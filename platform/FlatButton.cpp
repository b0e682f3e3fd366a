/*
 * Paints the flat button itself: an outline only while it is hovered, focused or pressed, then its
 * caption bold and centred, white when enabled and grey when not.
 */
#include "platform/FlatButton.h"

#include <QPainter>

namespace platform {

FlatButton::FlatButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setFlat(true);
    // Hover events make the widget repaint on entering and leaving, so the outline follows the
    // mouse.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (underMouse() || hasFocus() || isDown()) {
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(isEnabled() ? QColor(Qt::white) : QColor(150, 150, 150));
    // While pressed, the caption shifts one pixel right and down.
    const QRect area = isDown() ? rect().translated(1, 1) : rect();
    painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

}  // namespace platform
