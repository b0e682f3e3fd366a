#pragma once
// Drives the real wizard window the way a user would: clicks on controls
// found by id, keys sent to the focused control, close-helpers for the
// nested modal windows (search popup, About box), and fixtures that bring a
// window to a page. Units are played by kvunit on the private segment, so
// every test that starts one runs under scripts/netns-run.

#include <QPoint>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "res/ResourceIds.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/Kvunit.h"
#include "tests/support/Replies.h"
#include "tests/support/TempFile.h"
#include "ui/WizardDlg.h"
#include "wire/DeviceRecord.h"

class QWidget;
namespace platform {
class ListView;
}

namespace wiztest {

using kvtest::BoxRecorder;
using Box = kvtest::BoxRecorder::Box;

// Serial port k + 1's controls, as the user finds them on page 6.
constexpr int PORT_EDITS[4] = {res::IDC_EDIT_PORT1, res::IDC_EDIT_PORT2, res::IDC_EDIT_PORT3,
                               res::IDC_EDIT_PORT4};
constexpr int TYPE_COMBOS[4] = {res::IDC_COMBO_TYPE1, res::IDC_COMBO_TYPE2, res::IDC_COMBO_TYPE3,
                                res::IDC_COMBO_TYPE4};

// ---- units -------------------------------------------------------------------

// One unit as kvunit plays it and as the wizard should show it.
struct Unit {
    std::array<uint8_t, 6> mac;
    uint8_t fwMajor, fwMinor;
    std::array<uint8_t, 4> ip, mask;
    std::string types;  // four code characters, as the unit reports them
    std::array<uint16_t, 4> ports;

    std::string MacText() const;
    std::string FirmwareText() const;
    std::string IpText() const;
    std::string MaskText() const;
    // A line of kvunit's unit file.
    std::string FileLine() const;
    // The 31 bytes it answers a search with (or, under another magic, a
    // block that is no reply).
    kvtest::Reply ReplyBytes(const char* magic = "KVC") const;
    // The record a search makes of this unit's reply.
    std::unique_ptr<kv::DeviceRecord> Record() const;
};

// The records a search that found these units leaves behind, in this order.
kv::DeviceRecordList Records(const std::vector<Unit>& units);

// The unit the form tests configure: MAC 00:0A:3B:F1:02:7C, firmware 4.12,
// 192.168.1.50/24, types 1 A ; 0 (indexes 0, 9, 10, none), ports 4001-4004.
extern const Unit FORM_UNIT;

// Three units for whole runs of the wizard. Their answer order differs from
// their MAC order, so a list that sorted would show it; the third reports
// 'A' and ';', which break the 0x31 + index rule, and '0', no type at all.
extern const std::vector<Unit> THREE_UNITS;
// The device-type index each of their ports shows on the settings form.
extern const int THREE_UNITS_TYPE_INDEXES[3][4];

// kvunit playing the given units (in this order, which is also the order of
// its replies) on segment 1.
class UnitsOnSegment {
public:
    explicit UnitsOnSegment(const std::vector<Unit>& units,
                            std::vector<std::string> extraArgs = {});
    ~UnitsOnSegment();

    bool Start();
    std::string error() const { return m_kvunit->error(); }
    kvtest::Kvunit& kvunit() { return *m_kvunit; }
    size_t Count(const std::string& event, const std::string& kind);

private:
    kvtest::TempFile m_file;
    std::unique_ptr<kvtest::Kvunit> m_kvunit;
};

// ---- the window as the user sees it --------------------------------------------

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

// Every control of the wizard window, for "only these are visible".
const std::vector<int>& AllWizardControls();
std::vector<int> SettingsFormControls();
std::vector<int> WirelessFormControls();
// The controls a user sees on each page.
std::vector<int> VisibleOnPage(int page);

// "" when exactly the controls of page are visible and the window shows
// that page; otherwise what differs.
std::string PageMismatch(const CKVWizardDlg& wizard, int page);

#define EXPECT_PAGE(wizard, page) \
    EXPECT_EQ(::wiztest::PageMismatch(wizard, page), "") << "on page " << (page)
#define ASSERT_PAGE(wizard, page) \
    ASSERT_EQ(::wiztest::PageMismatch(wizard, page), "") << "on page " << (page)

// A failure for every message box recorded.
void ExpectNoBoxes(const BoxRecorder& boxes);

// A click on a visible control, as the user makes it; false (with the
// reason) when the user could not make it.
[[nodiscard]] bool Click(platform::Dialog& dlg, int id);
// A key pressed while the window is in front: it goes to the focused control
// and on to the window when the control does not take it.
[[nodiscard]] bool PressKey(platform::Dialog& dlg, Qt::Key key,
                            Qt::KeyboardModifiers modifiers = {});
// The edit's text replaced by typing, with the focus in it.
[[nodiscard]] bool TypeInto(platform::Dialog& dlg, int id, const std::string& text);

QPoint RowPoint(platform::ListView* list, int row);
std::vector<std::string> RowTexts(platform::ListView* list, int row);
std::vector<int> SelectedRows(platform::ListView* list);

// The texts of a window's labels, in creation order.
std::vector<std::string> LabelTexts(QWidget* window);

// ---- modal windows -------------------------------------------------------------

// The modal window on top, when it is the one built from template id.
QWidget* ModalOf(int templateId);
QWidget* ChildControl(QWidget* window, int id);

// Polls every 20 ms while it lives; the first time ready() holds, runs
// action() once. Used for modal windows that open inside a blocking click.
class WhenReady {
public:
    WhenReady(std::function<bool()> ready, std::function<void()> action);
    bool done() const { return m_done; }

private:
    QTimer m_timer;
    std::function<bool()> m_ready;
    std::function<void()> m_action;
    bool m_done = false;
};

// Runs dlg modally and script from inside its loop. Whatever way the script
// ends (an assertion that failed included), a window it left open is closed:
// after timeoutMs every modal window is cancelled, so a fault fails the test
// instead of hanging it. Returns DoModal's result.
int RunModal(platform::Dialog& dlg, const std::function<void()>& script, int timeoutMs = 60000);

// ---- fixtures --------------------------------------------------------------------

// Brings a wizard running modally from page 0 to page, by the user's clicks.
// Pages 1-3: NEXT. From page 4 on, found stands for what a search left
// behind (its records taken on page 4, no five-second search); NEXT then
// lists them on page 5, and the clicks go on from there. Pages 7 and 8 need
// found[0] to acknowledge the network command (kvunit playing it).
[[nodiscard]] bool BringToPage(CKVWizardDlg& wizard, int page, const std::vector<Unit>& found);

// The wizard window, created visible but not modal, on page 6 with the form
// filled from the first of found, as the device list's NEXT leaves it.
class WizardOnSettingsPage {
public:
    explicit WizardOnSettingsPage(const std::vector<Unit>& found = {FORM_UNIT});

    // Each text goes into its port edit as typed.
    void TypePorts(const std::array<std::string, 4>& texts);

    CKVWizardDlg wizard;
};

}  // namespace wiztest
