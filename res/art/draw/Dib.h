#pragma once
// Writers for the stored picture formats: device-independent bitmaps the way
// a Windows bitmap resource holds them, .bmp files, and .ico files.

#include <QImage>

#include <cstdint>
#include <vector>

namespace art {

using Bytes = std::vector<std::uint8_t>;

// A 40-byte BITMAPINFOHEADER and the pixel rows, bottom-up, each padded to 4
// bytes, uncompressed, no colour table. bitCount is 24 or 16 (5-5-5, which is
// what an uncompressed 16-bit DIB means); 16 bits are dithered so the dark
// gradients do not band.
Bytes EncodeDib(const QImage& image, int bitCount);

// dib behind a 14-byte BITMAPFILEHEADER: a .bmp file.
Bytes BmpFile(const Bytes& dib);

// One image of an icon and the depth to store it at (24 or 32 bits).
struct IconImage {
    QImage image;
    int bitCount;
};

// An .ico file: the directory, then for each image a BITMAPINFOHEADER of
// twice its height, its colour rows and its 1-bit transparency mask.
Bytes EncodeIco(const std::vector<IconImage>& images);

}  // namespace art
