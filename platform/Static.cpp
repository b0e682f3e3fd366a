/*
 * Binds a Static object to one StaticControl in both directions: each holds a plain pointer to the
 * other, and SubclassWindow, UnsubclassWindow and both destructors keep the pair pointing at each
 * other or both null. Every read goes through the bound control and yields an empty value while
 * unbound.
 */
#include "platform/Static.h"

#include "platform/DialogTemplate.h"
#include "platform/StaticControl.h"
#include "platform/Texts.h"

namespace platform {

Static::~Static() { UnsubclassWindow(); }

bool Static::SubclassWindow(StaticControl* control) {
    if (!control) return false;
    UnsubclassWindow();
    // A control bound to another Static is taken from it, so that object no longer points at a
    // control it does not paint.
    if (control->m_binding) control->m_binding->m_control = nullptr;
    m_control = control;
    control->SetBinding(this);
    return true;
}

void Static::UnsubclassWindow() {
    if (!m_control) return;
    StaticControl* control = m_control;
    m_control = nullptr;
    control->SetBinding(nullptr);
}

std::string Static::GetWindowText() const {
    return m_control ? ToUtf8(m_control->Text()) : std::string();
}

uint32_t Static::GetStyle() const {
    if (!m_control) return 0;
    // The disabled bit comes from the widget's current state, not from the stored style.
    return m_control->Style() | (m_control->isEnabled() ? 0 : WS_DISABLED);
}

QFont Static::GetFont() const { return m_control ? m_control->FittedFont() : QFont(); }

QRect Static::GetClientRect() const { return m_control ? m_control->rect() : QRect(); }

bool Static::IsWindowEnabled() const { return m_control && m_control->isEnabled(); }

void Static::OnPaint(QPainter& painter) {
    if (m_control) PaintOrdinaryLabel(painter, *m_control);
}

}  // namespace platform
