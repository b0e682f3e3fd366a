// The wizard on a screen that shows each of its pixels as 2 x 2 (this
// program runs with QT_SCALE_FACTOR=2): every page paints the picture drawn
// at twice its pixels, one to one, not the stored one doubled; the layout
// is the same as at 1x.

#include "res/Pictures.h"
#include "tests/support/GuiApp.h"
#include "tests/support/WizardDriver.h"
#include "ui/PagePainting.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(HiDpi, EveryPagePaintsItsPictureDrawnAtTwiceItsPixels) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    CKVWizardDlg w;
    ASSERT_TRUE(w.Create(true));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.widget()));
    w.TakeFoundDevices(wiztest::Records({wiztest::FORM_UNIT}));
    EXPECT_EQ(w.GetWindowRect().size(), QSize(600, 400)) << "the layout's size, not the screen's";
    for (int page = 0; page < 9; ++page) {
        SCOPED_TRACE(page);
        if (page > 0) w.GoToPage(page);
        const QImage grab = w.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(grab.size(), QSize(1200, 800));
        const QImage larger = res::LoadBitmap(ui::PagePictureId(page), 2.0).Image();
        const QImage stored = res::LoadBitmap(ui::PagePictureId(page)).Image();
        ASSERT_EQ(larger.size(), QSize(1200, 800));
        // Where no control lies, the client area (inside the 2-pixel frame)
        // is the larger picture pixel for pixel.
        const QRect client = w.GetClientRect();
        QRegion controls;
        for (int id : wiztest::AllWizardControls())
            if (w.IsControlVisible(id)) controls += w.GetControlRect(id).adjusted(-1, -1, 1, 1);
        int compared = 0, same = 0, doubled = 0;
        for (int y = 0; y < client.height(); ++y)
            for (int x = 0; x < client.width(); ++x) {
                if (controls.contains(QPoint(x, y))) continue;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const QRgb shown = grab.pixel(2 * (x + 2) + dx, 2 * (y + 2) + dy);
                        ++compared;
                        same += shown == larger.pixel(2 * x + dx, 2 * y + dy);
                        doubled += shown == stored.pixel(x, y);
                    }
            }
        ASSERT_GT(compared, 4 * 100000) << "too little of the picture left to compare";
        EXPECT_EQ(same, compared) << "pixels that are not the larger picture's";
        // The stored picture doubled would match a quarter at most: its
        // pixels differ from the finer ones wherever anything is drawn.
        EXPECT_LT(doubled, compared * 9 / 10);
    }
    w.DestroyWindow();
}

}  // namespace
