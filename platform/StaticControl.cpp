#include "platform/StaticControl.h"

#include "platform/DialogTemplate.h"
#include "platform/DrawText.h"
#include "platform/Static.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QVariant>

namespace platform {

StaticControl::StaticControl(const QString& text, const QString& sourceText, uint32_t style,
                             QWidget* parent)
    : QWidget(parent), m_text(text), m_sourceText(sourceText), m_style(style) {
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

namespace {

// text as read: "&&" one ampersand, a single one only a mnemonic's mark.
QString WithoutMnemonics(QString text, uint32_t style) {
    if (!(style & SS_NOPREFIX))
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
            .remove(QLatin1Char('&'))
            .replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Where a field keeps its labels, in the order they were given.
constexpr const char* LABELS_PROPERTY = "platformLabels";

}  // namespace

QString StaticControl::PlainText() const { return WithoutMnemonics(m_text, m_style); }

void StaticControl::AddLabelled(QWidget* field) {
    if (!field || Labelled().contains(field)) return;
    m_labelled.append(field);
    QObjectList labels = field->property(LABELS_PROPERTY).value<QObjectList>();
    labels.append(this);
    field->setProperty(LABELS_PROPERTY, QVariant::fromValue(labels));
}

QList<QWidget*> StaticControl::Labelled() const {
    QList<QWidget*> fields;
    for (const QPointer<QWidget>& field : m_labelled)
        if (field) fields.append(field);
    return fields;
}

QList<StaticControl*> StaticControl::LabelsOf(const QWidget* field) {
    QList<StaticControl*> labels;
    if (!field || !field->parentWidget()) return labels;
    // Only labels still among the field's siblings: one that went is not
    // touched (its pointer is only compared).
    const QObjectList siblings = field->parentWidget()->children();
    for (QObject* label : field->property(LABELS_PROPERTY).value<QObjectList>())
        if (siblings.contains(label))
            if (auto* control = dynamic_cast<StaticControl*>(label)) labels.append(control);
    return labels;
}

QFont StaticControl::FittedFont() const {
    QFont fitted = font();
    const int width = m_sourceWidth > 0 ? m_sourceWidth : this->width();
    if (m_sourceText.isEmpty() || width <= 0 || fitted.pixelSize() <= 0 ||
        (m_style & SS_ELLIPSISMASK))
        return fitted;
    const QString text = WithoutMnemonics(m_sourceText, m_style);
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
            fits = fits && metrics.horizontalAdvance(piece) <= width;
        if (fits) break;
    }
    return fitted;
}

QSize StaticControl::TextSize() const {
    QString text = PlainText();
    if (m_style & SS_CENTERIMAGE) text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QFontMetrics(FittedFont()).size(0, text);
}

bool StaticControl::TextFits() const {
    if (m_text.isEmpty()) return true;
    const QFontMetrics metrics(FittedFont());
    const QString text = PlainText();
    if (m_style & (SS_CENTERIMAGE | SS_ELLIPSISMASK)) {
        // One line each, and an ellipsis only where it does not fit.
        const QSize need = TextSize();
        return need.width() <= width() && need.height() <= height();
    }
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > width()) return false;
    return metrics.boundingRect(rect(), Qt::TextWordWrap, text).height() <= height();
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
