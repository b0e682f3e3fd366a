#include "platform/DialogTemplate.h"

namespace platform {

const ControlTemplate* DialogTemplate::Find(int controlId) const {
    for (const ControlTemplate& control : controls)
        if (control.id == controlId) return &control;
    return nullptr;
}

namespace {

// a * b / c rounded half away from zero, as the platform's MulDiv does.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

int DialogUnitsToPixelsX(int du, int baseUnitX) { return MulDiv(du, baseUnitX, 4); }
int DialogUnitsToPixelsY(int du, int baseUnitY) { return MulDiv(du, baseUnitY, 8); }

PixelRect ToPixels(const ControlTemplate& control, const DialogTemplate& dialog) {
    // Position and size are converted each on its own, as the dialog manager
    // does, so equal sizes in dialog units stay equal in pixels.
    return {DialogUnitsToPixelsX(control.x, dialog.baseUnitX),
            DialogUnitsToPixelsY(control.y, dialog.baseUnitY),
            DialogUnitsToPixelsX(control.cx, dialog.baseUnitX),
            DialogUnitsToPixelsY(control.cy, dialog.baseUnitY)};
}

}  // namespace platform
