// kvrender draws each page and each popup state as the program shows it:
// the page's picture wherever no control covers it, the settings form's
// labels as white letters on it, the wireless form's as ordinary labels.
// Each render is run as the real program and its PNG read back.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "link/PopupDlg.h"
#include "platform/DialogTemplate.h"
#include "tests/support/GuiApp.h"
#include "tests/support/Screen.h"
#include "tests/support/WizardDriver.h"
#include "ui/AboutDlg.h"

namespace {

using namespace wiztest;

// The popup laid out as it opens, without its socket and timer.
class LaidOutPopup : public CPopupDlg {
public:
    LaidOutPopup() : CPopupDlg(nullptr) {}
    bool OnInitDialog() override {
        platform::Dialog::OnInitDialog();
        LayOut();
        return true;
    }
};

// kvrender's picture of args, cut to the window's client area; null when it failed.
QImage Render(const QStringList& args) {
    QTemporaryDir dir;
    const QString png = dir.path() + "/shot.png";
    QProcess render;
    render.start(QStringLiteral(KVRENDER), args + QStringList{png});
    if (!render.waitForFinished(30000) || render.exitCode() != 0) {
        ADD_FAILURE() << "kvrender " << args.join(' ').toStdString()
                      << " failed: " << render.readAllStandardError().toStdString();
        return {};
    }
    return QImage(png);
}

QImage ClientArea(const QImage& shot) {
    const int f = platform::MODAL_FRAME_PX;
    return shot.copy(shot.rect().adjusted(f, f, -f, -f));
}

std::vector<std::pair<QRect, LabelCheck>> Placed(platform::Dialog& window,
                                                 const std::vector<LabelCheck>& labels) {
    std::vector<std::pair<QRect, LabelCheck>> placed;
    for (const LabelCheck& l : labels) placed.push_back({window.GetControlRect(l.id), l});
    return placed;
}

TEST(KvrenderDraws, EveryPageAsTheWindowShowsIt) {
    // Where the controls lie is the window's own layout; which are shown,
    // and which picture, is what a user sees on each page.
    CKVWizardDlg layout;
    ASSERT_TRUE(layout.Create(false));
    const int pictures[] = {132, 133, 134, 135, 136, 137, 138, 139, 138};
    for (int page = 0; page <= 8; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const QImage shot = Render({"--page", QString::number(page)});
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), QSize(600, 400));
        std::vector<QRect> covered;
        for (int id : VisibleOnPage(page)) covered.push_back(layout.GetControlRect(id));
        std::vector<LabelCheck> labels;
        if (page == 6) labels = SettingsFormLabels();
        if (page == 8) labels = WirelessFormLabels();
        EXPECT_EQ(ImageMismatch(ClientArea(shot), pictures[page], covered, Placed(layout, labels)),
                  "");
    }
    layout.DestroyWindow();
}

TEST(KvrenderDraws, BothPopupStatesAndTheAboutBox) {
    LaidOutPopup popup;
    ASSERT_TRUE(popup.Create(false));
    struct Case {
        int state, picture;
        bool buttons;  // EXIT and "Try again", shown once nothing was found
    };
    for (const Case& c : {Case{0, 140, false}, Case{1, 141, true}}) {
        SCOPED_TRACE("popup state " + std::to_string(c.state));
        const QImage shot = Render({"--popup", QString::number(c.state)});
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), QSize(314, 182));
        std::vector<QRect> covered;
        if (c.buttons)
            covered = {popup.GetControlRect(res::IDC_POPUP_EXIT),
                       popup.GetControlRect(res::IDC_POPUP_TRY_AGAIN)};
        EXPECT_EQ(ImageMismatch(ClientArea(shot), c.picture, covered), "");
    }
    popup.DestroyWindow();

    // The About box has no picture: its own size, and something drawn.
    CAboutDlg about;
    ASSERT_TRUE(about.Create(false));
    const QImage shot = Render({"--about"});
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), about.GetWindowRect().size());
    EXPECT_GT(shot.convertToFormat(QImage::Format_Indexed8).colorCount(), 2);
    about.DestroyWindow();
}

}  // namespace
