#pragma once
// Builds 31-byte discovery replies for the tests.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wire/Protocol.h"

namespace kvtest {

using Reply = std::array<uint8_t, kv::RECORD_LEN>;

// A reply whose every field differs from the neighbouring one, so a field
// read at the wrong offset shows. Another magic makes a block that is no reply.
inline Reply MakeReply(const std::array<uint8_t, 6>& mac,
                       const std::array<uint8_t, 4>& ip = {10, 0, 0, 9},
                       const char* magic = "KVC") {
    Reply r{};
    std::memcpy(&r[kv::reply::MAGIC], magic, 3);
    r[kv::reply::FW_MAJOR] = 4;
    r[kv::reply::FW_MINOR] = 12;
    std::memcpy(&r[kv::reply::IP_ADDRESS], ip.data(), 4);
    const uint8_t mask[4] = {255, 255, 255, 0};
    std::memcpy(&r[kv::reply::NETMASK], mask, 4);
    std::memcpy(&r[kv::reply::MAC_ADDRESS], mac.data(), 6);
    const uint8_t types[4] = {0x31, 0x41, 0x3B, 0x30};
    std::memcpy(&r[kv::reply::PORT_TYPE], types, 4);
    const uint8_t ports[8] = {0x0F, 0xA1, 0x0F, 0xA2, 0x0F, 0xA3, 0x0F, 0xA4};
    std::memcpy(&r[kv::reply::TCP_PORT], ports, 8);
    return r;
}

// The reply of the n-th of many units: MAC 00:0A:3B:00:hi:lo.
inline Reply UnitReply(int n) {
    return MakeReply({0x00, 0x0A, 0x3B, 0x00, uint8_t(n >> 8), uint8_t(n)});
}

inline void Append(std::vector<uint8_t>& stream, const Reply& r) {
    stream.insert(stream.end(), r.begin(), r.end());
}

}  // namespace kvtest
