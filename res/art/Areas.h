#pragma once
// Where the windows put their controls on the pictures, in the pictures'
// own pixels. The drawing program keeps these areas free of drawings and
// texts (and dark under white words); the windows keep their controls
// inside them, however long a translation makes a label or a button.
// Plain C++: both the drawing program and the program read it.

namespace res {

struct Area {
    int x, y, width, height;
    constexpr int Right() const { return x + width; }  // exclusive
    constexpr int Bottom() const { return y + height; }
};

// The wizard's button row (NEXT, BACK, EXIT, WIFI), on every wizard picture.
inline constexpr Area WIZARD_BUTTONS{300, 358, 300, 42};
// The device list on picture 137.
inline constexpr Area DEVICE_LIST{130, 90, 445, 230};
// The settings form (page 6) and the wireless form (page 8) on picture 138.
inline constexpr Area SETTINGS_FORM{98, 84, 492, 196};
// The search popup's buttons (EXIT, Try again) on pictures 140 and 141.
inline constexpr Area POPUP_BUTTONS{8, 146, 298, 28};

}  // namespace res
