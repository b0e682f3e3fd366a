// CKVWizardDlg: where its controls go. The places are the template's and
// the window's initialisation's; where a translation is longer than
// English, a label, a button or a drop-down list grows, and a form moves,
// inside the area its picture keeps free for it (res/art/Areas.h), rather
// than shrinking or cutting its words. English needs no room of the kind,
// so it keeps its places to the pixel.
#include <QPushButton>

#include <algorithm>
#include <vector>

#include "platform/Fit.h"
#include "platform/Texts.h"
#include "res/Languages.h"
#include "res/ResourceIds.h"
#include "res/art/Areas.h"
#include "ui/WizardDlg.h"

using namespace res;

namespace {

// The gap between two buttons of the row.
constexpr int BUTTON_GAP = 10;

// A form's labels, right-aligned and ending where its fields begin; its
// column headings, left-aligned; its drop-down lists; its other fields.
struct FormControls {
    std::vector<int> labels, headings, lists, fields;
};

const FormControls kSettingsForm = {
    {IDC_LABEL_MAC, IDC_LABEL_IP, IDC_LABEL_NETMASK, IDC_LABEL_PORT1, IDC_LABEL_PORT2,
     IDC_LABEL_PORT3, IDC_LABEL_PORT4},
    {IDC_LABEL_TCP_PORT, IDC_LABEL_DEVICE_TYPE},
    {IDC_COMBO_TYPE1, IDC_COMBO_TYPE2, IDC_COMBO_TYPE3, IDC_COMBO_TYPE4},
    {IDC_EDIT_MAC, IDC_IPADDRESS, IDC_NETMASK, IDC_EDIT_PORT1, IDC_EDIT_PORT2, IDC_EDIT_PORT3,
     IDC_EDIT_PORT4}};
const FormControls kWirelessForm = {{IDC_LABEL_USERNAME, IDC_LABEL_PASSWORD, IDC_LABEL_CONNECTION},
                                    {},
                                    {IDC_COMBO_CONNECTION},
                                    {IDC_EDIT_USERNAME, IDC_EDIT_PASSWORD}};

}  // namespace

void CKVWizardDlg::LayOutControls() {
    // Keeping the top-left corner lets the platform centre the window.
    const QRect outer = GetWindowRect();
    MoveWindow(outer.x(), outer.y(), WINDOW_WIDTH, WINDOW_HEIGHT);

    MoveControl(IDC_DEVICE_LIST, QRect(130, 90, 445, 230));

    // Each port edit lines up with its row's closed drop-down list.
    for (int k = 0; k < kv::SERIAL_PORT_COUNT; ++k) {
        const QRect e = GetControlRect(PORT_EDIT[k]);
        const QRect c = GetControlRect(TYPE_COMBO[k]);
        MoveControl(PORT_EDIT[k], QRect(e.x(), c.y(), e.width(), c.height()));
    }

    LayOutButtonRow();
    // English is what the template was drawn for: its texts have their room
    // by design, and the measuring would only cost start-up time.
    if (res::LanguageInUse().empty()) return;
    for (const FormControls* form : {&kSettingsForm, &kWirelessForm})
        FitForm(form->labels, form->headings, form->lists, form->fields);
}

void CKVWizardDlg::LayOutButtonRow() {
    // A button is as wide as the template says, or as its caption needs;
    // NEXT also as "EXIT", its caption on the completed page.
    auto width = [this](int id, int templateWidth) {
        return std::max(templateWidth, platform::NeededWidth(GetButton(id)));
    };
    const QRect n = GetControlRect(IDC_NEXT);
    const int nextWidth = std::max(
        width(IDC_NEXT, n.width()),
        platform::NeededWidth(GetButton(IDC_NEXT), QString::fromStdString(platform::TranslateUtf8(
                                                       "CKVWizardDlg", "EXIT"))));

    // NEXT's bottom-right corner at (590, 390); BACK and EXIT to its left,
    // 10 px apart, on NEXT's row.
    const QRect next(590 - nextWidth, 390 - n.height(), nextWidth, n.height());
    MoveControl(IDC_NEXT, next);
    const int backWidth = width(IDC_BACK, GetControlRect(IDC_BACK).width());
    const QRect back(next.x() - BUTTON_GAP - backWidth, next.y(), backWidth, next.height());
    MoveControl(IDC_BACK, back);
    const int exitWidth = width(IDC_EXIT, GetControlRect(IDC_EXIT).width());
    MoveControl(IDC_EXIT,
                QRect(back.x() - BUTTON_GAP - exitWidth, next.y(), exitWidth, next.height()));

    // WIFI stays where the template puts it, on the row where EXIT stands
    // on the list page, unless a longer BACK or its own caption wants it
    // further left.
    const QRect wifi = GetControlRect(IDC_WIFI);
    const int wifiWidth = width(IDC_WIFI, wifi.width());
    if (wifiWidth > wifi.width() || wifi.x() + wifi.width() > back.x() - BUTTON_GAP)
        MoveControl(IDC_WIFI,
                    QRect(back.x() - BUTTON_GAP - wifiWidth, wifi.y(), wifiWidth, wifi.height()));
}

void CKVWizardDlg::FitForm(const std::vector<int>& labels, const std::vector<int>& headings,
                           const std::vector<int>& lists, const std::vector<int>& fields) {
    const QRect area(SETTINGS_FORM.x, SETTINGS_FORM.y, SETTINGS_FORM.width, SETTINGS_FORM.height);
    // Labels grow to the left, as far as their words need.
    int left = area.right() + 1;
    for (int id : labels) {
        QRect r = GetControlRect(id);
        const int need = platform::NeededWidth(GetDlgItem(id));
        if (need > r.width()) {
            r.setLeft(r.right() + 1 - need);
            MoveControl(id, r);
        }
        left = std::min(left, r.left());
    }
    // Past the area's edge, the whole form moves right instead.
    if (left < area.left()) {
        const int shift = area.left() - left;
        for (const std::vector<int>* ids : {&labels, &headings, &lists, &fields})
            for (int id : *ids) MoveControl(id, GetControlRect(id).translated(shift, 0));
    }
    // Headings and drop-down lists grow to the right, within the area.
    for (const std::vector<int>* ids : {&headings, &lists})
        for (int id : *ids) {
            QRect r = GetControlRect(id);
            const int need = platform::NeededWidth(GetDlgItem(id));
            if (need <= r.width()) continue;
            r.setWidth(std::min(need, area.right() + 1 - r.left()));
            MoveControl(id, r);
        }
}
