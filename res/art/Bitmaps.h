#pragma once
// The pictures and the application icon as the program carries them: bytes
// drawn at build time and linked in read-only, found by resource id.

#include <cstddef>

namespace res {

struct Blob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// The picture id as a device-independent bitmap: a 40-byte BITMAPINFOHEADER
// followed by the pixel rows, with no file header. Empty for an unknown id.
Blob FindBitmap(int id);

// The .ico file of icon id (128). Empty for an unknown id.
Blob FindIcon(int id);

}  // namespace res
