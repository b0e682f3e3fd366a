#pragma once
// Builds 31-byte discovery replies for the tests.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wire/Protocol.h"

namespace kvtest {

using Reply = std::array<uint8_t, kv::RECORD_LEN>;

// Every field of a reply. The defaults differ from one another, so a field
// read at the wrong offset shows. Another magic makes a block that is no reply.
struct ReplyFields {
    std::array<uint8_t, 6> mac{};
    uint8_t fwMajor = 4;
    uint8_t fwMinor = 12;
    std::array<uint8_t, 4> ip = {10, 0, 0, 9};
    std::array<uint8_t, 4> mask = {255, 255, 255, 0};
    std::array<uint8_t, 4> types = {0x31, 0x41, 0x3B, 0x30};
    std::array<uint16_t, 4> ports = {4001, 4002, 4003, 4004};
    const char* magic = "KVC";
};

inline Reply MakeReplyOf(const ReplyFields& f) {
    Reply r{};
    std::memcpy(&r[kv::reply::MAGIC], f.magic, 3);
    r[kv::reply::FW_MAJOR] = f.fwMajor;
    r[kv::reply::FW_MINOR] = f.fwMinor;
    std::memcpy(&r[kv::reply::IP_ADDRESS], f.ip.data(), 4);
    std::memcpy(&r[kv::reply::NETMASK], f.mask.data(), 4);
    std::memcpy(&r[kv::reply::MAC_ADDRESS], f.mac.data(), 6);
    std::memcpy(&r[kv::reply::PORT_TYPE], f.types.data(), 4);
    for (int k = 0; k < 4; ++k) {
        // Most significant byte first.
        r[size_t(kv::reply::TCP_PORT + 2 * k)] = uint8_t(f.ports[size_t(k)] >> 8);
        r[size_t(kv::reply::TCP_PORT + 2 * k + 1)] = uint8_t(f.ports[size_t(k)]);
    }
    return r;
}

// The default reply of one unit, at an address of its own.
inline Reply MakeReply(const std::array<uint8_t, 6>& mac,
                       const std::array<uint8_t, 4>& ip = {10, 0, 0, 9},
                       const char* magic = "KVC") {
    ReplyFields f;
    f.mac = mac;
    f.ip = ip;
    f.magic = magic;
    return MakeReplyOf(f);
}

// The reply of the n-th of many units: MAC 00:0A:3B:00:hi:lo.
inline Reply UnitReply(int n) {
    return MakeReply({0x00, 0x0A, 0x3B, 0x00, uint8_t(n >> 8), uint8_t(n)});
}

inline void Append(std::vector<uint8_t>& stream, const Reply& r) {
    stream.insert(stream.end(), r.begin(), r.end());
}

}  // namespace kvtest
