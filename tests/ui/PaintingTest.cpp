// Transparent labels and page pictures.

#include "link/PopupDlg.h"
#include "platform/Dialog.h"
#include "platform/DrawText.h"
#include "platform/StaticControl.h"
#include "res/Pictures.h"
#include "ui/PagePainting.h"
#include "ui/TransparentStatic.h"

#include "platform/Edit.h"
#include "res/ResourceIds.h"
#include "tests/support/GuiApp.h"
#include "tests/support/WizardDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <gtest/gtest.h>

using namespace platform;

TEST(TransparentStatic, StyleToTextFormat) {
    struct Case {
        uint32_t style;
        unsigned format;
    };
    const Case cases[] = {
        {SS_LEFT, DT_LEFT | DT_WORDBREAK},
        {SS_CENTER, DT_CENTER | DT_WORDBREAK},
        {SS_RIGHT, DT_RIGHT | DT_WORDBREAK},
        {SS_RIGHT | SS_CENTERIMAGE, DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
        {SS_LEFT | SS_NOPREFIX, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK},
        // The ellipsis field, one bit at a time.
        {SS_ENDELLIPSIS, DT_WORD_ELLIPSIS | DT_END_ELLIPSIS},
        {SS_PATHELLIPSIS, DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS},
        {SS_WORDELLIPSIS, DT_WORD_ELLIPSIS | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS},
        {SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX | SS_ENDELLIPSIS,
         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS | DT_END_ELLIPSIS},
        // Bits 2 and 3 of the type field also stop word wrapping.
        {0x0004, DT_LEFT},
        {0x0008, DT_LEFT},
        // Window-level bits do not matter.
        {SS_RIGHT | WS_DISABLED, DT_RIGHT | DT_WORDBREAK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormatForStyle(c.style), c.format) << std::hex << "style 0x" << c.style;
}

namespace {

const QRgb DARK = qRgb(10, 20, 40);

// A window whose picture is one dark colour.
class DarkDialog : public Dialog {
public:
    using Dialog::Dialog;
    void OnPaint(QPainter& painter) override { painter.fillRect(GetClientRect(), QColor(DARK)); }
};

// A dark window with one label, as on the settings page.
struct LabelWindow {
    DialogTemplate t;
    std::unique_ptr<Dialog> dialog;

    LabelWindow(uint32_t style, const char* text, bool disabled) {
        t.cx = 100;
        t.cy = 40;
        t.frameless = true;
        t.controls = {{.id = 1011,
                       .kind = ControlKind::Label,
                       .text = text,
                       .x = 4,
                       .y = 4,
                       .cx = 80,
                       .cy = 20,
                       .style = style | (disabled ? WS_DISABLED : 0u)}};
        dialog = std::make_unique<DarkDialog>(t);
        EXPECT_TRUE(dialog->Create(false));
    }
    QImage Grab() {
        return dialog->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

struct Census {
    int white = 0, dark = 0, other = 0;  // white: light enough to be the label's ink
};

Census Count(const QImage& image, const QRect& area) {
    Census c;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) >= 200 && qGreen(p) >= 200 && qBlue(p) >= 200)  // white ink, edges included
                ++c.white;
            else if (p == DARK)
                ++c.dark;
            else
                ++c.other;
        }
    return c;
}

}  // namespace

TEST(TransparentStatic, DrawsWhiteTextOverThePictureEnabledOrNot) {
    for (bool disabled : {false, true}) {
        LabelWindow window(SS_RIGHT, "Port 1", disabled);
        CTransparentStatic label;
        ASSERT_TRUE(label.SubclassWindow(window.dialog->GetStatic(1011)));
        const QImage image = window.Grab();
        const QRect area = window.dialog->GetControlRect(1011);
        const Census c = Count(image, area);
        EXPECT_GT(c.white, 10) << "disabled " << disabled;
        // Only white letters (and their anti-aliased edges) over the dark picture.
        EXPECT_GT(c.dark, area.width() * area.height() / 2) << "disabled " << disabled;
        // Right-aligned: the left quarter holds no ink.
        const Census left =
            Count(image, QRect(area.left(), area.top(), area.width() / 4, area.height()));
        EXPECT_EQ(left.white + left.other, 0);
    }
}

TEST(TransparentStatic, OrdinaryLabelKeepsItsOwnBackground) {
    LabelWindow window(SS_RIGHT, "UserName:", false);
    const QImage image = window.Grab();
    const QRect area = window.dialog->GetControlRect(1011);
    const Census c = Count(image, area);
    EXPECT_EQ(c.dark, 0) << "the picture should not show through an ordinary label";
    const QColor background = window.dialog->GetStatic(1011)->palette().color(QPalette::Window);
    EXPECT_EQ(image.pixel(area.topLeft()), background.rgb());
}

TEST(TransparentStatic, CentreImageStyleDrawsOneCentredLine) {
    // Two words that would wrap in a narrow label: one line, centred vertically.
    LabelWindow window(SS_LEFT | SS_CENTERIMAGE, "MAC address and more", false);
    window.dialog->MoveControl(1011, QRect(4, 4, 60, 40));
    CTransparentStatic label;
    label.SubclassWindow(window.dialog->GetStatic(1011));
    const QImage image = window.Grab();
    const QRect area = window.dialog->GetControlRect(1011);
    int top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != DARK) {
                if (top < 0) top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    EXPECT_LT(bottom - top, 16) << "one line only";
    EXPECT_NEAR((top + bottom) / 2.0, area.center().y(), 4.0);
}

namespace {

// WCAG's relative luminance and contrast ratio.
double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// The MAC address on page 6, measured from a grab of the page as a user sees
// it: its letters against the field's own background reach at least 4.5:1
// (a disabled edit drew them #BEBEBE on #EFEFEF, 1.6:1). It stays read-only,
// and the keyboard reaches it: Tab stops there and its text can be copied.
TEST(SettingsPage, MacAddressIsReadableReachableAndCopyable) {
    wiztest::WizardOnSettingsPage page;
    CKVWizardDlg& w = page.wizard;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.widget()));
    platform::Edit* mac = w.GetEdit(res::IDC_EDIT_MAC);
    ASSERT_TRUE(mac && mac->isVisible());
    EXPECT_EQ(w.GetDlgItemText(res::IDC_EDIT_MAC), "00:0A:3B:F1:02:7C");

    const QImage grab = w.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The field's inside, its frame left out, in the grab's pixels.
    const QRect field = mac->geometry().adjusted(3, 3, -3, -3);
    std::map<QRgb, int> counts;
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x) ++counts[grab.pixel(x, y)];
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    // The ink: the colour of the letters' solid strokes, the one farthest
    // from the background.
    QRgb ink = background;
    for (const auto& [colour, n] : counts)
        if (Contrast(colour, background) > Contrast(ink, background)) ink = colour;
    const double ratio = Contrast(ink, background);
    std::printf("MAC address field: text #%06X on #%06X, contrast %.1f:1\n", ink & 0xFFFFFF,
                background & 0xFFFFFF, ratio);
    EXPECT_GE(ratio, 4.5);
    EXPECT_GT(counts.size(), 2u) << "no text drawn in the field";

    EXPECT_TRUE(mac->isReadOnly());
    QTest::keyClicks(mac, "x");
    EXPECT_EQ(w.GetDlgItemText(res::IDC_EDIT_MAC), "00:0A:3B:F1:02:7C");
    // Tab from the field before it in the tab order lands on it.
    w.SetFocusTo(res::IDC_NETMASK);
    QWidget* before = w.widget()->focusWidget();
    for (int i = 0; i < 8 && w.FocusedId() != res::IDC_EDIT_MAC; ++i)
        QTest::keyClick(w.widget()->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(w.FocusedId(), res::IDC_EDIT_MAC) << "Tab never reached the MAC address";
    EXPECT_NE(before, nullptr);
    QApplication::clipboard()->clear();
    QTest::keySequence(mac, QKeySequence::SelectAll);
    QTest::keySequence(mac, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "00:0A:3B:F1:02:7C");
    w.DestroyWindow();
}

TEST(PagePainting, PictureByPageAndSearchState) {
    const int pages[] = {132, 133, 134, 135, 136, 137, 138, 139, 138};
    for (int page = 0; page < 9; ++page) EXPECT_EQ(ui::PagePictureId(page), pages[page]) << page;
    for (int page : {-1, 9, 100}) EXPECT_EQ(ui::PagePictureId(page), 0) << page;
    EXPECT_EQ(CPopupDlg::PictureId(0), 140);
    EXPECT_EQ(CPopupDlg::PictureId(1), 141);
    EXPECT_EQ(CPopupDlg::PictureId(2), 0);
    EXPECT_EQ(CPopupDlg::PictureId(-1), 0);
    // That no page shows picture 142 is seen on the screen (tests/e2e).
}

TEST(PagePainting, NoPicturePaintsNothing) {
    QImage target(50, 50, QImage::Format_RGB32);
    target.fill(DARK);
    {
        QPainter painter(&target);
        res::PaintPicture(painter, 0, 50, 50);
        res::PaintPicture(painter, 999, 50, 50);  // an id with no picture stored
    }
    EXPECT_EQ(Count(target, target.rect()).dark, 50 * 50);
}

TEST(PagePainting, StoredPicturesFillTheWindowFromTheCorner) {
    struct Case {
        int id, width, height;
    };
    for (const Case c :
         {Case{132, 600, 400}, Case{137, 600, 400}, Case{140, 310, 178}, Case{141, 310, 178}}) {
        const platform::Bitmap picture = res::LoadBitmap(c.id);
        ASSERT_FALSE(picture.IsNull()) << c.id;
        EXPECT_EQ(picture.Width(), c.width) << c.id;
        EXPECT_EQ(picture.Height(), c.height) << c.id;
        // The window's client area is the picture less the frame; the copy is cut, not scaled.
        QImage target(c.width - 4, c.height - 4, QImage::Format_RGB32);
        target.fill(Qt::magenta);
        {
            QPainter painter(&target);
            res::PaintPicture(painter, c.id, target.width(), target.height());
        }
        for (const QPoint p : {QPoint(0, 0), QPoint(target.width() - 1, target.height() - 1),
                               QPoint(target.width() / 2, target.height() / 3)})
            EXPECT_EQ(target.pixel(p), picture.Image().pixel(p))
                << c.id << " at " << p.x() << "," << p.y();
    }
}
