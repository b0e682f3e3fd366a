#include "res/Pictures.h"

#include "res/art/Bitmaps.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace res {

platform::Bitmap LoadBitmap(int id) {
    if (const Blob blob = FindBitmap(id)) return platform::Bitmap::FromDib(blob.data, blob.size);
    return {};
}

int PictureScaleFor(double devicePixelRatio) {
    if (!(devicePixelRatio > 1.0)) return 1;
    int largest = 1;
    for (int scale : LARGER_SCALES) {
        if (scale >= devicePixelRatio) return scale;
        largest = std::max(largest, scale);
    }
    return largest;
}

platform::Bitmap LoadBitmap(int id, double devicePixelRatio) {
    const int scale = PictureScaleFor(devicePixelRatio);
    if (scale > 1)
        if (const Blob blob = FindLargerBitmap(id, scale)) {
            platform::Bitmap larger =
                platform::Bitmap::FromScaledImage(blob.data, blob.size, scale);
            if (!larger.IsNull()) return larger;
        }
    return LoadBitmap(id);
}

void PaintPicture(QPainter& painter, int pictureId, int clientWidth, int clientHeight) {
    if (pictureId == 0) return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    // Loaded at every paint and dropped afterwards: nothing is kept between paints.
    platform::DrawBitmap(painter, LoadBitmap(pictureId, ratio), clientWidth, clientHeight);
}

QIcon LoadIcon(int id) {
    if (const Blob blob = FindIcon(id)) return platform::IconFromIco(blob.data, blob.size);
    return {};
}

}  // namespace res
