#pragma once
// The two configuration commands and their acknowledgement.
#include <array>
#include <cstdint>
#include <string>

#include "wire/DeviceRecord.h"
#include "wire/Protocol.h"

namespace kv {

struct NetworkSettings {
    uint8_t ipAddress[4]{};
    uint8_t netmask[4]{};
    uint8_t macAddress[MAC_LEN]{};
    int typeIndex[SERIAL_PORT_COUNT]{-1, -1, -1, -1};  // -1: nothing chosen
    uint32_t tcpPort[SERIAL_PORT_COUNT]{};             // low 16 bits are sent
};

struct WirelessSettings {
    uint8_t macAddress[MAC_LEN]{};
    int connectionIndex = -1;  // 0 "Wireless", 1 "Ethernet", -1 nothing chosen
    std::string userName;
    std::string password;
};

// A unit's settings as it reports them, type codes kept as bytes rather than
// list indexes: a command built from them restates the settings exactly,
// even a code that no list entry stands for (':' would come back as 'A'
// through an index).
struct UnitSettings {
    uint8_t ipAddress[4]{};
    uint8_t netmask[4]{};
    uint8_t macAddress[MAC_LEN]{};
    uint8_t typeCode[SERIAL_PORT_COUNT]{};
    uint16_t tcpPort[SERIAL_PORT_COUNT]{};
};

// The settings a reply carries (bytes 5-30).
UnitSettings SettingsOf(const DeviceRecord& r);

using NetworkCommand = std::array<uint8_t, NETWORK_COMMAND_LEN>;
using WirelessCommand = std::array<uint8_t, WIRELESS_COMMAND_LEN>;

NetworkCommand BuildNetworkCommand(const NetworkSettings& s);
NetworkCommand BuildNetworkCommand(const UnitSettings& s);
WirelessCommand BuildWirelessCommand(const WirelessSettings& s);

// A 30-byte text field: the text's bytes, then 0x04 up to the end, no zero
// byte; a longer text is cut at 30.
void PutWirelessField(uint8_t* field, const std::string& text);
// The reverse: the bytes before the first fill byte.
std::string GetWirelessField(const uint8_t* field);

// Whether a byte can stand in a wireless text field as typed: a printable
// Latin-1 character. Control bytes are not, the fill byte among them, which
// would end the text early on the unit.
bool IsWirelessTextByte(uint8_t byte);

// The first 31 bytes collected after a command: "KVC" and the command's MAC
// in bytes 13-18. No other byte is examined.
bool IsAcknowledgement(const uint8_t* first31, const uint8_t* mac);

// Decoders for whoever plays a unit. Each returns false for a datagram of
// the wrong length or magic.
bool ParseNetworkCommand(const uint8_t* data, int len, NetworkSettings& out);
bool ParseWirelessCommand(const uint8_t* data, int len, WirelessSettings& out);

}  // namespace kv
