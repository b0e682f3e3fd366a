#pragma once
// The entries of the drop-down lists, in list order: an entry's index is
// what the window's members hold.

#include <string>
#include <vector>

namespace res {

// 11 entries: the equipment attached to a serial port.
const std::vector<std::string>& DeviceTypeList();
// "Wireless", "Ethernet".
const std::vector<std::string>& ConnectionList();

}  // namespace res
