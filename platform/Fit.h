#pragma once
// Whether the texts of a window's controls show whole, and the room each
// needs. A text that is cut, elided or drawn smaller than the English text
// of the same control is a fault: a label keeps the size English gets
// (StaticControl::FittedFont), and the windows' layouts use NeededWidth to
// make room where a translation is longer.

#include <string>
#include <vector>

#include <QString>

class QPushButton;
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

// A text that does not show whole: which control, the text, and the width
// it needs against the width it has.
struct Unfitting {
    int id;        // the control's template id
    QString text;  // as shown: a label's, a button's, a list entry or heading
    int need;
    int room;
};

// Every text of dialog's visible controls that does not show whole: a
// label's, a button's, each drop-down entry that would be cut when chosen,
// each list heading. Empty when every text fits.
std::vector<Unfitting> TextsThatDoNotFit(const Dialog& dialog);

}  // namespace platform
