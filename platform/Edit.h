#pragma once
// The edit a template creates. It is the Qt widget itself; Dialog hands it
// out by control id (Dialog::GetEdit).

#include <QLineEdit>

#include <cstdint>

namespace platform {

// One line of text, aligned and read-only as the template's ES_ styles say.
// A read-only edit looks read-only (the window's colour behind dark text)
// and can still be focused, selected and copied from.
//
// A click into an edit that holds only blanks the program put there (the
// user has typed nothing since) selects them, so what is typed replaces
// them instead of landing in front of an invisible blank.
class Edit : public QLineEdit {
public:
    Edit(uint32_t style, QWidget* parent);

    // At most maxChars characters can be typed or pasted in.
    void LimitText(int maxChars);
    // Only characters whose 8-bit code allowed() accepts can be typed or
    // pasted in; a key or a paste with any other is refused. Characters
    // outside Latin-1 never are. nullptr: every Latin-1 character.
    void AcceptOnly(bool (*allowed)(uint8_t code));

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace platform
