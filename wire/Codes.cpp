#include "wire/Codes.h"

namespace kv {

namespace {

// Unsigned, so an index far outside the list wraps instead of overflowing.
uint8_t CodeOf(int index) { return static_cast<uint8_t>(0x31u + static_cast<unsigned>(index)); }

}  // namespace

uint8_t PortTypeCodeFromIndex(int index) {
    if (index == 9) return 0x41;
    return CodeOf(index);
}

int PortTypeIndexFromCode(uint8_t code) {
    const int index = int(code) - 0x31;
    return index == 16 ? 9 : index;
}

uint8_t ConnectionCodeFromIndex(int index) { return CodeOf(index); }

uint16_t DecodeTcpPort(const uint8_t* two) { return static_cast<uint16_t>(two[0] << 8 | two[1]); }

void EncodeTcpPort(uint8_t* two, uint32_t value) {
    two[0] = static_cast<uint8_t>(value >> 8);
    two[1] = static_cast<uint8_t>(value);
}

}  // namespace kv
