/*
 * Copies a reply's 31 bytes into a record, reads ports and MACs from it, and turns addresses, MACs
 * and firmware numbers into the texts and packed integers the list and form use.
 */
#include "wire/DeviceRecord.h"

#include <cstdio>
#include <cstring>

#include "wire/Codes.h"

namespace kv {

DeviceRecord DeviceRecord::FromBytes(const uint8_t* src) {
    DeviceRecord r;
    // src must hold at least RECORD_LEN bytes; nothing is checked here, so a caller such as
    // ParseReplies tests IsReply first.
    std::memcpy(r.bytes.data(), src, RECORD_LEN);
    return r;
}

uint16_t DeviceRecord::tcpPort(int k) const {
    // Each port takes two bytes from offset 23, so k = 2 reads bytes 27-28; the byte order is
    // DecodeTcpPort's.
    return DecodeTcpPort(&bytes[reply::TCP_PORT + 2 * k]);
}

bool DeviceRecord::SameUnit(const DeviceRecord& other) const {
    return std::memcmp(macAddress(), other.macAddress(), MAC_LEN) == 0;
}

bool IsReply(const uint8_t* block) { return std::memcmp(block, REPLY_MAGIC, 3) == 0; }

std::string FormatMac(const uint8_t* m) {
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3], m[4],
                  m[5]);
    return text;
}

std::string FormatFirmware(uint8_t major, uint8_t minor) {
    char text[8];
    std::snprintf(text, sizeof text, "%d.%d", major, minor);
    return text;
}

std::string FormatDottedQuad(const uint8_t* q) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", q[0], q[1], q[2], q[3]);
    return text;
}

uint32_t PackAddress(const uint8_t* q) {
    return uint32_t(q[0]) << 24 | uint32_t(q[1]) << 16 | uint32_t(q[2]) << 8 | q[3];
}

void UnpackAddress(uint32_t packed, uint8_t* q) {
    q[0] = uint8_t(packed >> 24);
    q[1] = uint8_t(packed >> 16);
    q[2] = uint8_t(packed >> 8);
    q[3] = uint8_t(packed);
}

}  // namespace kv
