#include "platform/StaticControl.h"

#include "platform/DialogTemplate.h"
#include "platform/DrawText.h"
#include "platform/Static.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

namespace platform {

StaticControl::StaticControl(const QString& text, uint32_t style, QWidget* parent)
    : QWidget(parent), m_text(text), m_style(style) {
    // An ordinary label has its own background; a bound label class decides
    // for itself, and the transparent ones leave the window's picture.
    setAutoFillBackground(true);
}

StaticControl::~StaticControl() {
    // The window can go before the label object (DestroyWindow).
    if (m_binding) m_binding->m_control = nullptr;
}

void StaticControl::SetText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    update();
}

QFont StaticControl::FittedFont() const {
    QFont fitted = font();
    if (m_text.isEmpty() || width() <= 0 || fitted.pixelSize() <= 0 || (m_style & SS_ELLIPSISMASK))
        return fitted;
    QString text = m_text;
    if (!(m_style & SS_NOPREFIX))
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
            .remove(QLatin1Char('&'))
            .replace(QStringLiteral("\x01"), QStringLiteral("&"));
    // A wrapping label needs room for its longest word, a single-line one for all of it.
    QStringList pieces;
    if (m_style & SS_CENTERIMAGE)
        pieces << text;
    else
        pieces = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    constexpr int SMALLEST = 8;
    for (int size = fitted.pixelSize(); size >= SMALLEST; --size) {
        fitted.setPixelSize(size);
        const QFontMetrics metrics(fitted);
        bool fits = true;
        for (const QString& piece : pieces)
            fits = fits && metrics.horizontalAdvance(piece) <= width();
        if (fits) break;
    }
    return fitted;
}

void StaticControl::SetBinding(Static* binding) {
    m_binding = binding;
    // Whatever the bound class paints goes over the parent's painting.
    setAutoFillBackground(binding == nullptr);
    update();
}

void StaticControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(FittedFont());
    if (m_binding)
        m_binding->OnPaint(painter);
    else
        PaintOrdinaryLabel(painter, *this);
}

void PaintOrdinaryLabel(QPainter& painter, const StaticControl& control) {
    const uint32_t style = control.Style();
    unsigned format = style & 0x3;  // alignment, as for the label's own painting
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE)
        format |= DT_SINGLELINE | DT_VCENTER;
    else
        format |= DT_WORDBREAK;
    if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    if (style & SS_PATHELLIPSIS) format |= DT_PATH_ELLIPSIS;
    const QPalette& palette = control.palette();
    painter.setPen(palette.color(control.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
    DrawText(painter, control.Text(), control.rect(), format);
}

}  // namespace platform
