#pragma once
// Pictures and the icon by resource id. Decoded afresh at every call: the
// windows load their picture at each paint and keep nothing.

#include "platform/Bitmap.h"

#include <QIcon>

class QPainter;

namespace res {

// The picture with id in the language in use (res/Languages.h), or a null
// bitmap when the program has none.
platform::Bitmap LoadBitmap(int id);

// The scale of the picture to paint on a screen of devicePixelRatio: 1 (the
// stored picture) up to a ratio of 1, above that the smallest larger scale
// that reaches the ratio, or the largest there is when none does.
int PictureScaleFor(double devicePixelRatio);

// The picture with id for a screen of devicePixelRatio: the stored one up to
// a ratio of 1, above that the one drawn at PictureScaleFor(ratio), or the
// stored one when that is missing or does not read.
platform::Bitmap LoadBitmap(int id, double devicePixelRatio);

// The icon with id (128), or a null icon when the program has none.
QIcon LoadIcon(int id);

// Loads picture id and copies it to (0, 0) of a client area of the given
// size: not centred, cut to the area, nothing filled first. On a screen
// whose pixel ratio is above 1 the picture drawn for that ratio is painted
// (LoadBitmap with the painter's ratio), at the same size. With no picture
// (id 0, or none stored) nothing is painted, so the window's own background
// stays.
void PaintPicture(QPainter& painter, int pictureId, int clientWidth, int clientHeight);

}  // namespace res
