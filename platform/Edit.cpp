/*
 * Builds the one-line edit a template creates: the style's low two bits choose centred, right or
 * left alignment, and ES_READONLY makes it read-only.
 */
#include "platform/Edit.h"

#include "platform/DialogTemplate.h"

namespace platform {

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
}

}  // namespace platform
