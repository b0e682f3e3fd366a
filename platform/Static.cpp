#include "platform/Static.h"

#include "platform/DialogTemplate.h"
#include "platform/DrawText.h"

#include <QPainter>

namespace platform {

StaticControl::StaticControl(const QString& text, uint32_t style, QWidget* parent)
    : QWidget(parent), m_text(text), m_style(style)
{
    // An ordinary label has its own background; a bound label class decides
    // for itself, and the transparent ones leave the window's picture.
    setAutoFillBackground(true);
}

StaticControl::~StaticControl()
{
    // The window can go before the label object (DestroyWindow).
    if (m_binding)
        m_binding->m_control = nullptr;
}

void StaticControl::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void StaticControl::SetBinding(Static* binding)
{
    m_binding = binding;
    // Whatever the bound class paints goes over the parent's painting.
    setAutoFillBackground(binding == nullptr);
    update();
}

void StaticControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    if (m_binding)
        m_binding->OnPaint(painter);
    else
        PaintOrdinaryLabel(painter, *this);
}

void PaintOrdinaryLabel(QPainter& painter, const StaticControl& control)
{
    const uint32_t style = control.Style();
    unsigned format = style & 0x3;  // alignment, as for the label's own painting
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE)
        format |= DT_SINGLELINE | DT_VCENTER;
    else
        format |= DT_WORDBREAK;
    if (style & SS_ENDELLIPSIS)
        format |= DT_END_ELLIPSIS;
    if (style & SS_PATHELLIPSIS)
        format |= DT_PATH_ELLIPSIS;
    const QPalette& palette = control.palette();
    painter.setPen(palette.color(control.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
    DrawText(painter, control.Text(), control.rect(), format);
}

Static::~Static() { UnsubclassWindow(); }

bool Static::SubclassWindow(StaticControl* control)
{
    if (!control)
        return false;
    UnsubclassWindow();
    if (control->m_binding)
        control->m_binding->m_control = nullptr;
    m_control = control;
    control->SetBinding(this);
    return true;
}

void Static::UnsubclassWindow()
{
    if (!m_control)
        return;
    StaticControl* control = m_control;
    m_control = nullptr;
    control->SetBinding(nullptr);
}

std::string Static::GetWindowText() const
{
    return m_control ? m_control->Text().toLatin1().toStdString() : std::string();
}

uint32_t Static::GetStyle() const
{
    if (!m_control)
        return 0;
    return m_control->Style() | (m_control->isEnabled() ? 0 : WS_DISABLED);
}

QFont Static::GetFont() const { return m_control ? m_control->font() : QFont(); }

QRect Static::GetClientRect() const { return m_control ? m_control->rect() : QRect(); }

bool Static::IsWindowEnabled() const { return m_control && m_control->isEnabled(); }

void Static::OnPaint(QPainter& painter)
{
    if (m_control)
        PaintOrdinaryLabel(painter, *m_control);
}

}  // namespace platform
