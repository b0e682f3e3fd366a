#pragma once
// Whether the texts of a window's controls show whole, and the room each
// needs. A text that is cut, elided or drawn smaller than the English text
// of the same control is a fault: a label keeps the size English gets
// (StaticControl::FittedFont), and the windows' layouts use NeededWidth to
// make room where a translation is longer.

#include <string>
#include <vector>

class QPushButton;
class QString;
class QWidget;

namespace platform {

class Dialog;

// The width control needs to show its text whole: a label its text on the
// lines it breaks into by itself, a button its caption on its face, a
// drop-down list its widest entry beside its arrow. 0 for other controls.
int NeededWidth(const QWidget* control);
// The width a button needs to show caption, which it may show later (a
// button whose caption changes with the page).
int NeededWidth(const QPushButton* button, const QString& caption);

// One line for each visible control of dialog whose text does not show
// whole ("control 1011 \"Anschluss 1\": needs 70 px, has 57"), a list's
// headings included. Empty when every text fits.
std::vector<std::string> TextsThatDoNotFit(const Dialog& dialog);

}  // namespace platform
