#include "wire/Messages.h"

namespace kv {

const char* const WHOLE_NUMBER_MESSAGE = "Enter a whole number (digits only).";

std::string RangeMessage(unsigned minValue, unsigned maxValue) {
    return "Enter a number between " + std::to_string(minValue) + " and " +
           std::to_string(maxValue) + ".";
}

}  // namespace kv
