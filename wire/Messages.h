#pragma once
// Texts that more than one program shows for the same mistake, so the wizard
// and the command line say the same thing. English; a program translates
// them where it shows them, in the context MESSAGES_CONTEXT
// (wire/Translatable.h).

#include <string>

namespace kv {

inline constexpr const char* MESSAGES_CONTEXT = "kv::Messages";

// A number field holds something other than digits.
extern const char* const WHOLE_NUMBER_MESSAGE;  // "Enter a whole number (digits only)."

// The sentence for a number outside its range, with %1 and %2 standing for
// the bounds: "Enter a number between %1 and %2.".
extern const char* const RANGE_MESSAGE;

// sentence (RANGE_MESSAGE, or a translation of it) with the bounds filled
// in: "Enter a number between 1 and 65535.".
std::string RangeMessage(unsigned minValue, unsigned maxValue,
                         const std::string& sentence = RANGE_MESSAGE);

}  // namespace kv
