#pragma once
// Pictures and the icon by resource id. Decoded afresh at every call: the
// windows load their picture at each paint and keep nothing.

#include "platform/Bitmap.h"

#include <QIcon>

class QPainter;

namespace res {

// The picture with id, or a null bitmap when the program has none.
platform::Bitmap LoadBitmap(int id);

// The icon with id (128), or a null icon when the program has none.
QIcon LoadIcon(int id);

// Loads picture id and copies it to (0, 0) of a client area of the given
// size: neither scaled nor centred, cut to the area, nothing filled first.
// With no picture (id 0, or none stored) nothing is painted, so the
// window's own background stays.
void PaintPicture(QPainter& painter, int pictureId, int clientWidth, int clientHeight);

}  // namespace res
