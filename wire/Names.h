#pragma once
// The names the programs show for the bytes a unit reports: the equipment
// attached to a serial port and the wireless connection. An entry's index is
// what a drop-down list holds and what the codes in wire/Codes.h convert.

#include <string>
#include <vector>

namespace kv {

// The translation context of the names (wire/Translatable.h).
inline constexpr const char* NAMES_CONTEXT = "kv::Names";

// 11 entries, in list order.
const std::vector<std::string>& DeviceTypeNames();
// "Wireless", "Ethernet".
const std::vector<std::string>& ConnectionNames();

}  // namespace kv
