/*
 * Qt drop-down list offering index-based calls; entry texts are converted from UTF-8.
 */
#include "platform/ComboBox.h"

#include "platform/Texts.h"

namespace platform {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

int ComboBox::AddString(const std::string& text) {
    addItem(FromUtf8(text));
    // addItem appends, so the new entry's index is count() - 1.
    return count() - 1;
}

int ComboBox::SetCurSel(int index) {
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        return -1;
    }
    setCurrentIndex(index);
    return index;
}

int ComboBox::GetCurSel() const { return currentIndex(); }

}  // namespace platform
