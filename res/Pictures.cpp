#include "res/Pictures.h"

#include "res/art/Bitmaps.h"

namespace res {

platform::Bitmap LoadBitmap(int id) {
    if (const Blob blob = FindBitmap(id)) return platform::Bitmap::FromDib(blob.data, blob.size);
    return {};
}

void PaintPicture(QPainter& painter, int pictureId, int clientWidth, int clientHeight) {
    if (pictureId == 0) return;
    // Loaded at every paint and dropped afterwards: nothing is kept between paints.
    platform::DrawBitmap(painter, LoadBitmap(pictureId), clientWidth, clientHeight);
}

QIcon LoadIcon(int id) {
    if (const Blob blob = FindIcon(id)) return platform::IconFromIco(blob.data, blob.size);
    return {};
}

}  // namespace res
