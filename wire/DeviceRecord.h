#pragma once
// One unit as it described itself: the 31 bytes of its discovery reply,
// stored unchanged and read at fixed offsets.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "wire/Protocol.h"

namespace kv {

struct DeviceRecord {
    std::array<uint8_t, RECORD_LEN> bytes{};

    static DeviceRecord FromBytes(const uint8_t* src);

    const uint8_t* magic() const { return &bytes[reply::MAGIC]; }
    uint8_t fwMajor() const { return bytes[reply::FW_MAJOR]; }
    uint8_t fwMinor() const { return bytes[reply::FW_MINOR]; }
    const uint8_t* ipAddress() const { return &bytes[reply::IP_ADDRESS]; }
    const uint8_t* netmask() const { return &bytes[reply::NETMASK]; }
    const uint8_t* macAddress() const { return &bytes[reply::MAC_ADDRESS]; }
    // k = 0..3 for serial ports 1..4.
    uint8_t portTypeCode(int k) const { return bytes[reply::PORT_TYPE + k]; }
    uint16_t tcpPort(int k) const;

    // Same unit: bytes 13-18 equal; no other field counts.
    bool SameUnit(const DeviceRecord& other) const;
};

// An ordered, owning list of records: first answering unit first.
using DeviceRecordList = std::deque<std::unique_ptr<DeviceRecord>>;

// A 31-byte block is a reply when it begins "KVC"; nothing else is tested.
bool IsReply(const uint8_t* block);

// Text forms as the list and the form show them.
std::string FormatMac(const uint8_t* mac);                 // "00:0A:3B:F1:02:7C"
std::string FormatFirmware(uint8_t major, uint8_t minor);  // "4.12"
std::string FormatDottedQuad(const uint8_t* four);         // "192.168.0.5"

// First byte highest, as the IP-address control takes it.
uint32_t PackAddress(const uint8_t* four);
void UnpackAddress(uint32_t packed, uint8_t* four);

}  // namespace kv
