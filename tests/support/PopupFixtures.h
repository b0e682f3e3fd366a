#pragma once
// What the search, form and command tests share: one QApplication, message
// boxes seen instead of shown, made-up replies, the form's unit as kvunit
// plays it, and a wizard window standing on its settings page.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "res/ResourceIds.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/GuiApp.h"
#include "tests/support/Replies.h"
#include "tests/support/Segment.h"
#include "tests/support/TempFile.h"
#include "ui/WizardDlg.h"
#include "wire/DeviceRecord.h"
#include "wire/Protocol.h"

namespace popuptest {

using kvtest::BoxRecorder;
using kvtest::MakeReply;
using kvtest::Reply;

// Sockets are opened only inside the private network of scripts/netns-run.
#define SKIP_OUTSIDE_PRIVATE_NETWORK()                                     \
    do {                                                                   \
        if (kvtest::SegmentNamespace().empty())                            \
            GTEST_SKIP() << "needs scripts/netns-run (a private network)"; \
    } while (0)

// Seconds on the clock every namespace of the test shares.
inline double MonotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

inline std::vector<uint8_t> Bytes(const Reply& r) { return {r.begin(), r.end()}; }

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

// The unit the form tests configure, as kvunit plays it and as its reply
// reads: MAC 00:0A:3B:F1:02:7C, firmware 4.12, 192.168.1.50/24, types
// 1 A ; 0, ports 4001-4004.
constexpr std::array<uint8_t, 6> FORM_UNIT_MAC = {0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C};
constexpr const char* FORM_UNIT_FILE =
    "00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004\n";
inline Reply FormUnitReply() { return MakeReply(FORM_UNIT_MAC, {192, 168, 1, 50}); }

// The wizard window, offscreen, on page 6 with the form filled from one
// found unit (FormUnitReply), as the device list's NEXT leaves it.
class WizardOnSettingsPage {
public:
    WizardOnSettingsPage() {
        wizard.Create(true);
        kv::DeviceRecordList found;
        found.push_back(std::make_unique<kv::DeviceRecord>(
            kv::DeviceRecord::FromBytes(FormUnitReply().data())));
        wizard.TakeFoundDevices(std::move(found));
        wizard.GoToPage(5);
        wizard.GoToPage(6);
    }

    // Each text goes into its port edit as typed.
    void TypePorts(const std::array<std::string, 4>& texts) {
        const int edits[4] = {res::IDC_EDIT_PORT1, res::IDC_EDIT_PORT2, res::IDC_EDIT_PORT3,
                              res::IDC_EDIT_PORT4};
        for (int k = 0; k < 4; ++k) wizard.SetDlgItemText(edits[k], texts[k]);
    }

    CKVWizardDlg wizard;
};

}  // namespace popuptest
