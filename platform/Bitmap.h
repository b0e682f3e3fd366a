#pragma once
// Pictures and icons from their stored bytes: device-independent bitmaps (a
// BITMAPINFOHEADER and the pixel rows, no file header) and .ico files.

#include <QIcon>
#include <QImage>

#include <cstddef>

class QPainter;

namespace platform {

class Bitmap {
public:
    Bitmap() = default;

    // Decodes an uncompressed DIB: 16 bits (5-5-5, or bit fields), 24 or 32
    // bits per pixel, bottom-up or top-down rows padded to 4 bytes. Anything
    // malformed or truncated gives a null bitmap rather than a read past the
    // end of the bytes.
    static Bitmap FromDib(const unsigned char* data, std::size_t size);

    bool IsNull() const { return m_image.isNull(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage& Image() const { return m_image; }

private:
    explicit Bitmap(QImage image) : m_image(std::move(image)) {}
    QImage m_image;
};

// Copies bitmap to the painter's (0, 0), neither scaled nor centred, cut to
// clientWidth x clientHeight. Nothing is filled where the bitmap is missing
// or smaller than the area.
void DrawBitmap(QPainter& painter, const Bitmap& bitmap, int clientWidth, int clientHeight);

// Every image of an .ico file (DIB or PNG entries). Null icon on bad input.
QIcon IconFromIco(const unsigned char* data, std::size_t size);

}  // namespace platform
