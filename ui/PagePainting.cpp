#include "ui/PagePainting.h"

#include <iterator>

namespace ui {

int PagePictureId(int page) {
    // Pages 6 and 8 share the configuration picture.
    static const int PICTURES[] = {132, 133, 134, 135, 136, 137, 138, 139, 138};
    if (page < 0 || page >= static_cast<int>(std::size(PICTURES))) return 0;
    return PICTURES[page];
}

}  // namespace ui
