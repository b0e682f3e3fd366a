#pragma once
// What a user asks to change on a unit; everything else is taken from the
// unit's current reply, byte for byte.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/Values.h"
#include "wire/Commands.h"
#include "wire/DeviceRecord.h"

namespace kvcli {

struct Changes {
    std::optional<Quad> ip;
    std::optional<Quad> netmask;
    std::array<std::optional<uint16_t>, 4> port;  // serial ports 1-4
    std::array<std::optional<uint8_t>, 4> type;   // code bytes
};

// The unit's settings with the changes made.
kv::UnitSettings Merged(const kv::DeviceRecord& current, const Changes& changes);

// The wizard's port rules on the settings to be sent, with the wizard's
// texts: nullopt when they pass, otherwise one line that also says which
// port and whether the value came from the unit rather than the user.
std::optional<std::string> PortRuleMessage(const kv::UnitSettings& s, const Changes& changes);

// The fields in which two settings differ, for people ("ip 192.168.1.9 (not
// 192.168.1.50), port2 4010 (not 4002)"); "" when none does.
std::string Differences(const kv::UnitSettings& now, const kv::UnitSettings& wanted);

}  // namespace kvcli
