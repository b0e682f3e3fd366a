#pragma once
// Moving values between a dialog's members and its controls, in the order a
// DoDataExchange lists them. Reading stops at the first field that fails: the
// user is told, the focus goes to that field, and every later exchange of the
// same pass does nothing, so later members keep their old values.

#include <string>

namespace platform {

class Dialog;
class Static;

class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saveAndValidate)
        : m_pDlgWnd(&dialog), m_bSaveAndValidate(saveAndValidate) {}

    Dialog* m_pDlgWnd;
    bool m_bSaveAndValidate;  // true: controls into members (reading)
    int m_idLastControl = 0;  // the field a range check refers to

    bool Failed() const { return m_failed; }
    // Marks the pass failed and puts the focus on the last field exchanged.
    void Fail();

private:
    bool m_failed = false;
};

// An unsigned decimal number in an edit. Reading accepts digits only
// (surrounding blanks aside) and a value that fits 32 bits.
void DDX_Text(DataExchange& dx, int id, unsigned& value);
// Text as typed, 8-bit characters.
void DDX_Text(DataExchange& dx, int id, std::string& value);
// A drop-down list's chosen index; -1 (or any index outside the list) is none.
void DDX_CBIndex(DataExchange& dx, int id, int& index);
// Binds label to the label control id (once; later passes keep the binding).
void DDX_Control(DataExchange& dx, int id, Static& label);
// Reading only: value must lie in [minValue, maxValue]; the message names both.
void DDV_MinMaxUInt(DataExchange& dx, unsigned value, unsigned minValue, unsigned maxValue);

// The number rule of DDX_Text, on its own.
bool ParseUnsigned(const std::string& text, unsigned& value);

}  // namespace platform
