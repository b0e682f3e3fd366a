#pragma once
// Drives the real wizard window from inside its own modal loop, the way a
// user would: clicks on controls found by id, keys sent to the focused
// control, close-helpers for the nested modal windows (search popup, About
// box). Units are played by kvunit on the private segment, so every test
// that uses this runs under scripts/netns-run.

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Static.h"
#include "res/ResourceIds.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/Kvunit.h"
#include "tests/support/TempFile.h"
#include "ui/WizardDlg.h"
#include "wire/DeviceRecord.h"

namespace wiztest {

// ---- units -----------------------------------------------------------------

// One unit as kvunit plays it and as the wizard should show it.
struct Unit {
    std::array<uint8_t, 6> mac;
    uint8_t fwMajor, fwMinor;
    std::array<uint8_t, 4> ip, mask;
    std::string types;  // four code characters, as the unit reports them
    std::array<uint16_t, 4> ports;

    std::string MacText() const { return kv::FormatMac(mac.data()); }
    std::string FirmwareText() const { return kv::FormatFirmware(fwMajor, fwMinor); }
    std::string IpText() const { return kv::FormatDottedQuad(ip.data()); }
    std::string MaskText() const { return kv::FormatDottedQuad(mask.data()); }

    // A line of kvunit's unit file.
    std::string FileLine() const {
        std::string line = MacText() + " " + FirmwareText() + " " + IpText() + " " + MaskText() +
                           " " + types + " ";
        for (int k = 0; k < 4; ++k) line += (k ? "," : "") + std::to_string(ports[k]);
        return line + "\n";
    }

    // The record a search makes of this unit's reply.
    std::unique_ptr<kv::DeviceRecord> Record() const {
        auto r = std::make_unique<kv::DeviceRecord>();
        uint8_t* b = r->bytes.data();
        b[0] = 'K', b[1] = 'V', b[2] = 'C', b[3] = fwMajor, b[4] = fwMinor;
        for (int i = 0; i < 4; ++i)
            b[5 + i] = ip[i], b[9 + i] = mask[i], b[19 + i] = uint8_t(types[i]);
        for (int i = 0; i < 6; ++i) b[13 + i] = mac[i];
        for (int k = 0; k < 4; ++k)
            b[23 + 2 * k] = uint8_t(ports[k] >> 8), b[24 + 2 * k] = uint8_t(ports[k]);
        return r;
    }
};

// kvunit playing the given units (in this order, which is also the order of
// its replies) on segment 1.
class UnitsOnSegment {
public:
    explicit UnitsOnSegment(const std::vector<Unit>& units, std::vector<std::string> extraArgs = {})
        : m_file(UnitFileText(units)) {
        std::vector<std::string> args = {"--file", m_file.path(), "--quiet"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        m_kvunit = std::make_unique<kvtest::Kvunit>(args);
    }
    ~UnitsOnSegment() { m_kvunit.reset(); }  // kvunit stops before its file goes

    bool Start() { return !m_file.path().empty() && m_kvunit->Start(); }
    std::string error() const { return m_kvunit->error(); }
    kvtest::Kvunit& kvunit() { return *m_kvunit; }
    size_t Count(const std::string& event, const std::string& kind) {
        return m_kvunit->Events(event, kind).size();
    }

private:
    static std::string UnitFileText(const std::vector<Unit>& units) {
        std::string text;
        for (const Unit& u : units) text += u.FileLine();
        return text;
    }

    kvtest::TempFile m_file;
    std::unique_ptr<kvtest::Kvunit> m_kvunit;
};

// ---- message boxes -----------------------------------------------------------

using kvtest::BoxRecorder;
using Box = kvtest::BoxRecorder::Box;

// ---- the window as the user sees it ------------------------------------------

inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// Every control of the wizard window, for "only these are visible".
inline const std::vector<int>& AllWizardControls() {
    using namespace res;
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

inline std::vector<int> SettingsFormControls() {
    using namespace res;
    return {IDC_LABEL_MAC,     IDC_EDIT_MAC,    IDC_LABEL_IP,       IDC_IPADDRESS,
            IDC_LABEL_NETMASK, IDC_NETMASK,     IDC_LABEL_TCP_PORT, IDC_LABEL_DEVICE_TYPE,
            IDC_LABEL_PORT1,   IDC_LABEL_PORT2, IDC_LABEL_PORT3,    IDC_LABEL_PORT4,
            IDC_EDIT_PORT1,    IDC_EDIT_PORT2,  IDC_EDIT_PORT3,     IDC_EDIT_PORT4,
            IDC_COMBO_TYPE1,   IDC_COMBO_TYPE2, IDC_COMBO_TYPE3,    IDC_COMBO_TYPE4};
}

inline std::vector<int> WirelessFormControls() {
    using namespace res;
    return {IDC_LABEL_USERNAME, IDC_EDIT_USERNAME,    IDC_LABEL_PASSWORD,
            IDC_EDIT_PASSWORD,  IDC_LABEL_CONNECTION, IDC_COMBO_CONNECTION};
}

// The controls a user sees on each page.
inline std::vector<int> VisibleOnPage(int page) {
    using namespace res;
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

// "" when exactly the controls of page are visible and the window shows
// that page; otherwise what differs.
inline std::string PageMismatch(const CKVWizardDlg& wizard, int page) {
    std::string out;
    if (wizard.Page() != page) out += "page index " + std::to_string(wizard.Page()) + "; ";
    const std::vector<int> expected = VisibleOnPage(page);
    for (int id : AllWizardControls()) {
        const bool shouldShow = std::find(expected.begin(), expected.end(), id) != expected.end();
        if (wizard.IsControlVisible(id) != shouldShow)
            out += std::to_string(id) + (shouldShow ? " hidden; " : " shown; ");
    }
    const std::string caption = wizard.GetDlgItemText(res::IDC_NEXT);
    if (caption != (page == 7 ? "EXIT" : "NEXT")) out += "NEXT reads \"" + caption + "\"; ";
    if (!wizard.IsWindowVisible()) out += "window not visible; ";
    return out;
}

#define EXPECT_PAGE(wizard, page) \
    EXPECT_EQ(::wiztest::PageMismatch(wizard, page), "") << "on page " << (page)
#define ASSERT_PAGE(wizard, page) \
    ASSERT_EQ(::wiztest::PageMismatch(wizard, page), "") << "on page " << (page)

// A click on a visible control, as the user makes it; false (with the
// reason) when the user could not make it.
[[nodiscard]] inline bool Click(platform::Dialog& dlg, int id) {
    QWidget* w = dlg.GetDlgItem(id);
    if (!w || !w->isVisible()) {
        ADD_FAILURE() << "control " << id << (w ? " is not visible" : " does not exist");
        return false;
    }
    QTest::mouseClick(w, Qt::LeftButton);
    return true;
}

// A key pressed while the window is in front: it goes to the focused control
// and on to the window when the control does not take it.
[[nodiscard]] inline bool PressKey(platform::Dialog& dlg, Qt::Key key,
                                   Qt::KeyboardModifiers modifiers = {}) {
    QWidget* window = dlg.widget();
    if (!window) {
        ADD_FAILURE() << "no window to press a key in";
        return false;
    }
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus && focus->isVisible() ? focus : window, key, modifiers);
    return true;
}

[[nodiscard]] inline bool TypeInto(platform::Dialog& dlg, int id, const std::string& text) {
    platform::Edit* edit = dlg.GetEdit(id);
    if (!edit || !edit->isVisible()) {
        ADD_FAILURE() << "edit " << id << " is not there to type into";
        return false;
    }
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text.c_str()));
    return true;
}

inline QPoint RowPoint(platform::ListView* list, int row) {
    return list->visualItemRect(list->item(row, 0)).center();
}

inline std::vector<std::string> RowTexts(platform::ListView* list, int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < 4; ++c) cells.push_back(list->GetItemText(row, c));
    return cells;
}

inline std::vector<int> SelectedRows(platform::ListView* list) {
    std::vector<int> rows;
    for (int r = list->GetNextSelected(-1); r != -1; r = list->GetNextSelected(r))
        rows.push_back(r);
    return rows;
}

// The texts of a window's labels, in creation order.
inline std::vector<std::string> LabelTexts(QWidget* window) {
    std::vector<std::string> texts;
    // The platform's controls carry no meta-object of their own, so
    // findChildren<StaticControl*> would match every widget.
    for (QWidget* child : window->findChildren<QWidget*>())
        if (auto* label = dynamic_cast<platform::StaticControl*>(child))
            texts.push_back(label->Text().toStdString());
    return texts;
}

// ---- modal windows -------------------------------------------------------------

// The modal window on top, when it is the one built from template id.
inline QWidget* ModalOf(int templateId) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QStringLiteral("dialog%1").arg(templateId) ? modal
                                                                                      : nullptr;
}

inline QWidget* ChildControl(QWidget* window, int id) {
    return window ? window->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr;
}

// Polls every 20 ms while it lives; the first time ready() holds, runs
// action() once. Used for modal windows that open inside a blocking click.
class WhenReady {
public:
    WhenReady(std::function<bool()> ready, std::function<void()> action)
        : m_ready(std::move(ready)), m_action(std::move(action)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_done || !m_ready()) return;
            m_done = true;
            m_timer.stop();
            m_action();
        });
        m_timer.start(20);
    }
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
inline int RunModal(platform::Dialog& dlg, const std::function<void()>& script,
                    int timeoutMs = 60000) {
    bool finished = false;
    QTimer watchdog;
    watchdog.setInterval(timeoutMs);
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

}  // namespace wiztest
