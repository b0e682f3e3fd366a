#pragma once
// A label object, bound (DDX_Control) to the label control a template
// created, paints that control: a label class derives from Static and
// overrides OnPaint the way a subclassed control would.

#include <QFont>
#include <QRect>

#include <cstdint>
#include <string>

class QPainter;

namespace platform {

class StaticControl;

// A label object: the base class of label classes. Bound to at most one
// StaticControl; OnPaint is called for every paint of that control.
class Static {
public:
    Static() = default;
    virtual ~Static();
    Static(const Static&) = delete;
    Static& operator=(const Static&) = delete;

    // Binds this object to control (unbinding any earlier one). false when
    // control is null.
    bool SubclassWindow(StaticControl* control);
    void UnsubclassWindow();
    StaticControl* GetControl() const { return m_control; }
    bool IsBound() const { return m_control != nullptr; }

    // What the label's painting reads (the text as UTF-8, Texts.h). Empty or
    // zero when unbound.
    std::string GetWindowText() const;
    uint32_t GetStyle() const;
    QFont GetFont() const;
    QRect GetClientRect() const;
    bool IsWindowEnabled() const;

    // Paints the bound control; painter is already open on it. The default
    // draws an ordinary label.
    virtual void OnPaint(QPainter& painter);

private:
    friend class StaticControl;
    StaticControl* m_control = nullptr;
};

}  // namespace platform
