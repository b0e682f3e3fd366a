#pragma once
// The program's icon: a blue tile with the monitoring trace of the welcome
// page's emblem. It is drawn for each size it is shown at, never scaled from
// one bitmap: the small sizes keep a few strokes on whole pixels, the large
// ones carry the emblem's hexagon, glow and rings.

#include "res/art/draw/Dib.h"

#include <QImage>

#include <vector>

namespace art {

// The sizes the desktop menu and the packages get (hicolor NxN/apps).
inline constexpr int DESKTOP_ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};

// The icon at size x size pixels, ARGB with a transparent outside.
QImage DrawIcon(int size);

// Icon 128 as the program carries it: 16 and 32 pixels at 24 bits, 48 at 32.
std::vector<IconImage> DrawIconImages();

}  // namespace art
