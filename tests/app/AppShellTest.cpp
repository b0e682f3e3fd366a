// The application shell: start-up with and without a socket layer, and the
// About box behind the wizard's window-menu commands.
#include <filesystem>

#include "app/KVWizardApp.h"
#include "tests/support/GuiApp.h"
#include "tests/support/WizardDriver.h"

using namespace res;
using namespace wiztest;

namespace {

// The application with a socket layer that fails when told to.
class ShellApp : public CKVWizardApp {
public:
    explicit ShellApp(bool socketsFail) : m_socketsFail(socketsFail) {}
    int starts = 0;

protected:
    bool StartSocketLayer() override {
        ++starts;
        return m_socketsFail ? false : CKVWizardApp::StartSocketLayer();
    }

private:
    bool m_socketsFail;
};

// Every wizard window that shows up while it lives is counted and cancelled,
// so a start-up that should show none cannot hang the test.
class WizardWindows {
public:
    WizardWindows() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() &&
                    w->objectName() == QStringLiteral("dialog%1").arg(IDD_KVWIZARD_DIALOG) &&
                    !m_seen.contains(w)) {
                    m_seen.append(w);
                    ++shown;
                    QTest::keyClick(w, Qt::Key_Escape);
                }
        });
        m_timer.start(10);
    }
    int shown = 0;

private:
    QTimer m_timer;
    QList<QWidget*> m_seen;
};

TEST(AppShell, SocketFailureShowsOneBoxAndNoWizard) {
    BoxRecorder boxes;
    WizardWindows windows;
    ShellApp app(true);
    EXPECT_FALSE(app.InitInstance());
    QTest::qWait(100);
    EXPECT_EQ(app.starts, 1);
    EXPECT_EQ(windows.shown, 0) << "the wizard appeared without a socket layer";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Windows sockets initialization failed.");
    // Captioned with the program file's base name.
    EXPECT_EQ(boxes.boxes[0].caption,
              std::filesystem::read_symlink("/proc/self/exe").stem().string());
}

TEST(AppShell, StartsTheWizardAndEndsWhenItCloses) {
    BoxRecorder boxes;
    WizardWindows windows;
    ShellApp app(false);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.starts, 1);
    EXPECT_EQ(windows.shown, 1);
    EXPECT_TRUE(boxes.boxes.empty());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString() << " is still up";
}

// Window-menu commands: the low four bits do not count, so 16 to 31 all open
// the About box; the wizard stays as it was.
TEST(AppShell, AboutFromSystemCommands) {
    struct Case {
        unsigned id;
        bool opensAbout;
    };
    const Case cases[] = {{16, true}, {17, true},  {24, true},  {31, true},
                          {0, false}, {15, false}, {32, false}, {0x30, false}};
    CKVWizardDlg wizard;
    RunModal(wizard, [&] {
        ASSERT_TRUE(Click(wizard, IDC_NEXT));
        for (const Case& c : cases) {
            std::string caption;
            std::vector<std::string> texts;
            WhenReady closeAbout([] { return ModalOf(IDD_ABOUTBOX) != nullptr; },
                                 [&] {
                                     QWidget* about = ModalOf(IDD_ABOUTBOX);
                                     caption = about->windowTitle().toStdString();
                                     texts = LabelTexts(about);
                                     QTest::mouseClick(ChildControl(about, platform::IDOK),
                                                       Qt::LeftButton);
                                 });
            wizard.OnSysCommand(c.id, 0);
            QTest::qWait(c.opensAbout ? 0 : 60);
            EXPECT_EQ(closeAbout.done(), c.opensAbout) << "command " << c.id;
            if (c.opensAbout) {
                EXPECT_EQ(caption, "About KVWizard");
                EXPECT_NE(std::find(texts.begin(), texts.end(), "KVWizard Version 4.0"),
                          texts.end());
            }
            EXPECT_EQ(ModalOf(IDD_ABOUTBOX), nullptr);
            EXPECT_PAGE(wizard, 1) << "after command " << c.id;
        }

        // The same box from the window menu: each window-menu key opens it
        // from the focused control, A (the item's mnemonic) chooses About.
        struct Key {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        for (const Key& k : {Key{"Alt+Space", Qt::Key_Space, Qt::AltModifier},
                             Key{"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
                             Key{"Menu", Qt::Key_Menu, Qt::NoModifier}}) {
            SCOPED_TRACE(k.name);
            bool opened = false;
            WhenReady closeAbout([] { return ModalOf(IDD_ABOUTBOX) != nullptr; },
                                 [&] {
                                     opened = true;
                                     QTest::keyClick(ModalOf(IDD_ABOUTBOX), Qt::Key_Escape);
                                 });
            ASSERT_TRUE(PressKey(wizard, k.key, k.modifiers));
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_TRUE(menu) << "no window menu opened";
            QTest::keyClick(menu, Qt::Key_A);
            EXPECT_TRUE(WaitUntil([&] { return opened && !ModalOf(IDD_ABOUTBOX); }, 3000));
            EXPECT_PAGE(wizard, 1);
        }
    });
}

}  // namespace
