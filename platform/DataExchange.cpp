/*
 * Carries values between a dialog's members and its controls through the Dialog's text, combo and
 * label accessors. Every DDX_ and DDV_ call first checks Failed(), so a pass does nothing after
 * its first failure. The DDX_ value calls record their id, which Fail and a following
 * DDV_MinMaxUInt use to focus the offending field.
 */
#include "platform/DataExchange.h"

#include "platform/ComboBox.h"
#include "platform/Dialog.h"
#include "platform/Edit.h"
#include "platform/MessageBox.h"
#include "platform/Static.h"
#include "platform/Texts.h"
#include "wire/Messages.h"

#include <cstdint>

namespace platform {

namespace {

void Tell(DataExchange& dx, const std::string& text) {
    platform::MessageBox(dx.m_pDlgWnd, text, ProgramBaseName());
}

}  // namespace

// With no field recorded yet (id 0), the pass is only marked failed. Otherwise the field gets the
// focus, and an edit also has its whole text selected so the user can retype it.
void DataExchange::Fail() {
    m_failed = true;
    if (!m_idLastControl) return;
    m_pDlgWnd->SetFocusTo(m_idLastControl);
    if (Edit* edit = m_pDlgWnd->GetEdit(m_idLastControl)) edit->selectAll();
}

bool ParseUnsigned(const std::string& text, unsigned& value) {
    std::size_t begin = text.find_first_not_of(" \t");
    // An empty or all-blank text is rejected; `end` cannot wrap here, since a non-blank character
    // exists.
    if (begin == std::string::npos) return false;
    const std::size_t end = text.find_last_not_of(" \t") + 1;
    uint64_t result = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        // Signs, inner blanks and any other characters are rejected.
        if (c < '0' || c > '9') return false;
        result = result * 10 + static_cast<unsigned>(c - '0');
        // Checked after every digit, so the 64-bit sum never overflows: "4294967295" passes and
        // "4294967296" fails on its last digit.
        if (result > UINT32_MAX) return false;
    }
    value = static_cast<unsigned>(result);
    return true;
}

void DDX_Text(DataExchange& dx, int id, unsigned& value) {
    if (dx.Failed()) return;
    dx.m_idLastControl = id;
    if (!dx.m_bSaveAndValidate) {
        dx.m_pDlgWnd->SetDlgItemText(id, std::to_string(value));
        return;
    }
    unsigned parsed = 0;
    // On a bad number the member keeps its old value, and the message appears before the focus
    // moves.
    if (!ParseUnsigned(dx.m_pDlgWnd->GetDlgItemText(id), parsed)) {
        Tell(dx, TranslateUtf8(kv::MESSAGES_CONTEXT, kv::WHOLE_NUMBER_MESSAGE));
        dx.Fail();
        return;
    }
    value = parsed;
}

void DDX_Text(DataExchange& dx, int id, std::string& value) {
    if (dx.Failed()) return;
    dx.m_idLastControl = id;
    if (dx.m_bSaveAndValidate)
        value = dx.m_pDlgWnd->GetDlgItemText(id);
    else
        dx.m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
    if (dx.Failed()) return;
    dx.m_idLastControl = id;
    ComboBox* combo = dx.m_pDlgWnd->GetComboBox(id);
    if (!combo) return;
    if (dx.m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_Control(DataExchange& dx, int id, Static& label) {
    if (dx.Failed()) return;
    // The id is not recorded here, so a DDV_ check after this call still refers to the field
    // exchanged before it.
    StaticControl* control = dx.m_pDlgWnd->GetStatic(id);
    if (control && label.GetControl() != control) label.SubclassWindow(control);
}

void DDV_MinMaxUInt(DataExchange& dx, unsigned value, unsigned minValue, unsigned maxValue) {
    // The check trusts that the preceding DDX_Text recorded the field being checked.
    if (dx.Failed() || !dx.m_bSaveAndValidate) return;
    if (value >= minValue && value <= maxValue) return;
    Tell(dx, kv::RangeMessage(minValue, maxValue,
                              TranslateUtf8(kv::MESSAGES_CONTEXT, kv::RANGE_MESSAGE)));
    dx.Fail();
}

}  // namespace platform
