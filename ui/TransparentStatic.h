#pragma once
// The label class of the settings form: draws only its text, in white, and
// leaves the page picture visible around and behind the letters.

#include "platform/Static.h"

#include <cstdint>

class CTransparentStatic : public platform::Static {
public:
    CTransparentStatic() = default;
    ~CTransparentStatic() override = default;

    void OnPaint(QPainter& painter) override;
};

// The text format a label's window style asks for (DT_ flags of
// platform/DrawText.h).
unsigned TextFormatForStyle(uint32_t style);
