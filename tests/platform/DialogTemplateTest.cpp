/*
 * Checks that dialog units become pixels with a horizontal scale of a quarter of the base unit and
 * a vertical scale of an eighth, each rounded half away from zero. It also checks that a control's
 * rectangle converts its position and its size separately rather than converting its edges.
 * Finally, it checks that a DialogTemplate finds its controls by exact id and returns null for an
 * id it does not hold.
 */
#include "platform/DialogTemplate.h"

#include <gtest/gtest.h>

using namespace platform;

// Each case checks both axes from one dialog-unit count and one base, so X and Y share a base here
// even though a template carries a separate base for each axis.
TEST(DialogUnits, RoundToNearestLikeMulDiv) {
    struct Case {
        int du, base, x, y;
    };
    // x = du * base / 4, y = du * base / 8, halves away from zero.
    const Case cases[] = {
        {0, 6, 0, 0},        {1, 6, 2, 1},  // 1.5 -> 2, 0.75 -> 1
        {4, 13, 13, 7},                     // 6.5 -> 7
        {225, 13, 731, 366},                // 365.625 -> 366
        {15, 13, 49, 24},                   // 24.375 -> 24
        {-1, 6, -2, -1},                    // negative halves round away from zero too
        {10, 16, 40, 20},
    };
    for (const Case& c : cases) {
        // The streamed unit count and base name the failing case, which the loop alone would not
        // show.
        EXPECT_EQ(DialogUnitsToPixelsX(c.du, c.base), c.x) << c.du << " du, base " << c.base;
        EXPECT_EQ(DialogUnitsToPixelsY(c.du, c.base), c.y) << c.du << " du, base " << c.base;
    }
}

// With bases 6 and 13, WIFI at (260, 225) sized 40 x 15 gives x = 260*6/4 = 390, y = 225*13/8 =
// 365.625 -> 366, width = 40*6/4 = 60 and height = 15*13/8 = 24.375 -> 24.
TEST(DialogUnits, ControlRectangleConvertsPositionAndSizeSeparately) {
    DialogTemplate dialog;
    dialog.baseUnitX = 6;
    dialog.baseUnitY = 13;
    ControlTemplate wifi{.id = 1031,
                         .kind = ControlKind::PushButton,
                         .text = "WIFI",
                         .x = 260,
                         .y = 225,
                         .cx = 40,
                         .cy = 15};
    EXPECT_EQ(ToPixels(wifi, dialog), (PixelRect{390, 366, 60, 24}));

    // Same height in dialog units gives the same height in pixels wherever
    // the control stands (converting edges would give 25 here).
    ControlTemplate next{.id = 1022,
                         .kind = ControlKind::PushButton,
                         .text = "NEXT",
                         .x = 281,
                         .y = 191,
                         .cx = 40,
                         .cy = 15};
    // For NEXT, the top is 191*13/8 = 310.375 -> 310 and the bottom is 206*13/8 = 334.75 -> 335,
    // which differ by 25; converting the 15-unit height alone gives 24.
    EXPECT_EQ(ToPixels(next, dialog).height, 24);

    DialogTemplate popup;
    popup.baseUnitX = 8;
    popup.baseUnitY = 16;
    ControlTemplate exitButton{.id = 1029,
                               .kind = ControlKind::PushButton,
                               .text = "EXIT",
                               .x = 86,
                               .y = 59,
                               .cx = 36,
                               .cy = 10};
    // With bases 8 and 16 every product divides exactly (86*8/4 = 172, 59*16/8 = 118, 36*2 = 72,
    // 10*2 = 20), so no rounding takes part.
    EXPECT_EQ(ToPixels(exitButton, popup), (PixelRect{172, 118, 72, 20}));
}

TEST(DialogTemplate, FindsControlsById) {
    DialogTemplate dialog;
    // Ids 7 and 9 leave 8 between them, so the null result for 8 shows that Find matches ids
    // exactly, not by position or by the nearest id.
    dialog.controls = {{.id = 7, .text = "a"}, {.id = 9, .text = "b"}};
    ASSERT_NE(dialog.Find(9), nullptr);
    EXPECT_STREQ(dialog.Find(9)->text, "b");
    EXPECT_EQ(dialog.Find(8), nullptr);
}
