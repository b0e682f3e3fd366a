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

    // A picture drawn at scale pixels for each of its own (a PNG file, or
    // any format Qt reads): its size is its pixels divided by scale, and it
    // is drawn with scale pixels of the screen's for each of its own.
    // Null when the bytes do not read or do not divide by scale.
    static Bitmap FromScaledImage(const unsigned char* data, std::size_t size, int scale);

    // This bitmap with the opaque pixels of patch (an image of its pixels)
    // laid over it, the others leaving it as it is: a picture told as its
    // differences from another. This bitmap unchanged when the patch has
    // another size.
    Bitmap Patched(const QImage& patch) const;

    bool IsNull() const { return m_image.isNull(); }
    // The size it is drawn at, in the window's coordinates.
    int Width() const { return m_image.width() / m_scale; }
    int Height() const { return m_image.height() / m_scale; }
    int Scale() const { return m_scale; }
    const QImage& Image() const { return m_image; }

private:
    explicit Bitmap(QImage image, int scale = 1) : m_image(std::move(image)), m_scale(scale) {}
    QImage m_image;
    int m_scale = 1;
};

// Copies bitmap to the painter's (0, 0), neither moved nor centred, cut to
// clientWidth x clientHeight. Nothing is filled where the bitmap is missing
// or smaller than the area. A bitmap of scale 1 is copied pixel for pixel;
// a larger one takes scale screen pixels for each of its own on a screen
// of that ratio, and is scaled smoothly to any other ratio.
void DrawBitmap(QPainter& painter, const Bitmap& bitmap, int clientWidth, int clientHeight);

// Every image of an .ico file (DIB or PNG entries). Null icon on bad input.
QIcon IconFromIco(const unsigned char* data, std::size_t size);

}  // namespace platform
