#include "wire/Messages.h"

#include "wire/Translatable.h"

namespace kv {

const char* const WHOLE_NUMBER_MESSAGE =
    KV_TRANSLATE_NOOP("kv::Messages", "Enter a whole number (digits only).");

//: %1 and %2 are the smallest and the largest number allowed.
const char* const RANGE_MESSAGE =
    KV_TRANSLATE_NOOP("kv::Messages", "Enter a number between %1 and %2.");

std::string RangeMessage(unsigned minValue, unsigned maxValue, const std::string& sentence) {
    // Each placeholder once, left to right; a bound is never read as one.
    std::string out;
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        if (sentence[i] == '%' && i + 1 < sentence.size() &&
            (sentence[i + 1] == '1' || sentence[i + 1] == '2')) {
            out += std::to_string(sentence[i + 1] == '1' ? minValue : maxValue);
            ++i;
        } else {
            out += sentence[i];
        }
    }
    return out;
}

}  // namespace kv
