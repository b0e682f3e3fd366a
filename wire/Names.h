#pragma once
// The names the programs show for the bytes a unit reports: the equipment
// attached to a serial port and the wireless connection. An entry's index is
// what a drop-down list holds and what the codes in wire/Codes.h convert.
// kvctl, the dissector's generator and the wizard all read them here, so no
// two of them can name a code differently.

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// The translation context of the names (wire/Translatable.h).
inline constexpr const char* NAMES_CONTEXT = "kv::Names";

// 11 entries, in list order.
const std::vector<std::string>& DeviceTypeNames();
// "Wireless", "Ethernet".
const std::vector<std::string>& ConnectionNames();

// Whether code is the one the wizard sends for an entry of the type list
// ('1'..'9', 'A', ';'). ':' is not, although the wizard reads it as entry 9,
// and '0' (nothing chosen) is not.
bool IsListCode(uint8_t code);
// The entry's name for a list code; "0xNN" for any other code, so that the
// text tells the exact byte apart from every name.
std::string TypeText(uint8_t code);
// The same for the wireless command's connection byte: "Wireless" for '1',
// "Ethernet" for '2', "0xNN" otherwise.
std::string ConnectionText(uint8_t code);

}  // namespace kv
