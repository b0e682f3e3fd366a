#pragma once
// The drop-down list a template creates. It is the Qt widget itself; Dialog
// hands it out by control id (Dialog::GetComboBox).

#include <QComboBox>

#include <string>

namespace platform {

// Drop-down list: a choice from the list only.
class ComboBox : public QComboBox {
public:
    explicit ComboBox(QWidget* parent);

    // An entry for people (UTF-8, Texts.h); returns the new entry's index.
    int AddString(const std::string& text);
    int SetCurSel(
        int index);  // -1 or an index outside the list: nothing chosen; returns the index or -1
    int GetCurSel() const;
    int GetCount() const { return count(); }
};

}  // namespace platform
