#include "res/Pictures.h"

#ifdef KV_HAVE_ART
#include "res/art/Bitmaps.h"
#endif

namespace res {

platform::Bitmap LoadBitmap(int id)
{
#ifdef KV_HAVE_ART
    if (const Blob blob = FindBitmap(id))
        return platform::Bitmap::FromDib(blob.data, blob.size);
#else
    (void)id;
#endif
    return {};
}

void PaintPicture(QPainter& painter, int pictureId, int clientWidth, int clientHeight)
{
    if (pictureId == 0)
        return;
    // Loaded at every paint and dropped afterwards: nothing is kept between paints.
    platform::DrawBitmap(painter, LoadBitmap(pictureId), clientWidth, clientHeight);
}

QIcon LoadIcon(int id)
{
#ifdef KV_HAVE_ART
    if (const Blob blob = FindIcon(id))
        return platform::IconFromIco(blob.data, blob.size);
#else
    (void)id;
#endif
    return {};
}

}  // namespace res
