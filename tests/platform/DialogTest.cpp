// The dialog machinery driven through real widgets on the offscreen platform.

#include "platform/ComboBox.h"
#include "platform/DataExchange.h"
#include "platform/Dialog.h"
#include "platform/Edit.h"
#include "platform/IpAddressCtrl.h"
#include "platform/ListView.h"
#include "platform/MessageBox.h"
#include "platform/Static.h"
#include "platform/StaticControl.h"

#include "tests/support/GuiApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Every id appears once in TestTemplate, so lookups by id through GetDlgItem, MapCommand and the
// data exchange each reach one control.
constexpr int EDIT_A = 10, EDIT_B = 11, EDIT_C = 12, EDIT_D = 13;
constexpr int COMBO = 20, ADDRESS = 30, LIST = 40, LABEL = 50, FLAT = 60;

// Built on the first call and returned as the same object afterwards; every TestDialog is
// constructed from it, so a change here reaches every test that uses TestDialog.
const DialogTemplate& TestTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = 900;
        d.cx = 200;
        d.cy = 150;
        d.caption = "Test";
        d.systemMenu = true;
        // Four edits 12 units high stacked every 14 units (EDIT_A centred by ES_CENTER), a
        // three-item drop-down list, an address field, a list view, a label and a flat push
        // button.
        d.controls = {
            {.id = EDIT_A,
             .kind = ControlKind::Edit,
             .x = 10,
             .y = 10,
             .cx = 40,
             .cy = 12,
             .style = ES_CENTER},
            {.id = EDIT_B, .kind = ControlKind::Edit, .x = 10, .y = 24, .cx = 40, .cy = 12},
            {.id = EDIT_C, .kind = ControlKind::Edit, .x = 10, .y = 38, .cx = 40, .cy = 12},
            {.id = EDIT_D, .kind = ControlKind::Edit, .x = 10, .y = 52, .cx = 40, .cy = 12},
            {.id = COMBO,
             .kind = ControlKind::ComboDropList,
             .x = 60,
             .y = 10,
             .cx = 80,
             .cy = 60,
             .items = {"zero", "one", "two"}},
            {.id = ADDRESS, .kind = ControlKind::IpAddress, .x = 60, .y = 30, .cx = 104, .cy = 12},
            {.id = LIST, .kind = ControlKind::ListView, .x = 10, .y = 70, .cx = 180, .cy = 60},
            {.id = LABEL,
             .kind = ControlKind::Label,
             .text = "Label",
             .x = 60,
             .y = 50,
             .cx = 40,
             .cy = 9},
            {.id = FLAT,
             .kind = ControlKind::PushButton,
             .text = "GO",
             .x = 150,
             .y = 10,
             .cx = 40,
             .cy = 15,
             .style = BS_FLAT},
        };
        return d;
    }();
    return t;
}

// Records what the framework calls.
class TestDialog : public Dialog {
public:
    // The optional parent makes this dialog owned by another Dialog, which
    // ChildIsCentredOverItsOwner uses for centring.
    explicit TestDialog(Dialog* parent = nullptr) : Dialog(TestTemplate(), parent) {}
    // Called here, inside TestDialog's own destructor, the recording override still runs, so a
    // dialog left open at the end of a test is still destroyed and recorded.
    ~TestDialog() override { DestroyWindow(); }

    // Handler names in the order the framework called them; the tests compare whole sequences such
    // as init, ok, destroy.
    std::vector<std::string> calls;
    std::vector<int> ticks;
    std::vector<unsigned> sysCommands;
    // Runs after the base initialisation, letting a test end, move or resize the dialog while it
    // is being initialised.
    std::function<void()> onInit;
    // Set by DestroyWindow to whether the widget was already gone by the time the base call
    // returned.
    bool windowGoneAtDestroyEnd = false;

    // Exchanged with EDIT_A to EDIT_D; the defaults 11, 22, 33 and 44 let the data-exchange tests
    // tell an untouched port from one that was read.
    unsigned ports[4] = {11, 22, 33, 44};
    // -1 stands for no combo item chosen, which is also what reading an empty combo gives.
    int choice = -1;
    std::string name = " ";

    // Returns true after recording init and running the base, which writes the members out to the
    // controls, and only then runs onInit.
    bool OnInitDialog() override {
        calls.push_back("init");
        Dialog::OnInitDialog();
        if (onInit) onInit();
        return true;
    }
    void OnOK() override {
        calls.push_back("ok");
        Dialog::OnOK();
    }
    void OnCancel() override {
        calls.push_back("cancel");
        Dialog::OnCancel();
    }
    // With no widget this returns false without recording, so the destructor's call after DoModal
    // or after an explicit DestroyWindow adds no second destroy entry.
    bool DestroyWindow() override {
        if (!widget()) return false;
        calls.push_back("destroy");
        const bool result = Dialog::DestroyWindow();
        windowGoneAtDestroyEnd = widget() == nullptr;
        return result;
    }
    // Only the timer id is kept; TimerTicks checks both the count and the time of arrival.
    void OnTimer(int id) override { ticks.push_back(id); }
    // The base call is kept so that window-menu items such as Close still do their normal work
    // after being recorded.
    void OnSysCommand(unsigned id, long lParam) override {
        sysCommands.push_back(id);
        Dialog::OnSysCommand(id, lParam);
    }
    // Each port is read and range-checked before the next one, and the combo comes last, so a
    // failing port stops the exchange before any later port and before choice is touched.
    void DoDataExchange(DataExchange& dx) override {
        const int ids[4] = {EDIT_A, EDIT_B, EDIT_C, EDIT_D};
        for (int i = 0; i < 4; ++i) {
            DDX_Text(dx, ids[i], ports[i]);
            DDV_MinMaxUInt(dx, ports[i], 1, 65535);
        }
        DDX_CBIndex(dx, COMBO, choice);
    }
};

// Collects message boxes for the length of a test.
struct Boxes {
    // Text and caption pairs in the order the boxes were raised.
    std::vector<std::pair<std::string, std::string>> seen;
    Boxes() {
        // While a Boxes lives, message boxes are reported here and return at once;
        // RealBoxIsModalWithOkAloneAndReturnsWhenClosed creates no Boxes and gets a real box.
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption) {
            seen.emplace_back(text, caption);
        });
    }
    // Clearing the handler on destruction keeps later tests from reporting into a vector that no
    // longer exists.
    ~Boxes() { SetMessageBoxHandler(nullptr); }
};

// Runs action once the modal loop is running.
void WhenRunning(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

}  // namespace

// Esc must reach OnCancel, and Return or Enter must reach OnOK, even when a list or a combo holds
// the focus, and DoModal must return only after the window has been destroyed.
TEST(Dialog, DoModalRoutesEscAndEnterAndDestroysBeforeReturning) {
    struct Case {
        Qt::Key key;
        int focus;  // control holding the focus when the key comes
        const char* handler;
        int result;
    };
    for (const Case c :
         {Case{Qt::Key_Escape, EDIT_B, "cancel", IDCANCEL},
          Case{Qt::Key_Return, EDIT_A, "ok", IDOK}, Case{Qt::Key_Enter, LIST, "ok", IDOK},
          Case{Qt::Key_Escape, COMBO, "cancel", IDCANCEL}}) {
        TestDialog dialog;
        // A QPointer nulls itself when its widget is deleted, so it shows whether the window
        // outlived DoModal without reading freed memory.
        QPointer<QWidget> window;
        WhenRunning([&] {
            window = dialog.widget();
            ASSERT_TRUE(dialog.IsWindowVisible());
            dialog.SetFocusTo(c.focus);
            QTest::keyClick(dialog.GetDlgItem(c.focus), c.key);
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(result, c.result) << c.handler;
        // One handler and one destroy: the destructor's later DestroyWindow finds no widget and
        // records nothing.
        const std::vector<std::string> want = {"init", c.handler, "destroy"};
        EXPECT_EQ(dialog.calls, want);
        EXPECT_TRUE(dialog.windowGoneAtDestroyEnd);
        EXPECT_TRUE(window.isNull()) << "the window outlived DoModal";
        EXPECT_EQ(dialog.widget(), nullptr);
    }
}

// EndDialog called from OnInitDialog makes DoModal return that code without waiting in the modal
// loop, and the window is gone on return.
TEST(Dialog, EndDialogDuringInitialisationSkipsTheLoop) {
    TestDialog dialog;
    dialog.onInit = [&] { dialog.EndDialog(IDOK); };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.widget(), nullptr);
}

TEST(Dialog, ClickAndFocusLossReachTheCommandTable) {
    TestDialog dialog;
    std::vector<std::string> commands;
    // Each mapping ties a control id and a notification code to a callback; both are registered
    // before Create here.
    dialog.MapCommand(FLAT, BN_CLICKED, [&] { commands.push_back("flat clicked"); });
    dialog.MapCommand(EDIT_A, EN_KILLFOCUS, [&] { commands.push_back("A lost focus"); });
    ASSERT_TRUE(dialog.Create());
    // Making the window active lets focus changes deliver focus-in and focus-out events, which
    // EN_KILLFOCUS depends on.
    QApplication::setActiveWindow(dialog.widget());
    dialog.SetFocusTo(EDIT_A);

    // Clicking the button takes the focus from A, as a click on a push button does.
    QTest::mouseClick(dialog.GetDlgItem(FLAT), Qt::LeftButton);
    EXPECT_EQ(dialog.FocusedId(), FLAT);
    dialog.SetFocusTo(EDIT_A);
    dialog.SetFocusTo(EDIT_B);
    // The click first takes the focus from A (kill-focus), and only then is the click reported;
    // moving from A to B reports A again, while the move from FLAT back to A reports nothing
    // because FLAT has no kill-focus mapping.
    const std::vector<std::string> want = {"A lost focus", "flat clicked", "A lost focus"};
    EXPECT_EQ(commands, want);
    EXPECT_EQ(dialog.FocusedId(), EDIT_B);

    // A hidden button is not under the pointer any more.
    const QPoint centre = dialog.GetControlRect(FLAT).center();
    EXPECT_EQ(dialog.widget()->childAt(centre), dialog.GetDlgItem(FLAT));
    dialog.ShowControl(FLAT, false);
    EXPECT_FALSE(dialog.IsControlVisible(FLAT));
    // Hiding a control also removes it from hit testing, so nothing is found at that point.
    EXPECT_EQ(dialog.widget()->childAt(centre), nullptr);
}

TEST(Dialog, TimerTicksFirstAfterOnePeriodAndNeverAfterDestroyWindow) {
    constexpr int PERIOD = 100;
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(false));
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(dialog.SetTimer(7, PERIOD), 7);
    qint64 firstTick = -1;
    // Polls in 5 ms slices for up to two seconds, stamping the time at which the first tick
    // arrives.
    while (dialog.ticks.empty() && clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!dialog.ticks.empty()) firstTick = clock.elapsed();
    }
    ASSERT_EQ(dialog.ticks, std::vector<int>{7});
    // A first tick earlier than one period, allowing 5 ms of timer slack, would mean the timer
    // fired as soon as it started.
    EXPECT_GE(firstTick, PERIOD - 5);  // the timer's own granularity, not a tick at start

    // Two more periods plus 50 ms of margin must bring the total to at least two ticks.
    QTest::qWait(PERIOD * 2 + 50);
    EXPECT_GE(dialog.ticks.size(), 2u);
    // Destroying the window must stop its timers: no tick arrives during the following three
    // periods.
    dialog.DestroyWindow();
    const std::size_t ticksAtDestroy = dialog.ticks.size();
    QTest::qWait(PERIOD * 3);
    EXPECT_EQ(dialog.ticks.size(), ticksAtDestroy);

    // KillTimer stops one timer.
    TestDialog other;
    ASSERT_TRUE(other.Create(false));
    other.SetTimer(1, 20);
    // KillTimer returns true only for a running id; the second call finds none and returns false.
    EXPECT_TRUE(other.KillTimer(1));
    EXPECT_FALSE(other.KillTimer(1));
    // 80 ms spans four 20 ms periods, which is enough for a tick to arrive had the kill not
    // stopped the timer.
    QTest::qWait(80);
    EXPECT_TRUE(other.ticks.empty());
}

TEST(DataExchange, ReadingStopsAtTheFirstFailingPort) {
    struct Case {
        std::vector<std::string> texts;  // the four edits
        int failing;                     // index of the failing edit, -1 none
        bool rangeMessage;               // the message names the bounds
    };
    // " 80 " is accepted despite the blanks. 0 and 65536 fall outside 1..65535 and get the range
    // message. -1, abc, the empty text, 2O0 with a letter O, and 4294967296 (2^32) do not read as
    // numbers and get the other message.
    const Case cases[] = {
        {{"100", "200", "300", "400"}, -1, false},
        {{"65535", "1", " 80 ", "5000"}, -1, false},
        {{"100", "0", "300", "400"}, 1, true},
        {{"100", "200", "65536", "400"}, 2, true},
        {{"100", "200", "300", "-1"}, 3, false},
        {{"abc", "200", "300", "400"}, 0, false},
        {{"100", "", "0", "400"}, 1, false},  // the first failure wins
        {{"100", "200", "4294967296", "400"},
         2,
         false},  // too large for 32 bits: not a number here
        {{"100", "2O0", "300", "400"}, 1, false},
    };
    const int ids[4] = {EDIT_A, EDIT_B, EDIT_C, EDIT_D};
    for (const Case& c : cases) {
        Boxes boxes;
        TestDialog dialog;
        ASSERT_TRUE(dialog.Create());
        QApplication::setActiveWindow(dialog.widget());
        for (int i = 0; i < 4; ++i) dialog.SetDlgItemText(ids[i], c.texts[i]);
        dialog.GetComboBox(COMBO)->SetCurSel(2);
        // A copy of TestDialog's defaults, used to check that ports after the failing one were
        // left alone.
        const unsigned before[4] = {11, 22, 33, 44};

        const bool ok = dialog.UpdateData(true);
        const std::string label =
            c.texts[0] + "|" + c.texts[1] + "|" + c.texts[2] + "|" + c.texts[3];
        EXPECT_EQ(ok, c.failing < 0) << label;
        // stop is where reading halted; the port at stop itself is not checked. For example {100,
        // 0, 300, 400} gives stop 1, ports[0] = 100, and ports[2] and ports[3] still at 33 and 44;
        // stoul skips the leading blank of " 80 ".
        const int stop = c.failing < 0 ? 4 : c.failing;
        for (int i = 0; i < stop; ++i)
            EXPECT_EQ(dialog.ports[i], std::stoul(c.texts[i])) << label << ": earlier field " << i;
        for (int i = stop + 1; i < 4; ++i)
            EXPECT_EQ(dialog.ports[i], before[i]) << label << ": later field " << i;
        // On failure, choice keeps its -1 because the combo comes after the ports in
        // DoDataExchange.
        EXPECT_EQ(dialog.choice, c.failing < 0 ? 2 : -1) << label << ": fields after the ports";
        if (c.failing < 0) {
            EXPECT_TRUE(boxes.seen.empty()) << label;
            continue;
        }
        ASSERT_EQ(boxes.seen.size(), 1u) << label;
        // The failing edit receives the focus, and exactly one box has been shown.
        EXPECT_EQ(dialog.FocusedId(), ids[c.failing]) << label;
        if (c.rangeMessage) {
            // The range message names both bounds; the blanks around 1 keep the search from
            // matching a digit inside some other number.
            EXPECT_NE(boxes.seen[0].first.find(" 1 "), std::string::npos) << boxes.seen[0].first;
            EXPECT_NE(boxes.seen[0].first.find("65535"), std::string::npos) << boxes.seen[0].first;
        }
    }
}

// Writing out, whether by UpdateData(false) or by OnInitDialog during Create, shows values that
// break the 1..65535 rule without raising any message.
TEST(DataExchange, WritingShowsValuesWithoutCheckingThem) {
    Boxes boxes;
    TestDialog dialog;
    dialog.ports[0] = 0;
    dialog.ports[1] = 70000;
    dialog.choice = 1;
    ASSERT_TRUE(dialog.Create(false));  // OnInitDialog writes
    EXPECT_EQ(dialog.GetDlgItemText(EDIT_A), "0");
    EXPECT_EQ(dialog.GetDlgItemText(EDIT_B), "70000");
    EXPECT_EQ(dialog.GetComboBox(COMBO)->GetCurSel(), 1);
    EXPECT_TRUE(boxes.seen.empty());

    // For combo indexes below zero or past the last item, writing leaves nothing selected and no
    // text, and reading back gives -1 whatever choice held. EDIT_A is set to 1 before reading
    // because the 0 written there would fail the range check.
    for (int outside : {-1, 3, 99}) {
        dialog.choice = outside;
        dialog.ports[1] = 5;
        dialog.UpdateData(false);
        EXPECT_EQ(dialog.GetComboBox(COMBO)->GetCurSel(), -1) << outside;
        EXPECT_EQ(dialog.GetDlgItemText(COMBO), "") << outside;
        // ports[0] is reset to 0 at the end of each pass, so every write shows 0 again even though
        // the previous read stored 1.
        EXPECT_EQ(dialog.GetDlgItemText(EDIT_A), "0");
        dialog.SetDlgItemText(EDIT_A, "1");
        dialog.choice = 42;
        ASSERT_TRUE(dialog.UpdateData(true));
        EXPECT_EQ(dialog.choice, -1) << "nothing chosen reads back as -1";
        dialog.ports[0] = 0;
    }
    EXPECT_TRUE(boxes.seen.empty());
}

TEST(Controls, IpAddressPacksFirstByteLeftmostAndReadsBlanksAsZero) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(false));
    IpAddressCtrl* address = dialog.GetIpAddressCtrl(ADDRESS);
    ASSERT_NE(address, nullptr);

    // The highest byte goes to the leftmost field, as the expected 192, 168, 0, 5 shows.
    address->SetAddress(0xC0A80005);
    const char* want[4] = {"192", "168", "0", "5"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(address->Field(i)->text().toStdString(), want[i]);
    uint8_t b[4] = {9, 9, 9, 9};
    // GetAddress returns how many fields hold text and writes all four bytes.
    EXPECT_EQ(address->GetAddress(b[0], b[1], b[2], b[3]), 4);
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{192, 168, 0, 5}));

    address->Field(2)->clear();
    address->Field(3)->setText("255");
    // A cleared field counts as empty but still reads as 0; only three fields hold text here.
    EXPECT_EQ(address->GetAddress(b[0], b[1], b[2], b[3]), 3);
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{192, 168, 0, 255}));
    // The item text is the dotted form, with the blank field shown as 0.
    EXPECT_EQ(dialog.GetDlgItemText(ADDRESS), "192.168.0.255");

    address->ClearAddress();
    // With every field cleared, all four bytes are overwritten with 0, replacing the 9s and
    // earlier values.
    EXPECT_EQ(address->GetAddress(b[0], b[1], b[2], b[3]), 0);
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{0, 0, 0, 0}));

    // Typing: a field takes 0-255 only, and "." moves to the next field.
    QApplication::setActiveWindow(dialog.widget());
    address->Field(0)->setFocus();
    // Typing 1, 0, then a dot moves the focus to field 1; 3, 0 go there, and the last 0 is refused
    // because 300 would exceed 255.
    for (char c : std::string("10.300")) QTest::keyClick(QApplication::focusWidget(), c);
    EXPECT_EQ(address->Field(0)->text().toStdString(), "10");
    EXPECT_EQ(address->Field(1)->text().toStdString(), "30");
}

TEST(Controls, ListViewRowsCarryDataAndReportSelectionAndDoubleClicks) {
    TestDialog dialog;
    std::vector<std::string> commands;
    dialog.MapCommand(LIST, NM_DBLCLK, [&] { commands.push_back("dblclk"); });
    dialog.MapCommand(LIST, LVN_ITEMCHANGED, [&] { commands.push_back("changed"); });
    ASSERT_TRUE(dialog.Create());
    ListView* list = dialog.GetListView(LIST);
    ASSERT_NE(list, nullptr);
    // Grid lines switch showGrid on; the header sections are not clickable, as checked below.
    list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->InsertColumn(0, "Name", 80), 0);
    EXPECT_EQ(list->InsertColumn(1, "Value", 60), 1);
    EXPECT_EQ(list->columnWidth(0), 80);
    EXPECT_FALSE(list->horizontalHeader()->sectionsClickable());

    // Item data is kept as the given pointer and returned unchanged, so records must outlive the
    // rows that refer to it.
    int records[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->InsertItem(i, "row" + std::to_string(i)), i);
        EXPECT_TRUE(list->SetItemText(i, 1, std::to_string(i * 10)));
        EXPECT_TRUE(list->SetItemData(i, &records[i]));
    }
    EXPECT_EQ(list->GetItemText(2, 1), "20");
    EXPECT_EQ(list->GetItemData(1), &records[1]);
    // A row past the end reads as null rather than failing.
    EXPECT_EQ(list->GetItemData(3), nullptr);
    // GetNextSelected(-1) searches from row 0 and returns -1 when no row is selected.
    EXPECT_EQ(list->GetNextSelected(-1), -1);

    list->SetItemSelected(0, true);
    EXPECT_EQ(list->GetNextSelected(-1), 0);
    ASSERT_FALSE(commands.empty());
    // Selecting a row from code also reports LVN_ITEMCHANGED.
    EXPECT_EQ(commands.back(), "changed");

    // A double click on row 2 selects it (one row at a time) and is reported.
    commands.clear();
    QApplication::setActiveWindow(dialog.widget());
    const QRect row2 = list->visualRect(list->model()->index(2, 0));
    // A plain click comes before the double click, as in real input.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row2.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row2.center());
    EXPECT_EQ(list->GetNextSelected(-1), 2);
    // Nothing is selected after row 2, so the double click left one row selected, not two.
    EXPECT_EQ(list->GetNextSelected(2), -1);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "dblclk");

    list->SetItemSelected(2, false);
    EXPECT_EQ(list->GetNextSelected(-1), -1);
    list->DeleteAllItems();
    EXPECT_EQ(list->ItemCount(), 0);
    // After DeleteAllItems, row 0 no longer exists, so its data reads as null.
    EXPECT_EQ(list->GetItemData(0), nullptr);
}

TEST(Controls, ComboIndexOutsideTheListShowsNothing) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(false));
    ComboBox* combo = dialog.GetComboBox(COMBO);
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetCurSel(), -1) << "a new drop-down list has nothing chosen";
    EXPECT_EQ(combo->SetCurSel(1), 1);
    EXPECT_EQ(combo->currentText().toStdString(), "one");
    // SetCurSel returns the new index, or -1 for an index outside 0..count-1; either way -1 clears
    // the shown text, so 2 followed by 3 leaves nothing chosen.
    EXPECT_EQ(combo->SetCurSel(-1), -1);
    EXPECT_EQ(combo->currentText().toStdString(), "");
    combo->SetCurSel(2);
    EXPECT_EQ(combo->SetCurSel(3), -1);
    EXPECT_EQ(combo->GetCurSel(), -1);
    // A drop-down list takes no typed text.
    EXPECT_FALSE(combo->isEditable());
}

// Without a move during OnInitDialog the window is centred on the available screen area; the
// one-pixel tolerance allows for odd sizes.
TEST(Dialog, CentredUnlessMovedDuringInitialisation) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        TestDialog dialog;
        ASSERT_TRUE(dialog.Create(false));
        const QRect r = dialog.GetWindowRect();
        EXPECT_LE(std::abs(r.center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(r.center().y() - screen.center().y()), 1);
    }
    {
        // Resizing in place still counts as not moved.
        TestDialog dialog;
        // Moving to the same top-left with a new size still counts as not moved, so the new 314 x
        // 182 size is centred.
        dialog.onInit = [&] {
            const QRect r = dialog.GetWindowRect();
            dialog.MoveWindow(r.x(), r.y(), 314, 182);
        };
        ASSERT_TRUE(dialog.Create(false));
        const QRect r = dialog.GetWindowRect();
        EXPECT_EQ(r.size(), QSize(314, 182));
        EXPECT_LE(std::abs(r.center().x() - screen.center().x()), 1);
    }
    {
        TestDialog dialog;
        // A move to another position during initialisation is kept rather than replaced by
        // centring.
        dialog.onInit = [&] { dialog.MoveWindow(5, 7, 300, 200); };
        ASSERT_TRUE(dialog.Create(false));
        EXPECT_EQ(dialog.GetWindowRect().topLeft(), QPoint(5, 7));
    }
}

// A dialog created with an owner is centred over the owner's window, not over the screen.
TEST(Dialog, ChildIsCentredOverItsOwner) {
    TestDialog owner;
    owner.onInit = [&] { owner.MoveWindow(40, 30, 600, 400); };
    ASSERT_TRUE(owner.Create());
    TestDialog child(&owner);
    ASSERT_TRUE(child.Create(false));
    EXPECT_LE(std::abs(child.GetWindowRect().center().x() - owner.GetWindowRect().center().x()), 1);
    EXPECT_LE(std::abs(child.GetWindowRect().center().y() - owner.GetWindowRect().center().y()), 1);
}

TEST(Dialog, WindowMenuItemsReachOnSysCommand) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // A separator and then the item with id 0x10 are appended after the menu's standard entries.
    dialog.AppendSystemMenuSeparator();
    dialog.AppendSystemMenuItem(0x10, "&About Test...");
    const QList<QAction*> actions = dialog.SystemMenu()->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    EXPECT_EQ(actions.back()->text().toStdString(), "&About Test...");

    // The right mouse button opens it.
    QApplication::setActiveWindow(dialog.widget());
    // A mouse context-menu event at client point (5, 5) stands in for the right-button press.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                dialog.widget()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(dialog.widget(), &menuEvent);
    EXPECT_TRUE(dialog.SystemMenu()->isVisible());
    actions.back()->trigger();
    dialog.SystemMenu()->hide();
    // Triggering the appended item passes its id to OnSysCommand.
    EXPECT_EQ(dialog.sysCommands, std::vector<unsigned>{0x10});

    // The menu's Close is the cancel command.
    for (QAction* action : actions)
        if (action->text() == "&Close") action->trigger();
    // The Close action is found by its text; triggering it runs OnCancel, which ends the dialog.
    EXPECT_EQ(dialog.calls.back(), "cancel");
    EXPECT_TRUE(dialog.IsEnded());
}

TEST(MessageBoxes, HandlerSeesTextAndCaption) {
    Boxes boxes;
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(false));
    // With Boxes active, both calls return IDOK without showing anything; AfxMessageBox takes no
    // caption of its own.
    EXPECT_EQ(dialog.MessageBox("Cannot configure device!", "Error"), IDOK);
    EXPECT_EQ(AfxMessageBox("Windows sockets initialization failed."), IDOK);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0],
              std::make_pair(std::string("Cannot configure device!"), std::string("Error")));
    // An application box is captioned with the program file's base name.
    EXPECT_EQ(boxes.seen[1].second, "platform_dialog_test");
}

TEST(MessageBoxes, RealBoxIsModalWithOkAloneAndReturnsWhenClosed) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    std::string seenText, seenCaption;
    int buttons = -1;
    WhenRunning([&] {
        // The box is the modal widget on top: the window under it takes no input.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenText = box->text().toStdString();
        seenCaption = box->windowTitle().toStdString();
        // Counted so the test can check that the box has OK alone.
        buttons = static_cast<int>(box->buttons().size());
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.MessageBox("Tcp port# 1 duplicates with others.",
                                "All port numbers must be unique."),
              IDOK);
    EXPECT_EQ(seenText, "Tcp port# 1 duplicates with others.");
    EXPECT_EQ(seenCaption, "All port numbers must be unique.");
    EXPECT_EQ(buttons, 1);
    // After OK is clicked the box closes, and MessageBox returns IDOK.
    EXPECT_EQ(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr)
        << "the box is gone";
}

namespace {

// Counts OnPaint calls so the test can see that painting reaches the bound label.
class CountingLabel : public Static {
public:
    int paints = 0;
    void OnPaint(QPainter&) override { ++paints; }
};

}  // namespace

TEST(Labels, BindingRoutesPaintAndSurvivesEitherSideGoingFirst) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(false));
    StaticControl* control = dialog.GetStatic(LABEL);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->autoFillBackground()) << "an ordinary label has its own background";
    {
        CountingLabel label;
        // Binding routes the control's painting to OnPaint and stops the control from filling its
        // own background; the text stays that of the control.
        ASSERT_TRUE(label.SubclassWindow(control));
        EXPECT_FALSE(control->autoFillBackground());
        EXPECT_EQ(label.GetWindowText(), "Label");
        // grab renders the control once, which gives exactly one paint.
        control->grab();
        EXPECT_EQ(label.paints, 1);
    }
    // Destroying the label object first clears the control's binding and gives the control back
    // its own background.
    EXPECT_EQ(control->Binding(), nullptr) << "the label object went first";
    EXPECT_TRUE(control->autoFillBackground());

    CountingLabel label;
    label.SubclassWindow(dialog.GetStatic(LABEL));
    // Destroying the window first leaves the label unbound, and its text then reads as empty.
    dialog.DestroyWindow();
    EXPECT_FALSE(label.IsBound()) << "the window went first";
    EXPECT_EQ(label.GetWindowText(), "");
}

TEST(Labels, WordsTooWideForTheHostFontAreShrunkNotCut) {
    DialogTemplate t;
    t.cx = 100;
    t.cy = 40;
    // Controls are laid out in the template's units, but labels are drawn in an 11-pixel host
    // font, in which Connection: can be wider than 38 units.
    t.hostPixelSize = 11;
    t.controls = {
        {.id = 1,
         .kind = ControlKind::Label,
         .text = "Connection:",
         .x = 4,
         .y = 4,
         .cx = 38,
         .cy = 9,
         .style = SS_RIGHT},
        {.id = 2,
         .kind = ControlKind::Label,
         .text = "Port 1",
         .x = 4,
         .y = 20,
         .cx = 38,
         .cy = 9,
         .style = SS_RIGHT},
        {.id = 3,
         .kind = ControlKind::Label,
         .text = "Connection:",
         .x = 50,
         .y = 4,
         .cx = 38,
         .cy = 9,
         .style = SS_RIGHT | SS_ENDELLIPSIS},
    };
    Dialog dialog(t);
    ASSERT_TRUE(dialog.Create(false));
    const StaticControl* tight = dialog.GetStatic(1);
    // FittedFont lowers the pixel size until the text's advance fits the control's width.
    const QFont fitted = tight->FittedFont();
    EXPECT_LT(fitted.pixelSize(), 11);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance("Connection:"), tight->width());
    EXPECT_EQ(dialog.GetStatic(2)->FittedFont().pixelSize(), 11)
        << "a label that fits keeps the font";
    // With SS_ENDELLIPSIS the font stays at 11 and the text is cut with an ellipsis instead.
    EXPECT_EQ(dialog.GetStatic(3)->FittedFont().pixelSize(), 11)
        << "an eliding label elides instead";
}

TEST(Dialog, FramelessWindowIsDraggedByItsSurface) {
    DialogTemplate t;
    t.cx = 100;
    t.cy = 60;
    t.frameless = true;
    Dialog dialog(t);
    ASSERT_TRUE(dialog.Create());
    dialog.MoveWindow(100, 100, 200, 120);
    QWidget* window = dialog.widget();
    // Moves report no changed button and presses or releases the left button, while buttons gives
    // the buttons held during the event.
    const auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(local), QPointF(window->mapToGlobal(local)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    // The offscreen platform has no window-manager move, so the window moves itself.
    send(QEvent::MouseMove, QPoint(60, 40), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(60, 40), Qt::NoButton);
    // Pressing at (10, 10) and releasing at (60, 40) drags by (50, 30), so the top-left goes from
    // (100, 100) to (150, 130).
    EXPECT_EQ(dialog.GetWindowRect().topLeft(), QPoint(150, 130));
}

// A frameless window with a modal frame keeps its controls and its painting
// inside the frame: an outer 314 x 182 leaves a 310 x 178 client area.
TEST(Dialog, ModalFrameInsetsTheClientArea) {
    DialogTemplate t;
    t.cx = 100;
    t.cy = 60;
    t.frameless = true;
    t.modalFrame = true;
    t.controls = {{.id = FLAT,
                   .kind = ControlKind::PushButton,
                   .text = "GO",
                   .x = 0,
                   .y = 0,
                   .cx = 40,
                   .cy = 15,
                   .style = BS_FLAT}};

    // Painting red far beyond any size shows where the painting is clipped.
    class Painted : public Dialog {
    public:
        using Dialog::Dialog;
        void OnPaint(QPainter& painter) override {
            painter.fillRect(QRect(0, 0, 1000, 1000), Qt::red);
        }
    } dialog(t);
    ASSERT_TRUE(dialog.Create());
    dialog.MoveWindow(50, 50, 314, 182);
    EXPECT_EQ(dialog.GetWindowRect().size(), QSize(314, 182));
    // The frame takes 2 pixels on each side: 314 - 4 = 310 and 182 - 4 = 178.
    EXPECT_EQ(dialog.GetClientRect(), QRect(0, 0, 310, 178));

    dialog.MoveControl(FLAT, QRect(228, 150, 72, 20));
    EXPECT_EQ(dialog.GetControlRect(FLAT), QRect(228, 150, 72, 20));
    // Control rectangles are given in client coordinates, so the widget's own geometry is shifted
    // by the frame: (228, 150) becomes (230, 152).
    EXPECT_EQ(dialog.GetDlgItem(FLAT)->geometry(), QRect(230, 152, 72, 20));
    // The window's point (2, 2) is the client's origin.
    EXPECT_EQ(dialog.ScreenToClient(dialog.widget()->mapToGlobal(QPoint(2, 2))), QPoint(0, 0));

    // The paint handler's (0, 0) is the client's corner, cut to the client.
    const QImage image = dialog.widget()->grab().toImage();
    // The frame pixels (0, 0) and (313, 181) stay unpainted, the client corners (2, 2) and (311,
    // 179) are red, and (312, 180), one pixel past the client, is not.
    EXPECT_NE(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(313, 181), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(311, 179), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(312, 180), QColor(Qt::red));
}

// Alt+Space opens the window menu whatever has the focus: a focused button
// must not take it as a click, nor an edit as a typed blank.
TEST(Dialog, AltSpaceOpensTheWindowMenuFromAnyFocusedControl) {
    TestDialog dialog;
    int clicks = 0;
    dialog.MapCommand(FLAT, BN_CLICKED, [&] { ++clicks; });
    ASSERT_TRUE(dialog.Create());
    QApplication::setActiveWindow(dialog.widget());

    // One focused button and one focused edit; EDIT_A is reset to 12 on each pass, so a blank
    // typed into it would show as a change.
    for (int id : {FLAT, EDIT_A}) {
        QWidget* control = dialog.GetDlgItem(id);
        control->setFocus();
        dialog.SetDlgItemText(EDIT_A, "12");
        QTest::keyClick(control, Qt::Key_Space, Qt::AltModifier);
        EXPECT_TRUE(dialog.SystemMenu()->isVisible()) << id;
        dialog.SystemMenu()->hide();
        EXPECT_EQ(dialog.GetDlgItemText(EDIT_A), "12") << id;
    }
    // Alt+Space on the focused button must not count as a click.
    EXPECT_EQ(clicks, 0);
}
