#include "res/Pictures.h"

#include "res/Languages.h"
#include "res/art/Bitmaps.h"
#include "res/art/PicturePack.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace res {

namespace {

// A part of a pack as an image whose opaque pixels are the picture's.
QImage PartImage(const PackPart& part) {
    if (!part || part.size > static_cast<std::size_t>(INT32_MAX)) return {};
    QImage image = QImage::fromData(part.data, static_cast<int>(part.size), "PNG");
    if (image.isNull()) return {};
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        JoinColours(reinterpret_cast<std::uint32_t*>(image.scanLine(y)),
                    static_cast<std::size_t>(image.width()));
    return image;
}

// The English picture made the language in use's: its pack's differences
// laid over it. English itself has no pack, and a picture the pack leaves
// out is the same in both.
platform::Bitmap InLanguageInUse(const platform::Bitmap& english, int id) {
    const Blob pack = PicturesInUse();
    if (!pack || english.IsNull()) return english;
    const PackPart part = FindInPack(pack.data, pack.size, id, english.Scale());
    if (!part) return english;
    platform::Bitmap bitmap = english;
    // A base is one step deep: the drawing program never bases a part on
    // one that has a base itself.
    if (part.base != 0)
        if (const PackPart base = FindInPack(pack.data, pack.size, part.base, english.Scale()))
            bitmap = bitmap.Patched(PartImage(base));
    return bitmap.Patched(PartImage(part));
}

platform::Bitmap StoredBitmap(int id) {
    if (const Blob blob = FindBitmap(id)) return platform::Bitmap::FromDib(blob.data, blob.size);
    return {};
}

}  // namespace

platform::Bitmap LoadBitmap(int id) { return InLanguageInUse(StoredBitmap(id), id); }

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
            if (!larger.IsNull()) return InLanguageInUse(larger, id);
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
