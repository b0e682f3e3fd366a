/*
 * Turns Qt images into the byte layouts Windows reads for bitmaps and icons. EncodeDib converts
 * any image to ARGB32, writes the 40-byte info header and then the rows from the bottom one up,
 * each padded with zeros to its stride. BmpFile puts the 14-byte file header in front of that.
 * EncodeIco reuses EncodeDib's rows for each icon image, adds a doubled-height header and a 1-bit
 * mask, then writes the directory in front of all the entries.
 */
#include "res/art/draw/Dib.h"

#include <algorithm>
#include <stdexcept>

namespace art {

namespace {

// Pixels per metre for 96 dots per inch.
constexpr std::int32_t PELS_PER_METRE = 3780;

void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::size_t Stride(int width, int bitCount) {
    // Row length in bytes, rounded up to whole 32-bit words. Width 3 at 24 bits is 72 bits, which
    // becomes 12 bytes; width 10 at 1 bit becomes 4 bytes.
    return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

// The height is written as given, so an icon entry can pass twice the image height.
void PutInfoHeader(Bytes& out, int width, int height, int bitCount, std::uint32_t imageSize) {
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // positive: rows run bottom-up
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(bitCount));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageSize);
    Put32(out, PELS_PER_METRE);
    Put32(out, PELS_PER_METRE);
    Put32(out, 0);
    Put32(out, 0);
}

// 4x4 ordered dither: thresholds 0..15, halved to spread over one 5-bit step
// (8 levels of 8 bits), so the average over a tile keeps the source value.
constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int To5Bits(int value, int x, int y) {
    // The threshold adds 0 to 7 before the low three bits are dropped. Value 100 gives 12 at
    // threshold 0 and 13 at threshold 15 (halved to 7), so neighbouring pixels mix the two levels.
    const int v = value + BAYER[y & 3][x & 3] / 2;
    return std::clamp(v, 0, 255) >> 3;
}

}  // namespace

Bytes EncodeDib(const QImage& source, int bitCount) {
    // 32 bits is accepted too; it stores alpha as the fourth byte of each pixel.
    if (bitCount != 24 && bitCount != 16 && bitCount != 32)
        throw std::invalid_argument("unsupported depth");
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const std::size_t stride = Stride(w, bitCount);
    Bytes out;
    out.reserve(40 + stride * h);
    PutInfoHeader(out, w, h, bitCount, static_cast<std::uint32_t>(stride * h));
    // Bottom-up order matches the positive height in the header.
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const std::size_t start = out.size();
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x];
            if (bitCount == 16) {
                const int r = To5Bits(qRed(c), x, y);
                const int g = To5Bits(qGreen(c), x, y);
                const int b = To5Bits(qBlue(c), x, y);
                // 5-5-5 with the top bit left zero: red in bits 10 to 14, green in bits 5 to 9,
                // blue in bits 0 to 4.
                Put16(out, static_cast<std::uint16_t>(r << 10 | g << 5 | b));
            } else {
                // 24 and 32 bits store each pixel as blue, green and red, plus alpha at 32 bits.
                out.push_back(static_cast<std::uint8_t>(qBlue(c)));
                out.push_back(static_cast<std::uint8_t>(qGreen(c)));
                out.push_back(static_cast<std::uint8_t>(qRed(c)));
                if (bitCount == 32) out.push_back(static_cast<std::uint8_t>(qAlpha(c)));
            }
        }
        // Pads the row with zeros up to the stride; the pixels never exceed the stride, so this
        // only ever grows the row.
        out.resize(start + stride, 0);
    }
    return out;
}

Bytes BmpFile(const Bytes& dib) {
    Bytes out;
    out.reserve(14 + dib.size());
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(14 + dib.size()));
    Put32(out, 0);
    // The pixel data offset: the 14-byte file header plus the 40-byte info header that dib is
    // expected to start with.
    Put32(out, 14 + 40);  // no colour table: the rows follow the header
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

Bytes EncodeIco(const std::vector<IconImage>& images) {
    std::vector<Bytes> entries;
    for (const IconImage& icon : images) {
        const QImage image = icon.image.convertToFormat(QImage::Format_ARGB32);
        const int w = image.width();
        const int h = image.height();
        if (w > 256 || h > 256) throw std::invalid_argument("icon image too large");
        // A 24-bit entry has no alpha: its mask alone says what is see-through,
        // and the colour under a transparent pixel is black so it stays neutral.
        QImage colour = image;
        if (icon.bitCount != 32) {
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<QRgb*>(colour.scanLine(y));
                for (int x = 0; x < w; ++x)
                    row[x] = qAlpha(row[x]) < 128 ? qRgba(0, 0, 0, 0) : (row[x] | 0xFF000000u);
            }
        }
        Bytes pixels = EncodeDib(colour, icon.bitCount);
        const std::size_t colourSize = Stride(w, icon.bitCount) * h;
        const std::size_t maskStride = Stride(w, 1);
        Bytes entry;
        PutInfoHeader(entry, w, 2 * h, icon.bitCount,
                      static_cast<std::uint32_t>(colourSize + maskStride * h));
        // Skips the 40-byte header EncodeDib wrote, keeping only its rows under the entry's own
        // header.
        entry.insert(entry.end(), pixels.begin() + 40, pixels.end());
        for (int y = h - 1; y >= 0; --y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            Bytes maskRow(maskStride, 0);
            for (int x = 0; x < w; ++x)
                if (qAlpha(row[x]) < 128)
                    maskRow[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            entry.insert(entry.end(), maskRow.begin(), maskRow.end());
        }
        entries.push_back(std::move(entry));
    }

    Bytes out;
    Put16(out, 0);
    Put16(out, 1);  // icon, not cursor
    Put16(out, static_cast<std::uint16_t>(images.size()));
    // The first image starts after the 6-byte directory header and one 16-byte record per image.
    std::size_t offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int w = images[i].image.width();
        const int h = images[i].image.height();
        // A byte cannot hold 256, so that size is stored as 0; sizes above 256 were rejected
        // earlier.
        out.push_back(static_cast<std::uint8_t>(w == 256 ? 0 : w));
        out.push_back(static_cast<std::uint8_t>(h == 256 ? 0 : h));
        out.push_back(0);  // no palette
        out.push_back(0);
        Put16(out, 1);
        Put16(out, static_cast<std::uint16_t>(images[i].bitCount));
        Put32(out, static_cast<std::uint32_t>(entries[i].size()));
        Put32(out, static_cast<std::uint32_t>(offset));
        offset += entries[i].size();
    }
    for (const Bytes& entry : entries) out.insert(out.end(), entry.begin(), entry.end());
    return out;
}

}  // namespace art
