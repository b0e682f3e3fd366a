#pragma once
// Conversions between form values and their bytes on the wire.
#include <cstdint>

namespace kv {

// Port-type code of a device-type index: 0x31 + index, but index 9 is 'A'
// (0x41), never ':'. Index -1 (nothing chosen) gives '0'; an index outside
// the list, the low byte of 0x31 + index.
uint8_t PortTypeCodeFromIndex(int index);

// The reverse, without a range check: code - 0x31, where 16 ('A') becomes 9.
// So ':' also gives 9, '0' gives -1 and any other byte an index outside 0..10.
int PortTypeIndexFromCode(uint8_t code);

// Connection byte of the wireless command: the low byte of 0x31 + index
// (-1 gives '0').
uint8_t ConnectionCodeFromIndex(int index);

// TCP port numbers travel as 16 bits, most significant byte first.
uint16_t DecodeTcpPort(const uint8_t* two);
// Only the low 16 bits of value are sent.
void EncodeTcpPort(uint8_t* two, uint32_t value);

}  // namespace kv
