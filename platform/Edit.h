#pragma once
// The edit a template creates. It is the Qt widget itself; Dialog hands it
// out by control id (Dialog::GetEdit).

#include <QLineEdit>

#include <cstdint>

namespace platform {

// One line of text, aligned and read-only as the template's ES_ styles say.
class Edit : public QLineEdit {
public:
    Edit(uint32_t style, QWidget* parent);
};

}  // namespace platform
