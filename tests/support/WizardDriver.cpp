/*
 * Test-support code that plays a user of the wizard window and the units it talks to. A Unit is
 * turned into a kvunit file line, reply bytes or a parsed record, and UnitsOnSegment writes those
 * lines to a temp file that kvunit reads. The page helpers build the set of controls expected on
 * each page, and PageMismatch compares that set against what the window shows. Click, PressKey and
 * TypeInto send Qt test events only to controls a user could reach. RunModal, WhenReady and the
 * fixtures combine these to bring the wizard to a page, or to script a modal loop without letting
 * it hang.
 */
#include "tests/support/WizardDriver.h"

#include <QApplication>

#include <algorithm>
#include <utility>

#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/ListView.h"
#include "platform/MessageBox.h"
#include "platform/Static.h"
#include "platform/StaticControl.h"
#include "platform/Texts.h"

namespace wiztest {

using namespace res;

// ---- units -------------------------------------------------------------------

std::string Unit::MacText() const { return kv::FormatMac(mac.data()); }
std::string Unit::FirmwareText() const { return kv::FormatFirmware(fwMajor, fwMinor); }
std::string Unit::IpText() const { return kv::FormatDottedQuad(ip.data()); }
std::string Unit::MaskText() const { return kv::FormatDottedQuad(mask.data()); }

// Fields are joined with single spaces and the four ports with commas. For FORM_UNIT the line ends
// with "1A;0 4001,4002,4003,4004" followed by a newline.
std::string Unit::FileLine() const {
    std::string line =
        MacText() + " " + FirmwareText() + " " + IpText() + " " + MaskText() + " " + types + " ";
    // The separator comes before every port except the first, so the list has no trailing comma.
    for (int k = 0; k < 4; ++k) line += (k ? "," : "") + std::to_string(ports[size_t(k)]);
    return line + "\n";
}

kvtest::Reply Unit::ReplyBytes(const char* magic) const {
    kvtest::ReplyFields f;
    f.mac = mac;
    f.fwMajor = fwMajor;
    f.fwMinor = fwMinor;
    f.ip = ip;
    f.mask = mask;
    // Each type character is copied as its raw byte. types.at throws if the string is shorter than
    // four characters.
    for (size_t k = 0; k < 4; ++k) f.types[k] = uint8_t(types.at(k));
    f.ports = ports;
    f.magic = magic;
    return kvtest::MakeReplyOf(f);
}

std::unique_ptr<kv::DeviceRecord> Unit::Record() const {
    // The record comes from the encoded reply bytes with the default magic, not from the Unit's
    // fields directly. It therefore carries whatever FromBytes makes of those bytes.
    return std::make_unique<kv::DeviceRecord>(kv::DeviceRecord::FromBytes(ReplyBytes().data()));
}

kv::DeviceRecordList Records(const std::vector<Unit>& units) {
    kv::DeviceRecordList records;
    // Records keep the order of units, which is also the order kvunit replies in.
    for (const Unit& u : units) records.push_back(u.Record());
    return records;
}

const Unit FORM_UNIT = {{0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C},
                        4,
                        12,
                        {192, 168, 1, 50},
                        {255, 255, 255, 0},
                        "1A;0",
                        {4001, 4002, 4003, 4004}};

const std::vector<Unit> THREE_UNITS = {
    {{0x00, 0x0A, 0x3B, 0x00, 0x00, 0x30},
     4,
     12,
     {192, 168, 1, 50},
     {255, 255, 255, 0},
     "1234",
     {4001, 4002, 4003, 4004}},
    {{0x00, 0x0A, 0x3B, 0x00, 0x00, 0x10},
     1,
     10,
     {10, 1, 2, 3},
     {255, 0, 0, 0},
     "5678",
     {5011, 2999, 3001, 4999}},
    {{0x00, 0x0A, 0x3B, 0x00, 0x00, 0x20},
     2,
     0,
     {172, 16, 9, 9},
     {255, 255, 0, 0},
     "A;09",
     {65535, 1, 0, 12345}},
};
// Each row lines up with that unit's type characters. "1234" gives 0 to 3, and in "A;09" the '0'
// has no index, so it is -1.
const int THREE_UNITS_TYPE_INDEXES[3][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {9, 10, -1, 8}};

namespace {

std::string UnitFileText(const std::vector<Unit>& units) {
    std::string text;
    for (const Unit& u : units) text += u.FileLine();
    return text;
}

}  // namespace

// m_file is declared before m_kvunit, so the file already holds the unit lines when its path goes
// into kvunit's arguments. extraArgs come after the defaults.
UnitsOnSegment::UnitsOnSegment(const std::vector<Unit>& units, std::vector<std::string> extraArgs)
    : m_file(UnitFileText(units)) {
    std::vector<std::string> args = {"--file", m_file.path(), "--quiet"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    m_kvunit = std::make_unique<kvtest::Kvunit>(args);
}

// kvunit stops before its file goes.
UnitsOnSegment::~UnitsOnSegment() { m_kvunit.reset(); }

// An empty path means the temp file was not made. In that case kvunit is never started, because &&
// stops the evaluation first.
bool UnitsOnSegment::Start() { return !m_file.path().empty() && m_kvunit->Start(); }

// Returns how many events kvunit recorded with this event name and kind.
size_t UnitsOnSegment::Count(const std::string& event, const std::string& kind) {
    return m_kvunit->Events(event, kind).size();
}

// ---- the window as the user sees it --------------------------------------------

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// The list is built once and returned by reference, so callers share one instance.
const std::vector<int>& AllWizardControls() {
    static const std::vector<int> ids = {IDC_DEVICE_LIST,
                                         IDC_LABEL_MAC,
                                         IDC_LABEL_IP,
                                         IDC_IPADDRESS,
                                         IDC_NETMASK,
                                         IDC_EDIT_MAC,
                                         IDC_LABEL_NETMASK,
                                         IDC_LABEL_TCP_PORT,
                                         IDC_LABEL_DEVICE_TYPE,
                                         IDC_EDIT_PORT1,
                                         IDC_COMBO_TYPE1,
                                         IDC_LABEL_PORT1,
                                         IDC_EDIT_PORT2,
                                         IDC_COMBO_TYPE2,
                                         IDC_LABEL_PORT2,
                                         IDC_EDIT_PORT3,
                                         IDC_COMBO_TYPE3,
                                         IDC_LABEL_PORT3,
                                         IDC_EDIT_PORT4,
                                         IDC_COMBO_TYPE4,
                                         IDC_LABEL_PORT4,
                                         IDC_LABEL_USERNAME,
                                         IDC_EDIT_USERNAME,
                                         IDC_LABEL_PASSWORD,
                                         IDC_EDIT_PASSWORD,
                                         IDC_LABEL_CONNECTION,
                                         IDC_COMBO_CONNECTION,
                                         IDC_NEXT,
                                         IDC_EXIT,
                                         IDC_BACK,
                                         IDC_WIFI};
    return ids;
}

std::vector<int> SettingsFormControls() {
    return {IDC_LABEL_MAC,     IDC_EDIT_MAC,    IDC_LABEL_IP,       IDC_IPADDRESS,
            IDC_LABEL_NETMASK, IDC_NETMASK,     IDC_LABEL_TCP_PORT, IDC_LABEL_DEVICE_TYPE,
            IDC_LABEL_PORT1,   IDC_LABEL_PORT2, IDC_LABEL_PORT3,    IDC_LABEL_PORT4,
            IDC_EDIT_PORT1,    IDC_EDIT_PORT2,  IDC_EDIT_PORT3,     IDC_EDIT_PORT4,
            IDC_COMBO_TYPE1,   IDC_COMBO_TYPE2, IDC_COMBO_TYPE3,    IDC_COMBO_TYPE4};
}

std::vector<int> WirelessFormControls() {
    return {IDC_LABEL_USERNAME, IDC_EDIT_USERNAME,    IDC_LABEL_PASSWORD,
            IDC_EDIT_PASSWORD,  IDC_LABEL_CONNECTION, IDC_COMBO_CONNECTION};
}

// NEXT is expected on every page and BACK on every page after 0. Page 0 gives only NEXT, and page
// 7 gives NEXT and BACK. Page 5 adds EXIT and the list, page 6 adds WIFI and the settings form,
// and page 8 adds the wireless form.
std::vector<int> VisibleOnPage(int page) {
    std::vector<int> ids = {IDC_NEXT};
    if (page > 0) ids.push_back(IDC_BACK);
    if (page == 5) ids.insert(ids.end(), {IDC_EXIT, IDC_DEVICE_LIST});
    if (page == 6) {
        ids.push_back(IDC_WIFI);
        for (int id : SettingsFormControls()) ids.push_back(id);
    }
    if (page == 8)
        for (int id : WirelessFormControls()) ids.push_back(id);
    return ids;
}

// Every control in AllWizardControls is checked against VisibleOnPage(page). An id is reported as
// "hidden" when expected but not visible, or "shown" when visible but not expected. An empty
// result means the window matched on every point.
std::string PageMismatch(const CKVWizardDlg& wizard, int page) {
    std::string out;
    if (wizard.Page() != page) out += "page index " + std::to_string(wizard.Page()) + "; ";
    const std::vector<int> expected = VisibleOnPage(page);
    for (int id : AllWizardControls()) {
        const bool shouldShow = std::find(expected.begin(), expected.end(), id) != expected.end();
        if (wizard.IsControlVisible(id) != shouldShow)
            out += std::to_string(id) + (shouldShow ? " hidden; " : " shown; ");
    }
    // EXIT on the completed page, NEXT elsewhere, in the language in use.
    const std::string caption = wizard.GetDlgItemText(IDC_NEXT);
    if (caption != platform::TranslateUtf8("CKVWizardDlg", page == 7 ? "EXIT" : "NEXT"))
        out += "NEXT reads \"" + caption + "\"; ";
    if (!wizard.IsWindowVisible()) out += "window not visible; ";
    return out;
}

void ExpectNoBoxes(const BoxRecorder& boxes) {
    for (const Box& box : boxes.boxes)
        ADD_FAILURE() << "box \"" << box.text << "\" (" << box.caption << ")";
}

// An invisible control is refused because a user could not click it. The click lands at the
// widget's centre, QTest's default position.
bool Click(platform::Dialog& dlg, int id) {
    QWidget* w = dlg.GetDlgItem(id);
    if (!w || !w->isVisible()) {
        ADD_FAILURE() << "control " << id << (w ? " is not visible" : " does not exist");
        return false;
    }
    QTest::mouseClick(w, Qt::LeftButton);
    return true;
}

// With no focus widget, or a hidden one, the key goes to the window itself.
bool PressKey(platform::Dialog& dlg, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* window = dlg.widget();
    if (!window) {
        ADD_FAILURE() << "no window to press a key in";
        return false;
    }
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus && focus->isVisible() ? focus : window, key, modifiers);
    return true;
}

// Each byte of text becomes one character through Latin-1. Focus is set first so that the edit
// ends up focused, as it would after a user typed.
bool TypeInto(platform::Dialog& dlg, int id, const std::string& text) {
    platform::Edit* edit = dlg.GetEdit(id);
    if (!edit || !edit->isVisible()) {
        ADD_FAILURE() << "edit " << id << " is not there to type into";
        return false;
    }
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);  // so that typing nothing empties it
    QTest::keyClicks(edit, QString::fromLatin1(text.c_str()));
    return true;
}

// Centre of the row's column-0 cell in the list's viewport coordinates, for use with QTest mouse
// events on the viewport.
QPoint RowPoint(platform::ListView* list, int row) {
    return list->visualItemRect(list->item(row, 0)).center();
}

std::vector<std::string> RowTexts(platform::ListView* list, int row) {
    std::vector<std::string> cells;
    // Always four cells, columns 0 to 3, regardless of how many columns the list has.
    for (int c = 0; c < 4; ++c) cells.push_back(list->GetItemText(row, c));
    return cells;
}

std::vector<int> SelectedRows(platform::ListView* list) {
    std::vector<int> rows;
    // GetNextSelected(-1) yields the first selected row, and -1 ends the walk. No selection gives
    // an empty vector.
    for (int r = list->GetNextSelected(-1); r != -1; r = list->GetNextSelected(r))
        rows.push_back(r);
    return rows;
}

std::vector<std::string> LabelTexts(QWidget* window) {
    std::vector<std::string> texts;
    // The platform's controls carry no meta-object of their own, so
    // findChildren<StaticControl*> would match every widget.
    for (QWidget* child : window->findChildren<QWidget*>())
        if (auto* label = dynamic_cast<platform::StaticControl*>(child))
            texts.push_back(label->Text().toStdString());
    return texts;
}

// ---- modal windows -------------------------------------------------------------

QWidget* ModalOf(int templateId) {
    // Matches on the object name "dialog<templateId>". Any other modal widget, or none at all,
    // gives nullptr.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QStringLiteral("dialog%1").arg(templateId) ? modal
                                                                                      : nullptr;
}

QWidget* ChildControl(QWidget* window, int id) {
    // The search is recursive by object name "id<id>". A null window gives nullptr instead of
    // dereferencing it.
    return window ? window->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr;
}

// m_done is set and the timer stopped before action runs. If action blocks in a nested event loop,
// later ticks cannot run it again. Polling ends when the object is destroyed, along with its
// timer.
WhenReady::WhenReady(std::function<bool()> ready, std::function<void()> action)
    : m_ready(std::move(ready)), m_action(std::move(action)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_done || !m_ready()) return;
        m_done = true;
        m_timer.stop();
        m_action();
    });
    m_timer.start(20);
}

// The zero-delay single shot is queued and runs once DoModal's loop is turning, so script executes
// inside the modal loop. finished and watchdog are locals captured by reference. They stay valid
// because DoModal returns before this function does.
int RunModal(platform::Dialog& dlg, const std::function<void()>& script, int timeoutMs) {
    bool finished = false;
    QTimer watchdog;
    watchdog.setInterval(timeoutMs);
    // After timeoutMs a failure is recorded and the interval drops to 200 ms. From then on, every
    // tick sends Escape to the topmost modal window, unwinding nested windows one at a time. Once
    // the script has returned, each tick also cancels dlg.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        ADD_FAILURE() << "a window was still open after " << timeoutMs << " ms";
        watchdog.setInterval(200);
        if (QWidget* modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Escape);
        if (finished) dlg.EndDialog(platform::IDCANCEL);
    });
    watchdog.start();
    QTimer::singleShot(0, [&] {
        script();
        finished = true;
        if (!dlg.IsEnded()) dlg.EndDialog(platform::IDCANCEL);
    });
    return dlg.DoModal();
}

// ---- fixtures --------------------------------------------------------------------

bool BringToPage(CKVWizardDlg& wizard, int page, const std::vector<Unit>& found) {
    // Pages 0 to 3 are reached by that many NEXT clicks from page 0, so page 0 makes no clicks.
    // Page 4 is reached by going on to 5 and clicking BACK, so the list has been built once. Pages
    // above 8 return false.
    if (page <= 3) {
        for (int p = 1; p <= page; ++p)
            if (!Click(wizard, IDC_NEXT)) return false;
        return true;
    }
    wizard.TakeFoundDevices(Records(found));
    wizard.GoToPage(4);
    if (!Click(wizard, IDC_NEXT)) return false;  // 4 -> 5, the list from those records
    switch (page) {
        case 4:
            return Click(wizard, IDC_BACK);
        case 5:
            return true;
        case 6:
            return Click(wizard, IDC_NEXT);
        case 7:
            return Click(wizard, IDC_NEXT) && Click(wizard, IDC_NEXT);
        case 8:
            return Click(wizard, IDC_NEXT) && Click(wizard, IDC_WIFI);
        default:
            return false;
    }
}

// The window is visible but not modal, so tests drive it directly. Page 5 is entered before page
// 6, following the user's path rather than jumping straight to the form.
WizardOnSettingsPage::WizardOnSettingsPage(const std::vector<Unit>& found) {
    wizard.Create(true);
    wizard.TakeFoundDevices(Records(found));
    wizard.GoToPage(5);
    wizard.GoToPage(6);
}

void WizardOnSettingsPage::TypePorts(const std::array<std::string, 4>& texts) {
    // Text is set through SetDlgItemText, with no key events, unlike TypeInto.
    for (int k = 0; k < 4; ++k) wizard.SetDlgItemText(PORT_EDITS[k], texts[size_t(k)]);
}

}  // namespace wiztest
