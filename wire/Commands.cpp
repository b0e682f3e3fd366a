/*
 * Builds and parses the two fixed-length commands. Network settings from the form pass through
 * UnitSettings, where list indexes become codes and ports are cut to 16 bits, and are then laid
 * out at the kvs offsets. Wireless commands use the kvi offsets and padded text fields. The
 * parsers reverse both layouts, and IsAcknowledgement checks a unit's reply.
 */
#include "wire/Commands.h"

#include <algorithm>
#include <cstring>

#include "wire/Codes.h"

namespace kv {

NetworkCommand BuildNetworkCommand(const NetworkSettings& s) {
    // The form's list indexes become the codes; only a port's low 16 bits
    // are sent either way.
    UnitSettings u;
    std::memcpy(u.ipAddress, s.ipAddress, 4);
    std::memcpy(u.netmask, s.netmask, 4);
    std::memcpy(u.macAddress, s.macAddress, MAC_LEN);
    for (int k = 0; k < SERIAL_PORT_COUNT; ++k) {
        u.typeCode[k] = PortTypeCodeFromIndex(s.typeIndex[k]);
        // Only the low 16 bits survive the cast: 70000 is sent as 4464.
        u.tcpPort[k] = uint16_t(s.tcpPort[k]);
    }
    return BuildNetworkCommand(u);
}

// The record's type codes are copied unchanged, with no round trip through list indexes, so even a
// code outside the list is resent as it came.
UnitSettings SettingsOf(const DeviceRecord& r) {
    UnitSettings s;
    std::memcpy(s.ipAddress, r.ipAddress(), 4);
    std::memcpy(s.netmask, r.netmask(), 4);
    std::memcpy(s.macAddress, r.macAddress(), MAC_LEN);
    for (int k = 0; k < SERIAL_PORT_COUNT; ++k) {
        s.typeCode[k] = r.portTypeCode(k);
        s.tcpPort[k] = r.tcpPort(k);
    }
    return s;
}

NetworkCommand BuildNetworkCommand(const UnitSettings& s) {
    // The value-initialisation zeroes every byte the writes below do not touch.
    NetworkCommand c{};
    std::memcpy(&c[kvs::MAGIC], NETWORK_MAGIC, 3);
    std::memcpy(&c[kvs::IP_ADDRESS], s.ipAddress, 4);
    std::memcpy(&c[kvs::NETMASK], s.netmask, 4);
    std::memcpy(&c[kvs::MAC_ADDRESS], s.macAddress, MAC_LEN);
    for (int k = 0; k < SERIAL_PORT_COUNT; ++k) {
        c[kvs::PORT_TYPE + k] = s.typeCode[k];
        // Two bytes per port, most significant first: port 8080 becomes 0x1F 0x90.
        EncodeTcpPort(&c[kvs::TCP_PORT + 2 * k], s.tcpPort[k]);
    }
    return c;
}

void PutWirelessField(uint8_t* field, const std::string& text) {
    // Longer text is cut to WIRELESS_FIELD_LEN, and shorter text is padded with
    // WIRELESS_FILL_BYTE.
    const size_t n = std::min(text.size(), size_t(WIRELESS_FIELD_LEN));
    std::memcpy(field, text.data(), n);
    std::memset(field + n, WIRELESS_FILL_BYTE, WIRELESS_FIELD_LEN - n);
}

std::string GetWirelessField(const uint8_t* field) {
    // The text ends at the first fill byte, or after WIRELESS_FIELD_LEN bytes when no fill byte is
    // found.
    const uint8_t* end = std::find(field, field + WIRELESS_FIELD_LEN, WIRELESS_FILL_BYTE);
    return std::string(reinterpret_cast<const char*>(field), size_t(end - field));
}

// This accepts printable ASCII (0x20 to 0x7E) and every byte from 0xA0 up, and it rejects control
// bytes and 0x7F to 0x9F.
bool IsWirelessTextByte(uint8_t byte) { return (byte >= 0x20 && byte <= 0x7E) || byte >= 0xA0; }

WirelessCommand BuildWirelessCommand(const WirelessSettings& s) {
    WirelessCommand c{};
    std::memcpy(&c[kvi::MAGIC], WIRELESS_MAGIC, 3);
    std::memcpy(&c[kvi::MAC_ADDRESS], s.macAddress, MAC_LEN);
    c[kvi::CONNECTION] = ConnectionCodeFromIndex(s.connectionIndex);
    PutWirelessField(&c[kvi::USER_NAME], s.userName);
    PutWirelessField(&c[kvi::PASSWORD], s.password);
    return c;
}

// Only the three magic bytes and the MAC at reply::MAC_ADDRESS are compared, and the other bytes
// of the reply are ignored.
bool IsAcknowledgement(const uint8_t* first31, const uint8_t* mac) {
    return std::memcmp(first31, REPLY_MAGIC, 3) == 0 &&
           std::memcmp(first31 + reply::MAC_ADDRESS, mac, MAC_LEN) == 0;
}

bool ParseNetworkCommand(const uint8_t* d, int len, NetworkSettings& out) {
    // On a wrong length or magic, out is left untouched.
    if (len != NETWORK_COMMAND_LEN || std::memcmp(d, NETWORK_MAGIC, 3) != 0) return false;
    std::memcpy(out.ipAddress, d + kvs::IP_ADDRESS, 4);
    std::memcpy(out.netmask, d + kvs::NETMASK, 4);
    std::memcpy(out.macAddress, d + kvs::MAC_ADDRESS, MAC_LEN);
    for (int k = 0; k < SERIAL_PORT_COUNT; ++k) {
        // There is no range check here, so 'A' gives 9 and an unknown byte gives an index outside
        // the list.
        out.typeIndex[k] = PortTypeIndexFromCode(d[kvs::PORT_TYPE + k]);
        out.tcpPort[k] = DecodeTcpPort(d + kvs::TCP_PORT + 2 * k);
    }
    return true;
}

bool ParseWirelessCommand(const uint8_t* d, int len, WirelessSettings& out) {
    if (len != WIRELESS_COMMAND_LEN || std::memcmp(d, WIRELESS_MAGIC, 3) != 0) return false;
    std::memcpy(out.macAddress, d + kvi::MAC_ADDRESS, MAC_LEN);
    // This mirrors ConnectionCodeFromIndex, so '0' gives -1, again with no range check.
    out.connectionIndex = int(d[kvi::CONNECTION]) - 0x31;
    out.userName = GetWirelessField(d + kvi::USER_NAME);
    out.password = GetWirelessField(d + kvi::PASSWORD);
    return true;
}

}  // namespace kv
