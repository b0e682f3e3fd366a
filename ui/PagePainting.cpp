#include "ui/PagePainting.h"

#include "res/Pictures.h"

#include <QPainter>

#include <iterator>

namespace ui {

int PagePictureId(int page)
{
    // Pages 6 and 8 share the configuration picture.
    static const int PICTURES[] = {132, 133, 134, 135, 136, 137, 138, 139, 138};
    if (page < 0 || page >= static_cast<int>(std::size(PICTURES)))
        return 0;
    return PICTURES[page];
}

int SearchPictureId(int searchState)
{
    switch (searchState) {
    case 0: return 140;
    case 1: return 141;
    default: return 0;
    }
}

void PaintPicture(QPainter& painter, int pictureId, int clientWidth, int clientHeight)
{
    if (pictureId == 0)
        return;
    // Loaded at every paint and dropped afterwards: nothing is kept between paints.
    const platform::Bitmap picture = res::LoadBitmap(pictureId);
    platform::DrawBitmap(painter, picture, clientWidth, clientHeight);
}

}  // namespace ui
