// The wizard natively on Wayland: a headless weston of its own in the
// private network (scripts/wayland-run), kvunit playing three units on the
// segment. The window maps at 600 x 400 and asks the compositor for exactly
// that size; a real search lists the units.

#include "platform/ListView.h"
#include "tests/support/GuiApp.h"
#include "tests/support/WizardDriver.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QWindow>

#include <cstdlib>

using namespace res;
using namespace wiztest;

namespace {

// The sizes this client asked the compositor for, as the protocol log of
// scripts/wayland-run shows them: "min 600x400" and "max 600x400" lines.
QStringList SizeRequests() {
    QFile log(qEnvironmentVariable("KV_WAYLAND_LOG"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression request(
        QStringLiteral("xdg_toplevel@\\d+\\.set_(min|max)_size\\((\\d+), (\\d+)\\)"));
    QStringList found;
    for (auto m = request.globalMatch(QString::fromUtf8(log.readAll())); m.hasNext();) {
        const QRegularExpressionMatch one = m.next();
        found << one.captured(1) + " " + one.captured(2) + "x" + one.captured(3);
    }
    return found;
}

// Libraries of a graphics driver mapped into this process: a vendor's EGL
// (libEGL_mesa, libEGL_nvidia...) or a DRI driver. libEGL.so.1 itself is
// only the dispatcher Qt links against, and loads no driver.
QStringList DriverLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(no /proc/self/maps)")};
    QStringList found;
    static const QRegularExpression driver(QStringLiteral("/(libEGL_[^/]*|[^/]*_dri\\.so)$"));
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch m = driver.match(QString::fromUtf8(line.trimmed()));
        if (m.hasMatch() && !found.contains(m.captured(1))) found << m.captured(1);
    }
    return found;
}

TEST(Wayland, WizardMapsAt600x400AndASearchListsTheUnits) {
    // scripts/wayland-run reports the test skipped where no compositor can
    // start; under it, anything but Wayland is a fault.
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "wayland")
        << "run it under scripts/wayland-run";
    UnitsOnSegment units(THREE_UNITS);
    ASSERT_TRUE(units.Start()) << units.error();
    BoxRecorder boxes;
    CKVWizardDlg wizard;
    bool popupMapped = false;
    QSize popupSize;
    std::string list;
    RunModal(wizard, [&] {
        QWidget* window = wizard.widget();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000)) << "the wizard never mapped";
        EXPECT_EQ(window->windowHandle()->size(), QSize(600, 400));
        EXPECT_EQ(wizard.GetWindowRect().size(), QSize(600, 400));

        // The search popup maps natively too, over the wizard.
        WhenReady popup([] { return ModalOf(IDD_POPUP_DIALOG) != nullptr; },
                        [&] {
                            QWidget* p = ModalOf(IDD_POPUP_DIALOG);
                            popupMapped = QTest::qWaitForWindowExposed(p, 4000);
                            popupSize = p->windowHandle()->size();
                        });
        for (int page = 1; page <= 4; ++page) ASSERT_TRUE(Click(wizard, IDC_NEXT));
        ASSERT_PAGE(wizard, 5);
        auto* rows = wizard.GetListView(IDC_DEVICE_LIST);
        ASSERT_NE(rows, nullptr);
        for (int r = 0; r < rows->ItemCount(); ++r) list += RowTexts(rows, r)[0] + " ";
        ASSERT_TRUE(Click(wizard, IDC_EXIT));
    });
    EXPECT_TRUE(popupMapped);
    EXPECT_EQ(popupSize, QSize(314, 182));
    EXPECT_EQ(list, THREE_UNITS[0].MacText() + " " + THREE_UNITS[1].MacText() + " " +
                        THREE_UNITS[2].MacText() + " ");
    ExpectNoBoxes(boxes);

    // Minimum = maximum: the compositor offers no resizing and no maximise.
    const QStringList sizes = SizeRequests();
    EXPECT_TRUE(sizes.contains("min 600x400") && sizes.contains("max 600x400"))
        << sizes.join(", ").toStdString();
    EXPECT_TRUE(sizes.contains("min 314x182") && sizes.contains("max 314x182"))
        << sizes.join(", ").toStdString();
    EXPECT_FALSE(sizes.contains("max 0x0")) << "a window asked for no maximum size";

    // The wizard paints with the CPU: no graphics driver was loaded for it,
    // so what a machine's driver does cannot decide this test.
    EXPECT_EQ(DriverLibraries().join(", ").toStdString(), "");
}

}  // namespace
