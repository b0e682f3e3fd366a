#pragma once
// The label control a template creates. A Static object can be bound to it
// afterwards (DDX_Control) and then paints it, so a label class overrides
// OnPaint the way a subclassed control would.

#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>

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

// The ordinary label's drawing, for StaticControl and Static::OnPaint.
void PaintOrdinaryLabel(QPainter& painter, const StaticControl& control);

}  // namespace platform
