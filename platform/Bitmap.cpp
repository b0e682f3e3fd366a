/*
 * Turns stored picture bytes into QImages and paints them. ReadDibHeader checks a bitmap header
 * against the byte count and works out the row stride, where the pixels start and one Channel per
 * colour. DecodePixels then uses that layout to build 32-bit Qt pixels. DecodeIconEntry does the
 * same for one icon image and adds its transparency mask; IconFromIco runs every directory entry
 * of an .ico through it. FromScaledImage and Patched build high-density and overlaid bitmaps, and
 * DrawBitmap copies any of them onto a painter.
 */
#include "platform/Bitmap.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace platform {

namespace {

// Larger pictures than this are taken for damaged headers, not for art.
constexpr int32_t MAX_SIDE = 16384;
// The compression codes in the header; these are the only two accepted.
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;

// Little-endian reads done a byte at a time, so they work on any host byte order and need no
// alignment.
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// One colour channel of a packed pixel, scaled to 0..255.
struct Channel {
    // shift is the position of the mask's lowest set bit and bits the length of the run of set
    // bits from there; for 0x03E0 that is shift 5, bits 5.
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    static Channel FromMask(uint32_t mask) {
        Channel c{mask, 0, 0};
        // A zero mask leaves bits at 0, so Get gives 0 for a channel the format does not have.
        if (mask == 0) return c;
        while (!((mask >> c.shift) & 1u)) ++c.shift;
        while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1u)) ++c.bits;
        return c;
    }
    int Get(uint32_t pixel) const {
        if (bits == 0) return 0;
        const uint32_t v = (pixel & mask) >> shift;
        const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        // Rounds to the nearest 0..255 value: a 5-bit 16 gives (16*255+15)/31 = 132, and 31 gives
        // 255. The product is taken in 64 bits so that a full 32-bit value times 255 cannot
        // overflow.
        return static_cast<int>((static_cast<uint64_t>(v) * 255 + max / 2) / max);
    }
};

struct DibLayout {
    int32_t width = 0;
    int32_t height = 0;  // rows stored (the absolute value of the header's)
    bool topDown = false;
    int bitCount = 0;
    Channel r, g, b, a;
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;
};

// Reads and checks the header; height is halved for icon entries, whose
// header counts the colour rows and the mask rows together.
std::optional<DibLayout> ReadDibHeader(const unsigned char* data, std::size_t size,
                                       bool iconEntry) {
    // 40 bytes is the smallest header, and every field read below lies inside it.
    if (!data || size < 40) return std::nullopt;
    const uint32_t headerSize = Le32(data);
    if (headerSize < 40 || headerSize > size) return std::nullopt;
    DibLayout dib;
    dib.width = static_cast<int32_t>(Le32(data + 4));
    int32_t height = static_cast<int32_t>(Le32(data + 8));
    const uint16_t planes = Le16(data + 12);
    dib.bitCount = Le16(data + 14);
    const uint32_t compression = Le32(data + 16);
    const uint32_t colorsUsed = Le32(data + 32);
    // INT32_MIN is refused because negating it overflows.
    if (planes != 1 || dib.width <= 0 || dib.width > MAX_SIDE || height == 0 || height == INT32_MIN)
        return std::nullopt;
    dib.topDown = height < 0;
    height = height < 0 ? -height : height;
    // A 32x32 icon stores a height of 64 and gets 32 here; a stored height of 1 halves to 0 and is
    // refused below.
    if (iconEntry) height /= 2;
    if (height <= 0 || height > MAX_SIDE) return std::nullopt;
    dib.height = height;

    std::size_t offset = headerSize;
    // 24-bit pixels need no channels, since DecodePixels reads their bytes directly.
    switch (dib.bitCount) {
        case 16:
            dib.r = Channel::FromMask(0x7C00);
            dib.g = Channel::FromMask(0x03E0);
            dib.b = Channel::FromMask(0x001F);
            break;
        case 24:
            break;
        case 32:
            dib.r = Channel::FromMask(0x00FF0000);
            dib.g = Channel::FromMask(0x0000FF00);
            dib.b = Channel::FromMask(0x000000FF);
            // Plain 32-bit DIBs leave the fourth byte unused; icons carry alpha in it.
            if (iconEntry) dib.a = Channel::FromMask(0xFF000000);
            break;
        default:
            return std::nullopt;
    }
    // The masks read here replace the defaults set above.
    if (compression == BI_BITFIELDS && (dib.bitCount == 16 || dib.bitCount == 32)) {
        // The three masks follow a 40-byte header, or sit inside a header of
        // at least 52 bytes; a header in between would have them run past it.
        if (size < 52 || (headerSize > 40 && headerSize < 52)) return std::nullopt;
        // After a 40-byte header the masks fill bytes 40 to 51, so the colour table or pixels
        // start at 52; larger headers already hold them.
        if (headerSize == 40) offset = 52;
        dib.r = Channel::FromMask(Le32(data + 40));
        dib.g = Channel::FromMask(Le32(data + 44));
        dib.b = Channel::FromMask(Le32(data + 48));
        if (headerSize >= 56) dib.a = Channel::FromMask(Le32(data + 52));
    } else if (compression != BI_RGB) {
        return std::nullopt;
    }
    // A colour table is allowed (and skipped) for true-colour pictures.
    if (colorsUsed > 256) return std::nullopt;
    // Each colour table entry takes 4 bytes and is only skipped.
    offset += static_cast<std::size_t>(colorsUsed) * 4;

    // Rows are padded to 32 bits: a width of 3 at 24 bits gives (72+31)/32*4 = 12 bytes.
    dib.stride = (static_cast<std::size_t>(dib.width) * dib.bitCount + 31) / 32 * 4;
    dib.pixelOffset = offset;
    const std::size_t pixelBytes = dib.stride * static_cast<std::size_t>(dib.height);
    // Compared by subtraction so that offset plus pixelBytes cannot wrap; with both sides capped
    // at MAX_SIDE, stride times height stays at most 2^30.
    if (offset > size || size - offset < pixelBytes) return std::nullopt;
    return dib;
}

QImage DecodePixels(const unsigned char* data, const DibLayout& dib) {
    const bool alpha = dib.a.bits > 0;
    QImage image(dib.width, dib.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A null image, for example when allocation failed, is passed on as is.
    if (image.isNull()) return image;
    for (int32_t row = 0; row < dib.height; ++row) {
        const int32_t y = dib.topDown ? row : dib.height - 1 - row;
        const unsigned char* src =
            data + dib.pixelOffset + dib.stride * static_cast<std::size_t>(row);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < dib.width; ++x) {
            if (dib.bitCount == 24) {
                const unsigned char* p = src + 3 * x;
                // 24-bit pixels are stored as blue, green, red.
                dst[x] = qRgb(p[2], p[1], p[0]);
                continue;
            }
            const uint32_t pixel = dib.bitCount == 16 ? Le16(src + 2 * x) : Le32(src + 4 * x);
            dst[x] = qRgba(dib.r.Get(pixel), dib.g.Get(pixel), dib.b.Get(pixel),
                           alpha ? dib.a.Get(pixel) : 255);
        }
    }
    return image;
}

// An icon entry: a DIB with doubled height whose colour rows are followed by
// a 1-bit mask (set = transparent), or a PNG.
QImage DecodeIconEntry(const unsigned char* data, std::size_t size) {
    static const unsigned char PNG_MAGIC[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG entries are handed to Qt whole.
    if (size >= 8 && std::equal(PNG_MAGIC, PNG_MAGIC + 8, data))
        return QImage::fromData(data, static_cast<int>(size), "PNG");

    const std::optional<DibLayout> dib = ReadDibHeader(data, size, true);
    if (!dib) return {};
    QImage image = DecodePixels(data, *dib);
    // An alpha channel takes precedence, so the mask is applied only when there is none.
    if (image.isNull() || dib->a.bits > 0) return image;

    // Mask rows hold one bit per pixel padded to 4 bytes (a width of 20 gives 4 bytes), and they
    // follow the colour rows.
    const std::size_t maskStride = (static_cast<std::size_t>(dib->width) + 31) / 32 * 4;
    const std::size_t maskOffset =
        dib->pixelOffset + dib->stride * static_cast<std::size_t>(dib->height);
    if (maskOffset > size || size - maskOffset < maskStride * static_cast<std::size_t>(dib->height))
        return image;  // no mask stored: the picture is opaque
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int32_t row = 0; row < dib->height; ++row) {
        const int32_t y = dib->topDown ? row : dib->height - 1 - row;
        const unsigned char* mask = data + maskOffset + maskStride * static_cast<std::size_t>(row);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Bits are read from the high end: x = 9 is byte 1, bit 0x40. A set bit makes the pixel
        // fully transparent.
        for (int32_t x = 0; x < dib->width; ++x)
            if (mask[x / 8] & (0x80 >> (x % 8))) dst[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

}  // namespace

Bitmap Bitmap::FromDib(const unsigned char* data, std::size_t size) {
    const std::optional<DibLayout> dib = ReadDibHeader(data, size, false);
    if (!dib) return {};
    return Bitmap(DecodePixels(data, *dib));
}

Bitmap Bitmap::FromScaledImage(const unsigned char* data, std::size_t size, int scale) {
    // QImage::fromData takes an int length, so larger inputs are refused.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX) || scale < 1) return {};
    QImage image = QImage::fromData(data, static_cast<int>(size));
    // A 64x64 image at scale 2 draws as 32x32, while one 65 pixels wide is refused.
    if (image.isNull() || image.width() % scale != 0 || image.height() % scale != 0 ||
        image.width() / scale > MAX_SIDE || image.height() / scale > MAX_SIDE)
        return {};
    // Setting the device pixel ratio lets Qt place the image at its divided size.
    image.setDevicePixelRatio(scale);
    return Bitmap(std::move(image), scale);
}

Bitmap Bitmap::Patched(const QImage& patch) const {
    if (IsNull() || patch.isNull() || patch.size() != m_image.size()) return *this;
    // The patch is converted so that its alpha can be read as QRgb. Only fully opaque patch pixels
    // (alpha 255) are copied; partly transparent ones leave the base pixel as it was.
    const QImage over = patch.convertToFormat(QImage::Format_ARGB32);
    QImage image = m_image.convertToFormat(m_image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                     : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(over.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(from[x]) == 255) to[x] = from[x];
    }
    // The ratio and scale are carried over, so Width and Height stay the same.
    image.setDevicePixelRatio(m_image.devicePixelRatio());
    return Bitmap(std::move(image), m_scale);
}

void DrawBitmap(QPainter& painter, const Bitmap& bitmap, int clientWidth, int clientHeight) {
    if (bitmap.IsNull() || clientWidth <= 0 || clientHeight <= 0) return;
    const int width = std::min(clientWidth, bitmap.Width());
    const int height = std::min(clientHeight, bitmap.Height());
    painter.save();
    // Source replaces the destination pixels, alpha included, instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int scale = bitmap.Scale();
    if (scale == 1) {
        painter.drawImage(QPoint(0, 0), bitmap.Image(), QRect(0, 0, width, height));
    } else {
        // Where the screen's ratio is the bitmap's, its pixels land one to
        // one; elsewhere they are blended rather than repeated or dropped.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !qFuzzyCompare(ratio, qreal(scale)));
        // A 64x64 bitmap at scale 2 (Width 32) in a 20x50 client area gives a target of 20x32 and
        // a source of 40x64 pixels.
        painter.drawImage(QRectF(0, 0, width, height), bitmap.Image(),
                          QRectF(0, 0, width * scale, height * scale));
    }
    // Restoring the painter undoes the composition mode and render hint for later drawing.
    painter.restore();
}

QIcon IconFromIco(const unsigned char* data, std::size_t size) {
    // ICONDIR: reserved 0, type 1, count; then 16-byte entries.
    if (!data || size < 6 || Le16(data) != 0 || Le16(data + 2) != 1) return {};
    // The count is at most 65535, so 6 + 16*count cannot overflow.
    const std::size_t count = Le16(data + 4);
    if (size < 6 + 16 * count) return {};
    QIcon icon;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = data + 6 + 16 * i;
        const std::size_t bytes = Le32(entry + 8);
        const std::size_t offset = Le32(entry + 12);
        // Offset is checked first so the subtraction cannot wrap; a bad entry is skipped, not
        // fatal.
        if (offset > size || bytes > size - offset) continue;
        const QImage image = DecodeIconEntry(data + offset, bytes);
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    // When no entry decoded, the icon has no pixmaps and is null.
    return icon;
}

}  // namespace platform
