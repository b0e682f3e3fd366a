#include "res/art/Bitmaps.h"

namespace res {

// Placeholder until the drawing program is in: no picture, no icon.
Blob FindBitmap(int) { return {}; }
Blob FindIcon(int) { return {}; }

}  // namespace res
