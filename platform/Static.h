#pragma once
// Label controls. A label window (StaticControl) is created from the template;
// a Static object can be bound to it afterwards (DDX_Control) and then paints
// it, so a label class overrides OnPaint the way a subclassed control would.

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>

class QPainter;

namespace platform {

class Static;

// The label window itself. Unbound, it draws as an ordinary label: its own
// background and the palette's text colour.
class StaticControl : public QWidget {
public:
    StaticControl(const QString& text, uint32_t style, QWidget* parent);
    ~StaticControl() override;

    QString Text() const { return m_text; }
    void SetText(const QString& text);
    uint32_t Style() const { return m_style; }

    // The window's font, made smaller by whole pixels (to no less than 8)
    // while a word of the text is wider than the label: the host's face is
    // wider than the one the layout was made for, and a cut-off word would
    // be worse than a smaller one. Labels that elide are left as they are.
    QFont FittedFont() const;

    // Not owned; the bound object unbinds itself when it dies first.
    Static* Binding() const { return m_binding; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class Static;
    void SetBinding(Static* binding);

    QString m_text;
    uint32_t m_style;
    Static* m_binding = nullptr;
};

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

    // What the label's painting reads. Empty or zero when unbound.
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

// The ordinary label's drawing, for StaticControl and Static::OnPaint.
void PaintOrdinaryLabel(QPainter& painter, const StaticControl& control);

}  // namespace platform
