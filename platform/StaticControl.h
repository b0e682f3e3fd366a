#pragma once
// The label control a template creates. A Static object can be bound to it
// afterwards (DDX_Control) and then paints it, so a label class overrides
// OnPaint the way a subclassed control would.

#include <QFont>
#include <QList>
#include <QPointer>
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
    // text is what the label shows; sourceText the template's English text,
    // whose size the label keeps in every language (FittedFont).
    StaticControl(const QString& text, const QString& sourceText, uint32_t style, QWidget* parent);
    ~StaticControl() override;

    QString Text() const { return m_text; }
    void SetText(const QString& text);
    uint32_t Style() const { return m_style; }
    // The text as read: without the ampersands that mark a mnemonic (unless
    // the label has SS_NOPREFIX), "&&" as one ampersand.
    QString PlainText() const;

    // The fields this label names, for screen readers (a labelled-by
    // relation). Not owned; a field that goes is dropped.
    void AddLabelled(QWidget* field);
    QList<QWidget*> Labelled() const;
    // The labels among field's siblings that name it, in the order given.
    static QList<StaticControl*> LabelsOf(const QWidget* field);

    // The window's font, made smaller by whole pixels (to no less than 8)
    // while a word of the template's English text is wider than the label:
    // the host's face is wider than the one the layout was made for, and a
    // cut-off word would be worse than a smaller one. Labels that elide are
    // left as they are. A translation is drawn at the size English gets,
    // never smaller: where it needs more room, the window's layout has to
    // give it (TextFits, TextSize).
    QFont FittedFont() const;
    // The width English is fitted to: the template's, set once the label
    // has it; a label that grows for a longer translation keeps its size.
    void SetSourceWidth(int width) { m_sourceWidth = width; }

    // The text drawn with FittedFont on the lines it breaks into by itself,
    // unwrapped: the room it needs to show whole.
    QSize TextSize() const;
    // Whether the text shows whole in the label: at FittedFont, no word
    // wider than the label (the whole line for a one-line label), no line
    // below its bottom, nothing elided.
    bool TextFits() const;

    // Not owned; the bound object unbinds itself when it dies first.
    Static* Binding() const { return m_binding; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class Static;
    void SetBinding(Static* binding);

    QString m_text;
    QString m_sourceText;
    int m_sourceWidth = 0;  // 0: the label's own width
    uint32_t m_style;
    QList<QPointer<QWidget>> m_labelled;
    Static* m_binding = nullptr;
};

// The ordinary label's drawing, for StaticControl and Static::OnPaint.
void PaintOrdinaryLabel(QPainter& painter, const StaticControl& control);

}  // namespace platform
