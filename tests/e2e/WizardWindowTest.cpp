// The wizard window's layout when it opens; what each page shows on the
// screen; and Esc and Enter on every page: Esc (the cancel command) closes
// the window wherever it is, Enter (the OK command) never does.
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>

#include "link/PopupDlg.h"
#include "platform/DialogTemplate.h"
#include "platform/ListView.h"
#include "platform/MessageBox.h"
#include "res/Templates.h"
#include "tests/support/GuiApp.h"
#include "tests/support/Screen.h"
#include "tests/support/WizardDriver.h"
#include "ui/AboutDlg.h"
#include "wire/Messages.h"

using namespace res;
using namespace wiztest;

namespace {

// A control's rectangle as created from the template, in client pixels.
QRect TemplateRect(int id) {
    const platform::DialogTemplate& t = WizardTemplate();
    const platform::ControlTemplate* c = t.Find(id);
    if (!c) return {};
    const platform::PixelRect r = platform::ToPixels(*c, t);
    return {r.x, r.y, r.width, r.height};
}

int Right(const QRect& r) { return r.x() + r.width(); }  // exclusive, as the layout counts
int Bottom(const QRect& r) { return r.y() + r.height(); }

TEST(WizardWindow, LayoutWhenOpened) {
    CKVWizardDlg wizard;
    RunModal(wizard, [&] {
        EXPECT_EQ(wizard.GetWindowText(), "VEXA configuration wizard");
        EXPECT_EQ(wizard.GetWindowRect().size(), QSize(600, 400));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE((wizard.GetWindowRect().center() - screen.center()).manhattanLength(), 2)
            << "not centred on the screen";
        EXPECT_EQ(wizard.GetControlRect(IDC_DEVICE_LIST), QRect(130, 90, 445, 230));

        // NEXT keeps its size, bottom-right at (590, 390); BACK, then EXIT,
        // 10 px to the left of the one before, on NEXT's row.
        const QRect next = wizard.GetControlRect(IDC_NEXT);
        const QRect back = wizard.GetControlRect(IDC_BACK);
        const QRect exit = wizard.GetControlRect(IDC_EXIT);
        EXPECT_EQ(next.size(), TemplateRect(IDC_NEXT).size());
        EXPECT_EQ(QPoint(Right(next), Bottom(next)), QPoint(590, 390));
        EXPECT_EQ(back.width(), TemplateRect(IDC_BACK).width());
        EXPECT_EQ(exit.width(), TemplateRect(IDC_EXIT).width());
        for (const QRect& r : {back, exit}) {
            EXPECT_EQ(r.y(), next.y());
            EXPECT_EQ(r.height(), next.height());
        }
        EXPECT_EQ(Right(back), next.x() - 10);
        EXPECT_EQ(Right(exit), back.x() - 10);

        // Each port edit keeps its column and takes its combo box's row and
        // (closed) height.
        const std::pair<int, int> rows[] = {{IDC_EDIT_PORT1, IDC_COMBO_TYPE1},
                                            {IDC_EDIT_PORT2, IDC_COMBO_TYPE2},
                                            {IDC_EDIT_PORT3, IDC_COMBO_TYPE3},
                                            {IDC_EDIT_PORT4, IDC_COMBO_TYPE4}};
        for (const auto& [edit, combo] : rows) {
            const QRect e = wizard.GetControlRect(edit);
            const QRect c = wizard.GetControlRect(combo);
            EXPECT_EQ(e.x(), TemplateRect(edit).x()) << edit;
            EXPECT_EQ(e.width(), TemplateRect(edit).width()) << edit;
            EXPECT_EQ(e.y(), c.y()) << edit;
            EXPECT_EQ(e.height(), c.height()) << edit;
            EXPECT_LT(c.height(), TemplateRect(combo).height())
                << combo << " is as tall as its open list";
        }
        // WIFI is never moved.
        EXPECT_EQ(wizard.GetControlRect(IDC_WIFI), TemplateRect(IDC_WIFI));

        // The window menu ends with a separator and the About item.
        const QList<QAction*> items = wizard.SystemMenu()->actions();
        ASSERT_GE(items.size(), 2);
        EXPECT_TRUE(items[items.size() - 2]->isSeparator());
        EXPECT_EQ(items.back()->text().toStdString(), "&About KVWizard...");
        EXPECT_FALSE(wizard.GetIcon(true).isNull());
        EXPECT_FALSE(wizard.GetIcon(false).isNull());

        EXPECT_PAGE(wizard, 0);
        wizard.OnCommand(IDC_BACK, platform::BN_CLICKED);
        EXPECT_PAGE(wizard, 0);
    });
}

// The search popup laid out as it opens, without starting a search.
class QuietPopup : public CPopupDlg {
public:
    QuietPopup() : CPopupDlg(nullptr) {}
    bool OnInitDialog() override {
        platform::Dialog::OnInitDialog();
        LayOut();
        return true;
    }
};

// The wizard, the popup and the About box keep their size: the window
// manager is told minimum = maximum (no resize handles, no maximise, on X11
// and Wayland alike), and neither a resize nor maximising changes it.
TEST(WizardWindow, WindowsKeepTheirSize) {
    CKVWizardDlg wizard;
    QuietPopup popup;
    CAboutDlg about;
    const std::pair<platform::Dialog*, QSize> windows[] = {
        {&wizard, QSize(600, 400)}, {&popup, QSize(314, 182)}, {&about, QSize()}};
    for (const auto& [dialog, size] : windows) {
        ASSERT_TRUE(dialog->Create(true));
        QWidget* w = dialog->widget();
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QSize expected = size.isValid() ? size : dialog->GetWindowRect().size();
        EXPECT_EQ(dialog->GetWindowRect().size(), expected);
        EXPECT_EQ(w->minimumSize(), w->size());
        EXPECT_EQ(w->maximumSize(), w->size());
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->minimumSize(), w->windowHandle()->maximumSize());
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);

        w->resize(w->width() + 200, w->height() + 100);
        w->showMaximized();
        QTest::qWait(50);
        EXPECT_EQ(dialog->GetWindowRect().size(), expected) << "resized or maximised";
        dialog->DestroyWindow();
    }
}

// Two units for the command pages; their acknowledgements come from kvunit.
const std::vector<Unit> kUnits = {
    {{0x00, 0x0A, 0x3B, 0x00, 0x00, 0x01},
     4,
     12,
     {192, 168, 1, 50},
     {255, 255, 255, 0},
     "1234",
     {4001, 4002, 4003, 4004}},
    {{0x00, 0x0A, 0x3B, 0x00, 0x00, 0x02},
     1,
     10,
     {192, 168, 1, 51},
     {255, 255, 255, 0},
     "A;09",
     {4011, 4012, 4013, 4014}},
};

// kvunit plays the two units for a whole suite, so that pages 7 and 8,
// which need an acknowledgement, can be reached.
template <class Param>
class WithUnits : public testing::TestWithParam<Param> {
protected:
    static void SetUpTestSuite() {
        s_units = new UnitsOnSegment(kUnits);
        if (!s_units->Start()) FAIL() << s_units->error();
    }
    static void TearDownTestSuite() {
        delete s_units;
        s_units = nullptr;
    }
    static inline UnitsOnSegment* s_units = nullptr;
};

// A page, and the control holding the focus there (0: wherever the clicks
// that led to the page left it).
struct KeyCase {
    int page;
    int focus;
};

class EveryPage : public WithUnits<KeyCase> {};

TEST_P(EveryPage, EnterStaysEscCloses) {
    const KeyCase c = GetParam();
    BoxRecorder boxes;
    CKVWizardDlg wizard;
    const int result = RunModal(wizard, [&] {
        ASSERT_TRUE(BringToPage(wizard, c.page, kUnits));
        ASSERT_PAGE(wizard, c.page);
        if (c.focus) {
            QWidget* target = wizard.GetDlgItem(c.focus);
            ASSERT_TRUE(target && target->isVisible());
            // The focus alone: a click would also open a drop-down list.
            target->setFocus(Qt::MouseFocusReason);
            ASSERT_EQ(wizard.FocusedId(), c.focus);
        }
        ASSERT_TRUE(PressKey(wizard, Qt::Key_Return));
        ASSERT_TRUE(PressKey(wizard, Qt::Key_Enter, Qt::KeypadModifier));
        QTest::qWait(50);
        EXPECT_FALSE(wizard.IsEnded()) << "Enter closed the window";
        EXPECT_PAGE(wizard, c.page);
        ASSERT_TRUE(PressKey(wizard, Qt::Key_Escape));
        EXPECT_TRUE(wizard.IsEnded()) << "Esc left the window open";
        EXPECT_FALSE(wizard.IsWindowVisible());
    });
    EXPECT_EQ(result, platform::IDCANCEL);
    ExpectNoBoxes(boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EveryPage,
    testing::Values(KeyCase{0, 0}, KeyCase{1, 0}, KeyCase{2, 0}, KeyCase{3, 0}, KeyCase{4, 0},
                    KeyCase{5, 0}, KeyCase{5, IDC_DEVICE_LIST}, KeyCase{6, 0},
                    KeyCase{6, IDC_EDIT_PORT2}, KeyCase{6, IDC_COMBO_TYPE3},
                    KeyCase{6, IDC_IPADDRESS}, KeyCase{7, 0}, KeyCase{8, 0},
                    KeyCase{8, IDC_EDIT_PASSWORD}, KeyCase{8, IDC_COMBO_CONNECTION}),
    [](const testing::TestParamInfo<KeyCase>& info) {
        return "Page" + std::to_string(info.param.page) +
               (info.param.focus ? "In" + std::to_string(info.param.focus) : std::string());
    });

// What the window shows on each page: its picture wherever no control
// covers it, the settings form's labels as white letters on that picture,
// the wireless form's as ordinary labels, and the list's columns.
class PageOnScreen : public WithUnits<int> {};

// "" when the device list shows its four headed columns as a user expects.
std::string ColumnsMismatch(platform::ListView* list) {
    struct Column {
        const char* heading;
        int width;
    };
    const Column columns[] = {
        {"VEXA MAC Address", 150}, {"Firmware", 60}, {"IP Address", 130}, {"Netmask", 130}};
    std::string out;
    const QHeaderView* header = list->horizontalHeader();
    if (!header->isVisible()) out += "no column headings; ";
    if (list->columnCount() != 4) return out + std::to_string(list->columnCount()) + " columns";
    int x = 0;
    for (int c = 0; c < 4; ++c) {
        const QTableWidgetItem* item = list->horizontalHeaderItem(c);
        const std::string heading = item ? item->text().toStdString() : "";
        if (heading != columns[c].heading)
            out += "column " + std::to_string(c) + " reads \"" + heading + "\"; ";
        if (header->sectionSize(c) != columns[c].width || header->sectionPosition(c) != x)
            out += "column " + std::to_string(c) + " is not " + std::to_string(columns[c].width) +
                   " px wide at " + std::to_string(x) + "; ";
        if (item && !(item->textAlignment() & Qt::AlignLeft))
            out += "column " + std::to_string(c) + " not left-aligned; ";
        x += columns[c].width;
    }
    if (header->sectionsClickable()) out += "headings sort when clicked; ";
    if (list->verticalHeader()->isVisible()) out += "row numbers shown; ";
    if (!list->showGrid()) out += "no grid lines; ";
    if (list->selectionBehavior() != QAbstractItemView::SelectRows) out += "selection by cell; ";
    if (list->selectionMode() != QAbstractItemView::SingleSelection)
        out += "more than one row can be chosen; ";
    return out;
}

TEST_P(PageOnScreen, ItsPictureLabelsAndList) {
    const int page = GetParam();
    // Pages 6 and 8 share the configuration picture; no page shows 142.
    const int pictures[] = {132, 133, 134, 135, 136, 137, 138, 139, 138};
    BoxRecorder boxes;
    CKVWizardDlg wizard;
    RunModal(wizard, [&] {
        // Shown first, so the page is what the window repaints when it turns
        // to it, not its first paint.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.widget()));
        ASSERT_TRUE(BringToPage(wizard, page, kUnits));
        ASSERT_PAGE(wizard, page);
        std::vector<LabelCheck> labels;
        if (page == 6) labels = SettingsFormLabels();
        if (page == 8) labels = WirelessFormLabels();
        EXPECT_EQ(ScreenMismatch(wizard.widget(), platform::MODAL_FRAME_PX, pictures[page], labels),
                  "");
        if (page == 5) {
            EXPECT_EQ(ColumnsMismatch(wizard.GetListView(IDC_DEVICE_LIST)), "");
        }
    });
    ExpectNoBoxes(boxes);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageOnScreen, testing::Range(0, 9),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Page" + std::to_string(info.param);
                         });

}  // namespace

// A new search frees the records, the chosen one with them: neither command
// can be built from it afterwards (both give up before their socket), and
// no box follows.
TEST(WizardWindow, FreeingTheRecordsForgetsTheChosenUnit) {
    BoxRecorder boxes;
    WizardOnSettingsPage page(kUnits);
    CKVWizardDlg& wizard = page.wizard;
    ASSERT_EQ(wizard.ChosenDevice(), wizard.FoundDevices().front().get());

    wizard.FreeFoundDevices();
    EXPECT_TRUE(wizard.FoundDevices().empty());
    EXPECT_EQ(wizard.ChosenDevice(), nullptr);
    EXPECT_FALSE(wizard.SendNetworkSettings());
    EXPECT_FALSE(wizard.SendWirelessSettings());
    ExpectNoBoxes(boxes);
    wizard.DestroyWindow();
}

// Closes every message box that comes up, as the user does (Enter, Esc or a
// click on OK), and keeps what the user saw of each.
class BoxCloser {
public:
    enum Close { Enter, Escape, ClickOk };
    struct Seen {
        std::string text, caption;
        int buttons = 0;
        bool overTheWizard = false;
        int pageUnderBox = -1;
    };
    BoxCloser(CKVWizardDlg& wizard, Close close) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, &wizard, close] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == m_last) return;
            m_last = box;
            seen.push_back({box->text().toStdString(), box->windowTitle().toStdString(),
                            int(box->buttons().size()), box->parentWidget() == wizard.widget(),
                            wizard.Page()});
            if (close == ClickOk)
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            else
                QTest::keyClick(box, close == Enter ? Qt::Key_Return : Qt::Key_Escape);
        });
        m_timer.start(20);
    }
    std::vector<Seen> seen;

private:
    QTimer m_timer;
    QObject* m_last = nullptr;
};

// Every way a command can fail, on every button that sends one, through the
// real message boxes: the user is told once, by a box that comes up modal
// over the wizard with OK alone while the page is still the same; whichever
// way the box is closed, the wizard stays open on that page with the entries
// as typed and, for a field's fault, the focus in that field; the unit
// received the command only when the entries passed. The next press, the
// cause gone, goes on. A failure taken for success would show the next page.
TEST(WizardWindow, EveryFailedCommandStaysOnItsPageAfterItsBox) {
    const std::string reserved = "Tcp port number cannot be 3000 or 5000-5010.";
    struct Case {
        const char* name;
        int page;  // 6, the settings form, or 8, the wireless form
        int button;
        std::array<std::string, 4> ports;  // typed on page 6
        bool unitAcknowledges;
        std::string text, caption;
        int focus;  // 0: not a field's fault
        BoxCloser::Close close;
        const char* sent;  // the command the unit received, or nothing
    };
    const std::array<std::string, 4> good = {"4001", "4002", "4003", "4004"};
    const std::array<std::string, 4> port1Reserved = {"3000", "4002", "4003", "4004"};
    const Case cases[] = {
        {"NEXT, reserved port", 6, IDC_NEXT, port1Reserved, true, reserved, "Error", IDC_EDIT_PORT1,
         BoxCloser::Enter, nullptr},
        {"WIFI, reserved port", 6, IDC_WIFI, port1Reserved, true, reserved, "Error", IDC_EDIT_PORT1,
         BoxCloser::ClickOk, nullptr},
        {"NEXT, port that is no number",
         6,
         IDC_NEXT,
         {"4001", "abc", "4003", "4004"},
         true,
         kv::WHOLE_NUMBER_MESSAGE,
         platform::ProgramBaseName(),
         IDC_EDIT_PORT2,
         BoxCloser::Escape,
         nullptr},
        {"WIFI, empty port",
         6,
         IDC_WIFI,
         {"4001", "4002", "4003", ""},
         true,
         kv::WHOLE_NUMBER_MESSAGE,
         platform::ProgramBaseName(),
         IDC_EDIT_PORT4,
         BoxCloser::Enter,
         nullptr},
        {"NEXT, no acknowledgement", 6, IDC_NEXT, good, false, "Cannot configure device!", "Error",
         0, BoxCloser::ClickOk, "KVS"},
        {"WIFI, no acknowledgement", 6, IDC_WIFI, good, false, "Cannot configure device!", "Error",
         0, BoxCloser::Escape, "KVS"},
        {"NEXT on the wireless form, no acknowledgement", 8, IDC_NEXT, good, false,
         "Cannot configure device!", "Error", 0, BoxCloser::Enter, "KVI"},
    };
    std::unique_ptr<UnitsOnSegment> units;
    // kvunit, acknowledging or not, from now on, with an empty log.
    const auto unitThat = [&](bool acknowledges) {
        units.reset();
        units = std::make_unique<UnitsOnSegment>(
            kUnits,
            acknowledges ? std::vector<std::string>{} : std::vector<std::string>{"--no-ack"});
        return units->Start();
    };
    CKVWizardDlg wizard;
    RunModal(wizard, [&] {
        ASSERT_TRUE(unitThat(true)) << units->error();
        ASSERT_TRUE(BringToPage(wizard, 6, kUnits));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.page == 8 && wizard.Page() == 6) {
                // Once the unit answers, WIFI goes on to the wireless form.
                ASSERT_TRUE(unitThat(true)) << units->error();
                for (int k = 0; k < 4; ++k) ASSERT_TRUE(TypeInto(wizard, PORT_EDITS[k], good[k]));
                ASSERT_TRUE(Click(wizard, IDC_WIFI));
                ASSERT_PAGE(wizard, 8);
            }
            ASSERT_TRUE(unitThat(c.unitAcknowledges)) << units->error();
            if (c.page == 6) {
                for (int k = 0; k < 4; ++k)
                    ASSERT_TRUE(TypeInto(wizard, PORT_EDITS[k], c.ports[size_t(k)]));
                wizard.SetFocusTo(IDC_COMBO_TYPE2);
            } else {
                ASSERT_TRUE(TypeInto(wizard, IDC_EDIT_USERNAME, "alice"));
            }

            BoxCloser boxes(wizard, c.close);
            ASSERT_TRUE(Click(wizard, c.button));
            QTest::qWait(100);  // time for a second box, or a late datagram
            ASSERT_EQ(boxes.seen.size(), 1u) << "the user was not told exactly once";
            const BoxCloser::Seen& box = boxes.seen.front();
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(box.caption, c.caption);
            EXPECT_EQ(box.buttons, 1);
            EXPECT_TRUE(box.overTheWizard);
            EXPECT_EQ(box.pageUnderBox, c.page);

            EXPECT_FALSE(wizard.IsEnded()) << "closing the box closed the wizard";
            EXPECT_EQ(QApplication::activeModalWidget(), wizard.widget());
            EXPECT_PAGE(wizard, c.page);
            if (c.page == 6) {
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(wizard.GetDlgItemText(PORT_EDITS[k]), c.ports[size_t(k)]);
            } else {
                EXPECT_EQ(wizard.GetDlgItemText(IDC_EDIT_USERNAME), "alice");
            }
            if (c.focus) {
                EXPECT_EQ(wizard.FocusedId(), c.focus);
            }
            for (const char* kind : {"KVS", "KVI"}) {
                const bool wanted = c.sent && std::string(c.sent) == kind;
                if (wanted) units->kvunit().WaitForEvents("recv", kind, 1);
                EXPECT_EQ(units->Count("recv", kind), wanted ? 1u : 0u) << kind;
            }
        }

        // The unit answers again: the next press on the wireless form
        // completes, with what was typed there.
        ASSERT_TRUE(unitThat(true)) << units->error();
        ASSERT_TRUE(Click(wizard, IDC_NEXT));
        EXPECT_PAGE(wizard, 7);
        const auto applied = units->kvunit().WaitForEvents("apply", "KVI", 1);
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0].Get("user"), "alice");
    });
    EXPECT_EQ(wizard.widget(), nullptr);
    EXPECT_TRUE(wizard.FoundDevices().empty()) << "the records outlived the window";
}
