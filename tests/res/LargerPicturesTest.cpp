// The pictures drawn again at twice their pixels for HiDPI screens: which
// one a screen gets, and that each is the stored picture, only finer.

#include "res/Pictures.h"
#include "res/art/Bitmaps.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace {

TEST(LargerPictures, ScaleChosenForEachScreenRatio) {
    struct Case {
        double ratio;
        int scale;
    };
    const Case cases[] = {
        {0.5, 1},  {1.0, 1},
        {1.01, 2}, {1.25, 2},
        {1.5, 2},  {1.75, 2},
        {2.0, 2},  {2.5, 2},  // above every larger picture: the largest
        {3.0, 2},  {std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(res::PictureScaleFor(c.ratio), c.scale) << c.ratio;
}

TEST(LargerPictures, EveryShownPictureHasOneAndTheDraftNone) {
    for (int id = 132; id <= 141; ++id) {
        const platform::Bitmap larger = res::LoadBitmap(id, 2.0);
        ASSERT_FALSE(larger.IsNull()) << id;
        EXPECT_EQ(larger.Scale(), 2) << id;
        const platform::Bitmap stored = res::LoadBitmap(id);
        EXPECT_EQ(larger.Width(), stored.Width()) << id;
        EXPECT_EQ(larger.Height(), stored.Height()) << id;
        EXPECT_EQ(larger.Image().width(), 2 * stored.Width()) << id;
        // Up to a ratio of 1 the stored picture itself.
        const platform::Bitmap plain = res::LoadBitmap(id, 1.0);
        EXPECT_EQ(plain.Scale(), 1) << id;
        EXPECT_EQ(plain.Image(), stored.Image()) << id;
    }
    EXPECT_FALSE(res::FindLargerBitmap(142, 2)) << "no window shows the draft";
    EXPECT_FALSE(res::FindLargerBitmap(132, 3));
    EXPECT_FALSE(res::FindLargerBitmap(999, 2));
    // A picture without a larger copy falls back to the stored one.
    EXPECT_EQ(res::LoadBitmap(142, 2.0).Scale(), 1);
    EXPECT_FALSE(res::LoadBitmap(142, 2.0).IsNull());
}

// Each 2 x 2 block of the larger picture, averaged, is the stored picture's
// pixel, up to the edges of letters and lines, which the finer picture
// draws finer. Compared in 20 x 20 tiles: a text or a drawing that moved,
// wrapped otherwise or went missing at one scale changes its tile as a
// whole (a move by a single pixel already gives 38 or more).
TEST(LargerPictures, EachIsTheStoredPictureDrawnFiner) {
    constexpr int TILE = 20;
    constexpr double MOST = 36.0;  // the largest mean difference of a tile, channel levels
    for (int id = 132; id <= 141; ++id) {
        const QImage stored = res::LoadBitmap(id).Image();
        const QImage larger = res::LoadBitmap(id, 2.0).Image();
        ASSERT_EQ(larger.size(), stored.size() * 2) << id;
        std::map<std::pair<int, int>, double> tiles;
        double total = 0;
        for (int y = 0; y < stored.height(); ++y)
            for (int x = 0; x < stored.width(); ++x) {
                const QRgb p = stored.pixel(x, y);
                const QRgb q[4] = {larger.pixel(2 * x, 2 * y), larger.pixel(2 * x + 1, 2 * y),
                                   larger.pixel(2 * x, 2 * y + 1),
                                   larger.pixel(2 * x + 1, 2 * y + 1)};
                auto mean = [&](int (*channel)(QRgb)) {
                    return (channel(q[0]) + channel(q[1]) + channel(q[2]) + channel(q[3])) / 4.0;
                };
                const double d =
                    std::max({std::abs(mean(qRed) - qRed(p)), std::abs(mean(qGreen) - qGreen(p)),
                              std::abs(mean(qBlue) - qBlue(p))});
                tiles[{x / TILE, y / TILE}] += d;
                total += d;
            }
        double worst = 0;
        std::pair<int, int> where;
        for (const auto& [tile, sum] : tiles)
            if (sum / (TILE * TILE) > worst) {
                worst = sum / (TILE * TILE);
                where = tile;
            }
        EXPECT_LT(worst, MOST) << "picture " << id << ": the tile at (" << where.first * TILE
                               << ", " << where.second * TILE << ") differs";
        // 137 is stored at 16 bits, dithered; the rest differ at edges only.
        EXPECT_LT(total / (stored.width() * stored.height()), 6.0) << id;
    }
}

}  // namespace
