#pragma once
// The program's pictures, drawn from nothing but code and the DejaVu fonts.

#include "res/art/draw/Dib.h"

#include <QImage>

#include <vector>

namespace art {

struct Picture {
    int id;
    int bitCount;  // depth of the stored DIB
    QImage image;
};

// Pictures 132 to 142 in id order. Throws LayoutError when a text does not
// fit or something lands where the windows put their controls.
std::vector<Picture> DrawPictures();

}  // namespace art
