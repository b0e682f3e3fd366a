#pragma once
// One simulated unit: what it reports in its discovery reply, plus the
// wireless settings it keeps but never reports.
#include <cstdint>
#include <string>
#include <vector>

#include "wire/DeviceRecord.h"

namespace kvsim {

struct SimUnit {
    // The unit's current reply, "KVC" included; applied commands rewrite it.
    kv::DeviceRecord record;
    uint8_t connection = '0';  // the code byte of the last wireless command
    std::string userName;
    std::string password;
};

// n units with distinct MACs 00:0A:3B:00:00:01 onwards and varied firmware,
// addresses, netmasks, port types (all twelve codes, 'A' and ';' included)
// and ports that pass the port rules (4001 upwards, four to a unit).
std::vector<SimUnit> GenerateUnits(int n);

// A unit from its fields; the record gets its "KVC" magic.
SimUnit MakeUnit(const uint8_t mac[6], uint8_t fwMajor, uint8_t fwMinor, const uint8_t ip[4],
                 const uint8_t netmask[4], const uint8_t types[4], const uint16_t ports[4]);

// The four type codes as text ("1A;0"); bytes outside printable ASCII as \xNN.
std::string FormatTypes(const kv::DeviceRecord& r);
// "4001,4002,4003,4004"
std::string FormatPorts(const kv::DeviceRecord& r);

}  // namespace kvsim
