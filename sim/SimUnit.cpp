#include "sim/SimUnit.h"

#include <cstdio>
#include <cstring>

#include "wire/Codes.h"

namespace kvsim {

SimUnit MakeUnit(const uint8_t mac[6], uint8_t fwMajor, uint8_t fwMinor, const uint8_t ip[4],
                 const uint8_t netmask[4], const uint8_t types[4], const uint16_t ports[4]) {
    using namespace kv;
    SimUnit u;
    uint8_t* b = u.record.bytes.data();
    std::memcpy(b + reply::MAGIC, REPLY_MAGIC, 3);
    b[reply::FW_MAJOR] = fwMajor;
    b[reply::FW_MINOR] = fwMinor;
    std::memcpy(b + reply::IP_ADDRESS, ip, 4);
    std::memcpy(b + reply::NETMASK, netmask, 4);
    std::memcpy(b + reply::MAC_ADDRESS, mac, MAC_LEN);
    std::memcpy(b + reply::PORT_TYPE, types, SERIAL_PORT_COUNT);
    for (int k = 0; k < SERIAL_PORT_COUNT; ++k)
        EncodeTcpPort(b + reply::TCP_PORT + 2 * k, ports[k]);
    return u;
}

namespace {

// The TCP ports handed out in turn, four to a unit: from 4001 up, around the
// block 5000-5010 that units reserve (a scan | apply of generated units must
// pass the port rules), starting again at 4001 after 65535. Units 1-249 keep
// 4001-4996 as they always had.
uint16_t GeneratedPort(long long index) {
    constexpr long long FIRST = 4001, RESERVED_FIRST = 5000, RESERVED_LAST = 5010;
    constexpr long long BELOW = RESERVED_FIRST - FIRST;  // 4001-4999
    constexpr long long POOL = BELOW + (65535 - RESERVED_LAST);
    const long long i = index % POOL;
    return uint16_t(i < BELOW ? FIRST + i : RESERVED_LAST + 1 + (i - BELOW));
}

}  // namespace

std::vector<SimUnit> GenerateUnits(int n) {
    // Every code a form can send; unit 1 starts at 'A' so that even one unit
    // shows the two codes that break the 0x31 + index rule, and any three
    // units show all twelve.
    static const uint8_t codes[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', ';', '0'};
    static const uint8_t masks[][4] = {
        {255, 255, 255, 0}, {255, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 128}};
    std::vector<SimUnit> units;
    units.reserve(size_t(n > 0 ? n : 0));
    for (int i = 1; i <= n; ++i) {
        const uint8_t mac[6] = {0x00, 0x0A, 0x3B, uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)};
        const uint8_t ip[4] = {192, 168, uint8_t(1 + (i - 1) / 254), uint8_t(1 + (i - 1) % 254)};
        uint8_t types[4];
        uint16_t ports[4];
        for (int k = 0; k < 4; ++k) {
            types[k] = codes[(4 * (i - 1) + k + 9) % 12];
            ports[k] = GeneratedPort(4LL * (i - 1) + k);
        }
        units.push_back(MakeUnit(mac, uint8_t(3 + i % 3), uint8_t((i * 7) % 20), ip,
                                 masks[(i - 1) % 4], types, ports));
    }
    return units;
}

std::string FormatTypes(const kv::DeviceRecord& r) {
    std::string text;
    for (int k = 0; k < kv::SERIAL_PORT_COUNT; ++k) {
        const uint8_t c = r.portTypeCode(k);
        if (c > 0x20 && c < 0x7F) {
            text += char(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        }
    }
    return text;
}

std::string FormatPorts(const kv::DeviceRecord& r) {
    std::string text;
    for (int k = 0; k < kv::SERIAL_PORT_COUNT; ++k) {
        if (k) text += ',';
        text += std::to_string(r.tcpPort(k));
    }
    return text;
}

}  // namespace kvsim
