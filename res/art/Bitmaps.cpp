/*
 * Links the picture files and the icon into the binary with KVART_BLOB and finds them by id
 * through two tables of id, data and size. The bitmaps are taken from byte 14 on, past the file
 * header, while the PNG and .ico files are taken whole. Lookups are linear and give an empty Blob
 * when nothing matches.
 */
#include "res/art/Bitmaps.h"

#include <cstdint>

#include "res/art/Incbin.h"

#define KVART_PICTURE(id) KVART_BLOB(kvart_picture_##id, "picture-" #id ".bmp", 14)

KVART_PICTURE(132);
KVART_PICTURE(133);
KVART_PICTURE(134);
KVART_PICTURE(135);
KVART_PICTURE(136);
KVART_PICTURE(137);
KVART_PICTURE(138);
KVART_PICTURE(139);
KVART_PICTURE(140);
KVART_PICTURE(141);
KVART_PICTURE(142);
KVART_BLOB(kvart_icon_128, "kvwizard.ico", 0);

// The same pictures at twice their pixels, as PNG files (all but 142, which
// no window shows).
#define KVART_PICTURE_2X(id) KVART_BLOB(kvart_picture_##id##_2x, "picture-" #id "@2x.png", 0)

KVART_PICTURE_2X(132);
KVART_PICTURE_2X(133);
KVART_PICTURE_2X(134);
KVART_PICTURE_2X(135);
KVART_PICTURE_2X(136);
KVART_PICTURE_2X(137);
KVART_PICTURE_2X(138);
KVART_PICTURE_2X(139);
KVART_PICTURE_2X(140);
KVART_PICTURE_2X(141);

namespace res {

namespace {

// The size is held by address: the table refers to the separately linked name_size object rather
// than copying its value.
struct Entry {
    int id;
    const unsigned char* data;
    const std::uint64_t* size;
};

#define KVART_ENTRY(id) \
    Entry { id, kvart_picture_##id, &kvart_picture_##id##_size }
const Entry PICTURES[] = {KVART_ENTRY(132), KVART_ENTRY(133), KVART_ENTRY(134), KVART_ENTRY(135),
                          KVART_ENTRY(136), KVART_ENTRY(137), KVART_ENTRY(138), KVART_ENTRY(139),
                          KVART_ENTRY(140), KVART_ENTRY(141), KVART_ENTRY(142)};
#undef KVART_ENTRY

#define KVART_ENTRY_2X(id) \
    Entry { id, kvart_picture_##id##_2x, &kvart_picture_##id##_2x_size }
// Picture 142 is not in this table, so FindLargerBitmap(142, 2) is empty and LoadBitmap falls back
// to the stored picture.
const Entry PICTURES_2X[] = {KVART_ENTRY_2X(132), KVART_ENTRY_2X(133), KVART_ENTRY_2X(134),
                             KVART_ENTRY_2X(135), KVART_ENTRY_2X(136), KVART_ENTRY_2X(137),
                             KVART_ENTRY_2X(138), KVART_ENTRY_2X(139), KVART_ENTRY_2X(140),
                             KVART_ENTRY_2X(141)};
#undef KVART_ENTRY_2X

}  // namespace

Blob FindBitmap(int id) {
    for (const Entry& e : PICTURES)
        if (e.id == id) return Blob{e.data, static_cast<std::size_t>(*e.size)};
    return {};
}

Blob FindLargerBitmap(int id, int scale) {
    // Only scale 2 is drawn: any other, such as 3, gives an empty Blob before the search.
    if (scale != 2) return {};
    for (const Entry& e : PICTURES_2X)
        if (e.id == id) return Blob{e.data, static_cast<std::size_t>(*e.size)};
    return {};
}

Blob FindIcon(int id) {
    if (id != 128) return {};
    return Blob{kvart_icon_128, static_cast<std::size_t>(kvart_icon_128_size)};
}

}  // namespace res
