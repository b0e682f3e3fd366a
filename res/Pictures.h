#pragma once
// Pictures and the icon by resource id. Decoded afresh at every call: the
// windows load their picture at each paint and keep nothing.

#include "platform/Bitmap.h"

#include <QIcon>

namespace res {

// The picture with id, or a null bitmap when the program has none.
platform::Bitmap LoadBitmap(int id);

// The icon with id (128), or a null icon when the program has none.
QIcon LoadIcon(int id);

}  // namespace res
