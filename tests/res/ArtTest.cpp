// The pictures and the icon as the program carries them, read with a small
// decoder of our own so that a fault in the writer cannot hide behind the
// same fault in the program's loader.

#include "res/art/Bitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Little-endian reads, as the headers store them. Le32 widens each byte before shifting, so the
// top byte never shifts into an int's sign bit.
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Row length is padded to a multiple of 4 bytes. For 600 pixels at 24 bits, (14400 + 31) / 32 * 4
// gives 1800 bytes; at 16 bits it gives 1200, and a 16-pixel 1-bit mask row gives 4.
std::size_t Stride(int width, int bitCount) {
    return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // top row first

    // x and y must lie inside the picture; rows are stored top first, width pixels each.
    const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// An uncompressed 24-bit or 5-5-5 16-bit bottom-up DIB; nullopt for anything
// else or when the bytes run short.
std::optional<Picture> Decode(const res::Blob& blob) {
    // The fixed 40-byte info header must be present before any field is read.
    if (!blob || blob.size < 40) return std::nullopt;
    const unsigned char* d = blob.data;
    const int w = static_cast<std::int32_t>(Le32(d + 4));
    const int h = static_cast<std::int32_t>(Le32(d + 8));
    const int bits = Le16(d + 14);
    // Accepts only header size 40, positive width and height, compression 0, and 24 or 16 bits. A
    // positive height is what makes the rows bottom-up.
    if (Le32(d) != 40 || w <= 0 || h <= 0 || Le32(d + 16) != 0 || (bits != 24 && bits != 16))
        return std::nullopt;
    const std::size_t stride = Stride(w, bits);
    // All padded rows must fit after the header; extra bytes past them are ignored here.
    if (blob.size < 40 + stride * h) return std::nullopt;
    Picture pic{w, h, std::vector<Rgb>(static_cast<std::size_t>(w) * h)};
    for (int y = 0; y < h; ++y) {
        // Row y from the top is stored at h - 1 - y, since the file holds the bottom row first.
        const unsigned char* row = d + 40 + stride * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            Rgb& px = pic.pixels[static_cast<std::size_t>(y) * w + x];
            if (bits == 24) {
                // 24-bit pixels are stored blue, green, red.
                px = {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
            } else {
                const int v = Le16(row + 2 * x);
                // In 5-5-5, red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. Each is
                // scaled to 0..255, so 31 gives 255 and 16 gives 131; the top bit is ignored.
                px = {((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31};
            }
        }
    }
    return pic;
}

// Weighted brightness on the 0..255 scale, so white is 255 and black is 0.
double Luma(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

struct Rect {
    int x, y, w, h;
};

// A rectangle of template 102 in dialog units, in the window's pixels.
Rect FromDialogUnits(int x, int y, int w, int h) {
    // The +1 keeps the right and bottom edges. MAC address (69, 59, 55, 10) gives left 103, top
    // 95, width 186 - 103 + 1 = 84 and height 112 - 95 + 1 = 18.
    const int left = x * 6 / 4;
    const int top = y * 13 / 8;
    return {left, top, (x + w) * 6 / 4 - left + 1, (y + h) * 13 / 8 - top + 1};
}

// Brightness of a rectangle: its average and its brightest single pixel.
struct Darkness {
    double mean = 0;
    double max = 0;
};

// The rectangle must be non-empty and inside the picture, since the mean divides by its area and
// At reads straight by index.
Darkness Measure(const Picture& pic, const Rect& r) {
    Darkness d;
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const double l = Luma(pic.At(x, y));
            sum += l;
            d.max = std::max(d.max, l);
        }
    d.mean = sum / (static_cast<double>(r.w) * r.h);
    return d;
}

// A picture that fails to decode records a failure but still returns an empty Picture. Callers
// then go on and stop at their own pixels.empty() check.
Picture Load(int id) {
    const std::optional<Picture> pic = Decode(res::FindBitmap(id));
    if (!pic) ADD_FAILURE() << "picture " << id << " does not decode";
    return pic.value_or(Picture{});
}

// Reads the header fields straight from the bytes rather than through Decode, so each mismatch is
// reported by name.
TEST(ArtTest, EveryPictureIsAnUncompressedBottomUpDibOfItsSizeAndDepth) {
    struct Case {
        int id, width, height, bitCount;
    };
    const Case cases[] = {
        {132, 600, 400, 24}, {133, 600, 400, 24}, {134, 600, 400, 24}, {135, 600, 400, 24},
        {136, 600, 400, 24}, {137, 600, 400, 16}, {138, 600, 400, 24}, {139, 600, 400, 24},
        {140, 310, 178, 24}, {141, 310, 178, 24}, {142, 600, 400, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("picture " + std::to_string(c.id));
        const res::Blob blob = res::FindBitmap(c.id);
        ASSERT_TRUE(blob);
        ASSERT_GE(blob.size, 40u);
        const unsigned char* d = blob.data;
        EXPECT_EQ(Le32(d), 40u) << "info header size";
        EXPECT_EQ(static_cast<std::int32_t>(Le32(d + 4)), c.width);
        EXPECT_EQ(static_cast<std::int32_t>(Le32(d + 8)), c.height) << "positive: rows bottom-up";
        EXPECT_EQ(Le16(d + 12), 1) << "planes";
        EXPECT_EQ(Le16(d + 14), c.bitCount);
        EXPECT_EQ(Le32(d + 16), 0u) << "BI_RGB";
        EXPECT_EQ(Le32(d + 32), 0u) << "no colour table";
        const std::size_t rows = Stride(c.width, c.bitCount) * c.height;
        const std::uint32_t imageSize = Le32(d + 20);
        // An image size of 0 is accepted alongside the exact row total, as BI_RGB permits.
        EXPECT_TRUE(imageSize == 0 || imageSize == rows) << imageSize;
        // The blob is exactly the header plus the padded rows: 40 + 1800 * 400 = 720040 bytes for
        // a 24-bit 600 by 400 picture.
        EXPECT_EQ(blob.size, 40 + rows) << "header, padded rows and nothing else";
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(d) % 4, 0u) << "rows start aligned";
    }
}

TEST(ArtTest, UnknownIdsFindNothing) {
    // Ids just outside each known set: pictures run from 132 to 142, so 131 and 143 must miss. 128
    // is the icon, not a picture.
    for (int id : {-1, 0, 128, 131, 143, 1000}) EXPECT_FALSE(res::FindBitmap(id)) << id;
    for (int id : {-1, 0, 127, 129, 132}) EXPECT_FALSE(res::FindIcon(id)) << id;
}

TEST(ArtTest, IconHoldsThreeImagesWithMasks) {
    const res::Blob ico = res::FindIcon(128);
    ASSERT_TRUE(ico);
    ASSERT_GE(ico.size, 6u);
    const unsigned char* d = ico.data;
    // Icon file header: reserved 0, type 1, image count 3, then one 16-byte directory entry per
    // image from offset 6.
    EXPECT_EQ(Le16(d), 0);
    EXPECT_EQ(Le16(d + 2), 1) << "icon, not cursor";
    ASSERT_EQ(Le16(d + 4), 3);
    ASSERT_GE(ico.size, 6u + 3 * 16);

    struct Entry {
        int size, bitCount;
    };
    const Entry expected[] = {{16, 24}, {32, 24}, {48, 32}};
    // end tracks where the previous image stopped, so each offset must equal it and the last image
    // must reach the file's end.
    std::size_t end = 6 + 3 * 16;
    for (int i = 0; i < 3; ++i) {
        const Entry& e = expected[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        const unsigned char* dir = d + 6 + 16 * i;
        EXPECT_EQ(dir[0], e.size);
        EXPECT_EQ(dir[1], e.size);
        EXPECT_EQ(Le16(dir + 4), 1);
        EXPECT_EQ(Le16(dir + 6), e.bitCount);
        const std::size_t bytes = Le32(dir + 8);
        const std::size_t offset = Le32(dir + 12);
        EXPECT_EQ(offset, end) << "images follow each other without gaps or overlap";
        ASSERT_LE(offset + bytes, ico.size);
        end = offset + bytes;

        const unsigned char* img = d + offset;
        EXPECT_EQ(Le32(img), 40u);
        EXPECT_EQ(static_cast<std::int32_t>(Le32(img + 4)), e.size);
        // The height counts colour rows and mask rows together, hence twice the width.
        EXPECT_EQ(static_cast<std::int32_t>(Le32(img + 8)), 2 * e.size)
            << "colour rows and mask rows";
        EXPECT_EQ(Le16(img + 14), e.bitCount);
        EXPECT_EQ(Le32(img + 16), 0u);
        const std::size_t colour = Stride(e.size, e.bitCount) * e.size;
        const std::size_t maskStride = Stride(e.size, 1);
        // Image bytes are the header, the colour rows and the 1-bit mask rows, with nothing else.
        // The 16-pixel 24-bit image is 40 + 48 * 16 + 4 * 16 = 872 bytes.
        ASSERT_EQ(bytes, 40 + colour + maskStride * e.size);

        // The tile has rounded corners: the top-left pixel is see-through, the
        // middle is not. Mask rows are bottom-up like the colour rows.
        const unsigned char* mask = img + 40 + colour;
        auto transparent = [&](int x, int y) {
            // The bit for pixel x is in byte x / 8, most significant bit first, and a set bit
            // means see-through. For x = 10 this reads byte 1 with 0x20.
            return (mask[maskStride * (e.size - 1 - y) + x / 8] & (0x80 >> (x % 8))) != 0;
        };
        EXPECT_TRUE(transparent(0, 0));
        EXPECT_TRUE(transparent(e.size - 1, e.size - 1));
        // Both opposite corners must be see-through and the centre opaque.
        EXPECT_FALSE(transparent(e.size / 2, e.size / 2));
    }
    EXPECT_EQ(end, ico.size);
}

TEST(ArtTest, PicturesAreDarkWithBrightText) {
    for (int id = 132; id <= 142; ++id) {
        SCOPED_TRACE("picture " + std::to_string(id));
        const Picture pic = Load(id);
        ASSERT_FALSE(pic.pixels.empty());
        int bright = 0;
        // More than 400 pixels brighter than 200 count as writing, while the whole picture's mean
        // stays under 60.
        for (const Rgb& c : pic.pixels) bright += Luma(c) > 200;
        EXPECT_GT(bright, 400) << "no legible writing";
        EXPECT_LT(Measure(pic, {0, 0, pic.width, pic.height}).mean, 60);
    }
}

TEST(ArtTest, PlacesUnderControlsStayDark) {
    struct Case {
        int id;
        const char* what;
        Rect rect;
    };
    std::vector<Case> cases;
    // For steps 133 to 139, the strip holding EXIT, BACK and NEXT ends at (590, 390), where
    // Render's layout places the buttons.
    for (int id = 133; id <= 139; ++id)
        cases.push_back({id, "wizard buttons", {390, 366, 200, 24}});
    // Picture 132 shows only NEXT, so only its 60 by 24 place is checked.
    cases.push_back({132, "NEXT button", {530, 366, 60, 24}});
    cases.push_back({137, "device list", {130, 90, 445, 230}});
    const struct {
        const char* name;
        int x, y, w, h;
    } labels[] = {{"MAC address", 69, 59, 55, 10},   {"IP address", 69, 72, 55, 10},
                  {"Netmask", 67, 86, 57, 9},        {"TCP Port#", 135, 101, 46, 9},
                  {"Device Type", 191, 101, 46, 10}, {"Port 1", 87, 114, 38, 9},
                  {"Port 2", 87, 128, 38, 9},        {"Port 3", 87, 143, 38, 9},
                  {"Port 4", 87, 157, 38, 9}};
    // Label places on picture 138 are given in dialog units and converted here.
    for (const auto& l : labels)
        cases.push_back({138, l.name, FromDialogUnits(l.x, l.y, l.w, l.h)});
    // The popup strip from x = 146 to 300 covers both buttons side by side.
    for (int id : {140, 141}) cases.push_back({id, "Try again and EXIT", {146, 150, 154, 20}});

    for (const Case& c : cases) {
        SCOPED_TRACE("picture " + std::to_string(c.id) + ", under " + c.what);
        const Picture pic = Load(c.id);
        ASSERT_FALSE(pic.pixels.empty());
        ASSERT_LE(c.rect.x + c.rect.w, pic.width);
        ASSERT_LE(c.rect.y + c.rect.h, pic.height);
        const Darkness d = Measure(pic, c.rect);
        // Both the mean and the brightest pixel must stay low, so even a thin bright line under a
        // control fails.
        EXPECT_LT(d.mean, 40);
        EXPECT_LT(d.max, 60);
    }
}

TEST(ArtTest, StepFourDiffersFromStepThreeOnlyInItsColumn) {
    const Picture three = Load(135);
    const Picture four = Load(136);
    ASSERT_FALSE(three.pixels.empty());
    ASSERT_FALSE(four.pixels.empty());
    // Pixels left of x = 96 count as the step column; any difference right of it fails.
    constexpr int COLUMN = 96;
    int columnDiffs = 0;
    int elsewhere = 0;
    for (int y = 0; y < three.height; ++y)
        for (int x = 0; x < three.width; ++x)
            if (!(three.At(x, y) == four.At(x, y))) ++(x < COLUMN ? columnDiffs : elsewhere);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_GT(columnDiffs, 500) << "the numeral changes";
}

TEST(ArtTest, WirelessDraftDiffersFromConfigurePictureBelowItsHeader) {
    const Picture final = Load(138);
    const Picture draft = Load(142);
    ASSERT_FALSE(final.pixels.empty());
    ASSERT_FALSE(draft.pixels.empty());
    // The top 66 rows must match exactly; the rest must differ somewhere.
    constexpr int BAND = 66;
    int header = 0;
    int body = 0;
    for (int y = 0; y < final.height; ++y)
        for (int x = 0; x < final.width; ++x)
            if (!(final.At(x, y) == draft.At(x, y))) ++(y < BAND ? header : body);
    EXPECT_EQ(header, 0) << "same frame and title";
    EXPECT_GT(body, 500) << "the draft carries its wireless mark";
}

}  // namespace
