#pragma once
// Texts that more than one program shows for the same mistake, so the wizard
// and the command line say the same thing.

#include <string>

namespace kv {

// A number field holds something other than digits.
extern const char* const WHOLE_NUMBER_MESSAGE;  // "Enter a whole number (digits only)."

// A number outside [minValue, maxValue]: "Enter a number between 1 and 65535."
std::string RangeMessage(unsigned minValue, unsigned maxValue);

}  // namespace kv
