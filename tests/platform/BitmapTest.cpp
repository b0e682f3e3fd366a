#include "platform/Bitmap.h"

#include "tests/support/GuiApp.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using platform::Bitmap;

namespace {

void Put16(std::vector<unsigned char>& out, std::size_t at, uint16_t v) {
    out[at] = v & 0xFF;
    out[at + 1] = v >> 8;
}
void Put32(std::vector<unsigned char>& out, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
}

// A DIB as the pictures are stored: header, then rows bottom-up (or top-down
// with a negative height), each padded to 4 bytes. pixels are given top row
// first as 0xRRGGBB.
std::vector<unsigned char> MakeDib(int width, int height, int bits,
                                   const std::vector<uint32_t>& pixels, bool topDown = false,
                                   int heightInHeader = 0) {
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    std::vector<unsigned char> dib(40 + stride * height, 0xEE);  // padding gets junk on purpose
    Put32(dib, 0, 40);
    Put32(dib, 4, width);
    Put32(dib, 8, heightInHeader ? heightInHeader : (topDown ? -height : height));
    Put16(dib, 12, 1);
    Put16(dib, 14, bits);
    Put32(dib, 16, 0);
    Put32(dib, 20, stride * height);
    for (int i = 24; i < 40; ++i) dib[i] = 0;
    for (int y = 0; y < height; ++y) {
        const int storedRow = topDown ? y : height - 1 - y;
        std::size_t at = 40 + stride * storedRow;
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = pixels[y * width + x];
            const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
            if (bits == 24) {
                dib[at++] = b;
                dib[at++] = g;
                dib[at++] = r;
            } else if (bits == 16) {
                Put16(dib, at, static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)));
                at += 2;
            } else {
                Put32(dib, at, rgb);
                at += 4;
            }
        }
    }
    return dib;
}

const std::vector<uint32_t> SIX = {0xFF0000, 0x00FF00, 0x0000FF,   // top row
                                   0x102030, 0xFFFFFF, 0x000000};  // bottom row

}  // namespace

TEST(Bitmap, DecodesRowsInPictureOrderForEveryStoredLayout) {
    struct Case {
        int bits;
        bool topDown;
    };
    for (const Case c : {Case{24, false}, Case{24, true}, Case{32, false}, Case{16, false}}) {
        const std::vector<unsigned char> dib = MakeDib(3, 2, c.bits, SIX, c.topDown);
        const Bitmap bitmap = Bitmap::FromDib(dib.data(), dib.size());
        ASSERT_FALSE(bitmap.IsNull()) << c.bits << " bits";
        ASSERT_EQ(bitmap.Width(), 3);
        ASSERT_EQ(bitmap.Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const uint32_t want = SIX[y * 3 + x];
                const QRgb got = bitmap.Image().pixel(x, y);
                // 5-5-5 keeps the top five bits of each channel.
                const int tolerance = c.bits == 16 ? 8 : 0;
                EXPECT_NEAR(qRed(got), int(want >> 16 & 0xFF), tolerance)
                    << c.bits << " bits at " << x << "," << y;
                EXPECT_NEAR(qGreen(got), int(want >> 8 & 0xFF), tolerance)
                    << c.bits << " bits at " << x << "," << y;
                EXPECT_NEAR(qBlue(got), int(want & 0xFF), tolerance)
                    << c.bits << " bits at " << x << "," << y;
                EXPECT_EQ(qAlpha(got), 255);
            }
    }
}

TEST(Bitmap, FiveBitChannelsSpanTheFullRange) {
    const std::vector<unsigned char> dib = MakeDib(2, 1, 16, {0xFFFFFF, 0x000000});
    const Bitmap bitmap = Bitmap::FromDib(dib.data(), dib.size());
    ASSERT_FALSE(bitmap.IsNull());
    EXPECT_EQ(bitmap.Image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bitmap.Image().pixel(1, 0), qRgb(0, 0, 0));
}

TEST(Bitmap, MalformedOrTruncatedInputGivesNullBitmap) {
    const std::vector<unsigned char> good = MakeDib(3, 2, 24, SIX);
    ASSERT_FALSE(Bitmap::FromDib(good.data(), good.size()).IsNull());

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"header only", std::vector<unsigned char>(good.begin(), good.begin() + 40)});
    cases.push_back(
        {"last row cut short", std::vector<unsigned char>(good.begin(), good.end() - 1)});
    auto patched = [&](std::size_t at, uint32_t value) {
        std::vector<unsigned char> bytes = good;
        Put32(bytes, at, value);
        return bytes;
    };
    cases.push_back({"header size past the end", patched(0, 100000)});
    cases.push_back({"zero width", patched(4, 0)});
    cases.push_back({"negative width", patched(4, 0xFFFFFFFF)});
    cases.push_back({"absurd width", patched(4, 1u << 30)});
    cases.push_back({"zero height", patched(8, 0)});
    cases.push_back({"height larger than the rows stored", patched(8, 3)});
    cases.push_back({"RLE compression", patched(16, 1)});
    cases.push_back({"colour table past the end", patched(32, 256)});
    {
        std::vector<unsigned char> bytes = good;
        Put16(bytes, 14, 8);  // palette pictures are not ours
        cases.push_back({"8 bits per pixel", bytes});
    }
    {
        // Bit-field masks that would lie past a 44-byte header and the data.
        std::vector<unsigned char> bytes(good.begin(), good.begin() + 44);
        Put32(bytes, 0, 44);
        Put16(bytes, 14, 16);
        Put32(bytes, 16, 3);  // BI_BITFIELDS
        Put32(bytes, 4, 1);
        Put32(bytes, 8, 1);
        cases.push_back({"bit fields past a short header", bytes});
        std::vector<unsigned char> forty = bytes;
        forty.resize(48);
        Put32(forty, 0, 40);
        cases.push_back({"bit fields cut short after a 40-byte header", forty});
    }
    for (const Case& c : cases)
        EXPECT_TRUE(Bitmap::FromDib(c.bytes.data(), c.bytes.size()).IsNull()) << c.what;
    EXPECT_TRUE(Bitmap::FromDib(nullptr, 100).IsNull());
}

TEST(Bitmap, DrawCopiesToTheCornerCutToTheClientAreaWithoutFilling) {
    const std::vector<unsigned char> dib = MakeDib(3, 2, 24, SIX);
    const Bitmap bitmap = Bitmap::FromDib(dib.data(), dib.size());
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&target);
        platform::DrawBitmap(painter, bitmap, 2, 4);  // client narrower than the picture
    }
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(2, 0), qRgb(1, 2, 3)) << "past the client width";
    EXPECT_EQ(target.pixel(0, 2), qRgb(1, 2, 3)) << "below the picture: not filled";
}

namespace {

// A PNG of a picture drawn at scale: width x height of its own pixels, each
// a scale x scale block of the colour pixels gives for it, with one odd
// device pixel in the top-left block so a copy that drops or blends the
// finer pixels shows.
std::vector<unsigned char> MakeScaledPng(int width, int height, int scale,
                                         const std::vector<uint32_t>& pixels) {
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, 0xFF000000u | pixels[(y / scale) * width + x / scale]);
    image.setPixel(1, 1, qRgb(9, 9, 9));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace

TEST(Bitmap, AScaledPictureHasTheSizeOfItsOwnPixels) {
    const std::vector<unsigned char> png = MakeScaledPng(3, 2, 2, SIX);
    const Bitmap bitmap = Bitmap::FromScaledImage(png.data(), png.size(), 2);
    ASSERT_FALSE(bitmap.IsNull());
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Scale(), 2);
    // Pixels that do not divide by the scale, bytes that are no picture.
    EXPECT_TRUE(Bitmap::FromScaledImage(png.data(), png.size(), 4).IsNull());
    EXPECT_TRUE(Bitmap::FromScaledImage(png.data(), png.size() / 2, 2).IsNull());
    EXPECT_TRUE(Bitmap::FromScaledImage(png.data(), png.size(), 0).IsNull());
    EXPECT_TRUE(Bitmap::FromScaledImage(nullptr, 10, 2).IsNull());
}

// On a screen of the picture's ratio every pixel lands one to one, cut to
// the client area like the stored pictures; on a screen of another ratio it
// is scaled to the same place, blended rather than dropped.
TEST(Bitmap, AScaledPictureDrawsItsOwnPixelsAtItsRatio) {
    const std::vector<unsigned char> png = MakeScaledPng(3, 2, 2, SIX);
    const Bitmap bitmap = Bitmap::FromScaledImage(png.data(), png.size(), 2);
    ASSERT_FALSE(bitmap.IsNull());

    QImage target(8, 8, QImage::Format_RGB32);
    target.setDevicePixelRatio(2);  // a 4 x 4 client area
    target.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&target);
        platform::DrawBitmap(painter, bitmap, 2, 4);  // narrower than the picture
    }
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(1, 1), qRgb(9, 9, 9)) << "the finer pixel is kept";
    EXPECT_EQ(target.pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(4, 0), qRgb(1, 2, 3)) << "past the client width";
    EXPECT_EQ(target.pixel(0, 4), qRgb(1, 2, 3)) << "below the picture: not filled";

    QImage half(6, 6, QImage::Format_RGB32);  // a ratio of 1.5: a 4 x 4 client area
    half.setDevicePixelRatio(1.5);
    half.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&half);
        platform::DrawBitmap(painter, bitmap, 4, 4);
    }
    // Three by two picture pixels in 4.5 x 3 screen pixels: a screen pixel
    // inside one block keeps its colour, the one over the odd finer pixel
    // blends it with its block.
    EXPECT_EQ(half.pixel(2, 0), qRgb(0, 255, 0));
    EXPECT_EQ(half.pixel(3, 0), qRgb(0, 0, 255));
    EXPECT_EQ(half.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(half.pixel(3, 2), qRgb(0, 0, 0));
    EXPECT_NE(half.pixel(0, 0), qRgb(255, 0, 0)) << "blended with the finer pixel";
    EXPECT_NE(half.pixel(0, 0), qRgb(9, 9, 9));
    EXPECT_EQ(half.pixel(0, 5), qRgb(1, 2, 3)) << "below the picture: not filled";
}

namespace {

// An .ico with one 2 x 2 24-bit image whose mask makes the top-left pixel
// transparent.
std::vector<unsigned char> MakeIco() {
    std::vector<unsigned char> entry = MakeDib(2, 2, 24, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    Put32(entry, 8, 4);  // colour rows and mask rows together
    // Mask rows, bottom-up, 4 bytes each: top row has its first pixel set.
    const unsigned char mask[8] = {0x00, 0, 0, 0, 0x80, 0, 0, 0};
    entry.insert(entry.end(), mask, mask + 8);
    std::vector<unsigned char> ico(6 + 16, 0);
    Put16(ico, 2, 1);
    Put16(ico, 4, 1);
    ico[6] = 2;
    ico[7] = 2;
    Put16(ico, 6 + 4, 1);
    Put16(ico, 6 + 6, 24);
    Put32(ico, 6 + 8, static_cast<uint32_t>(entry.size()));
    Put32(ico, 6 + 12, 22);
    ico.insert(ico.end(), entry.begin(), entry.end());
    return ico;
}

}  // namespace

TEST(Icon, DecodesDibEntriesWithTheirMask) {
    const std::vector<unsigned char> ico = MakeIco();
    const QIcon icon = platform::IconFromIco(ico.data(), ico.size());
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(2, 2).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "masked";
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));

    std::vector<unsigned char> cut = ico;
    Put32(cut, 6 + 8, 100000);  // entry claims more bytes than there are
    EXPECT_TRUE(platform::IconFromIco(cut.data(), cut.size()).isNull());
    EXPECT_TRUE(platform::IconFromIco(ico.data(), 5).isNull());
}
