#pragma once
// The pictures, the application icon and the languages as the program
// carries them: bytes made at build time and linked in read-only, found by
// resource id or language code.

#include <cstddef>
#include <vector>

namespace res {

struct Blob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// The picture id as a device-independent bitmap: a 40-byte BITMAPINFOHEADER
// followed by the pixel rows, with no file header. Empty for an unknown id.
Blob FindBitmap(int id);

// The scales at which the shown pictures are also drawn, for screens that
// show each picture pixel as more than one of theirs.
inline constexpr int LARGER_SCALES[] = {2};

// Picture id drawn at scale times its pixels (one of LARGER_SCALES), as a
// PNG file. Empty for an unknown id or scale, and for picture 142, which no
// window shows.
Blob FindLargerBitmap(int id, int scale);

// The .ico file of icon id (128). Empty for an unknown id.
Blob FindIcon(int id);

// A language the program carries besides English: its code ("de"), its
// translation (a .qm file, from translations/) and its pictures (a pack,
// PicturePack.h), both made at build time.
struct LanguageBlobs {
    const char* code;
    Blob translation;
    Blob pictures;
};

// Every language carried, in code order.
const std::vector<LanguageBlobs>& CarriedLanguages();

}  // namespace res
