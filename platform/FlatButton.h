#pragma once
// The button a template creates with BS_FLAT. Dialog hands it out by control
// id, as the QPushButton it is (Dialog::GetButton).

#include <QPushButton>

namespace platform {

// A push button drawn over the window's picture: no face of its own, white
// bold text, and a thin white outline while hovered, focused or pressed.
class FlatButton : public QPushButton {
public:
    FlatButton(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
