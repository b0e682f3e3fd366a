#include "platform/Edit.h"

#include "platform/DialogTemplate.h"

#include <QMouseEvent>
#include <QValidator>

namespace platform {

namespace {

// The system's texts are 8 bits a character: what cannot be one byte, or
// is not allowed, is never let into the field.
class ByteValidator : public QValidator {
public:
    ByteValidator(bool (*allowed)(uint8_t), QObject* parent)
        : QValidator(parent), m_allowed(allowed) {}

    State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (c.unicode() > 0xFF || (m_allowed && !m_allowed(static_cast<uint8_t>(c.unicode()))))
                return Invalid;
        return Acceptable;
    }

private:
    bool (*m_allowed)(uint8_t);
};

}  // namespace

Edit::Edit(uint32_t style, QWidget* parent) : QLineEdit(parent) {
    switch (style & 0x3) {
        case ES_CENTER:
            setAlignment(Qt::AlignCenter);
            break;
        case ES_RIGHT:
            setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        default:
            setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            break;
    }
    setReadOnly(style & ES_READONLY);
    if (isReadOnly()) {
        // The look of a field that shows rather than takes: the window's
        // colour behind the palette's own text colour, which keeps full
        // contrast (a disabled edit greys its text out instead).
        QPalette look = palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            look.setColor(group, QPalette::Base, look.color(group, QPalette::Window));
        setPalette(look);
    }
}

void Edit::LimitText(int maxChars) { setMaxLength(maxChars); }

void Edit::AcceptOnly(bool (*allowed)(uint8_t code)) {
    setValidator(new ByteValidator(allowed, this));
}

void Edit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // isModified() is false until the user edits, and again after the
    // program sets the text.
    if (event->button() == Qt::LeftButton && !isReadOnly() && !isModified() && !text().isEmpty() &&
        text().trimmed().isEmpty())
        selectAll();
}

}  // namespace platform
