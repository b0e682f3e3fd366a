// libFuzzer target for the command builders: any form values, any user name
// and password (any bytes, any length), must give a datagram of the right
// length whose every field follows its rule, and that a unit decodes back.
//
// Input: IP (4), netmask (4), MAC (6), four type indexes (int32 each), four
// TCP ports (uint32 each), the connection index (int32), the user name's
// length (1 byte), the user name, then the password to the end. Short input
// reads as zeros.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wire/Codes.h"
#include "wire/Commands.h"
#include "wire/DeviceRecord.h"

namespace {

constexpr size_t HEADER = 4 + 4 + 6 + 16 + 16 + 4 + 1;

void Check(bool ok) {
    if (!ok) std::abort();
}

int32_t Int32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

// The code a device-type index must travel as, for the indexes a form has.
int ExpectedTypeCode(int index) {
    if (index == -1) return '0';
    if (index == 9) return 'A';
    if (index >= 0 && index <= 10) return 0x31 + index;
    return -1;  // any byte will do, as long as nothing breaks
}

// A text field: the text's first 30 bytes, then fill bytes, no zero added.
void CheckField(const uint8_t* field, const std::string& text) {
    const size_t n = std::min(text.size(), size_t(kv::WIRELESS_FIELD_LEN));
    Check(std::memcmp(field, text.data(), n) == 0);
    for (size_t i = n; i < size_t(kv::WIRELESS_FIELD_LEN); ++i)
        Check(field[i] == kv::WIRELESS_FILL_BYTE);
    // A unit reads up to the first fill byte.
    const std::string kept = text.substr(0, n);
    Check(kv::GetWirelessField(field) == kept.substr(0, kept.find(char(kv::WIRELESS_FILL_BYTE))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t h[HEADER] = {};
    std::memcpy(h, data, std::min(size, HEADER));
    const uint8_t* rest = data + std::min(size, HEADER);
    const size_t restLen = size - std::min(size, HEADER);

    kv::NetworkSettings n;
    std::memcpy(n.ipAddress, h, 4);
    std::memcpy(n.netmask, h + 4, 4);
    std::memcpy(n.macAddress, h + 8, 6);
    for (int k = 0; k < 4; ++k) {
        n.typeIndex[k] = Int32(h + 14 + 4 * k);
        n.tcpPort[k] = static_cast<uint32_t>(Int32(h + 30 + 4 * k));
    }
    const kv::NetworkCommand c = kv::BuildNetworkCommand(n);
    Check(std::memcmp(c.data(), "KVS", 3) == 0);
    Check(std::memcmp(&c[kv::kvs::IP_ADDRESS], n.ipAddress, 4) == 0);
    Check(std::memcmp(&c[kv::kvs::NETMASK], n.netmask, 4) == 0);
    Check(std::memcmp(&c[kv::kvs::MAC_ADDRESS], n.macAddress, 6) == 0);
    kv::NetworkSettings back;
    Check(kv::ParseNetworkCommand(c.data(), int(c.size()), back));
    for (int k = 0; k < 4; ++k) {
        const int code = ExpectedTypeCode(n.typeIndex[k]);
        if (code >= 0) {
            Check(c[size_t(kv::kvs::PORT_TYPE + k)] == code);
            Check(back.typeIndex[k] == n.typeIndex[k]);
        }
        Check(c[size_t(kv::kvs::TCP_PORT + 2 * k)] == uint8_t(n.tcpPort[k] >> 8));
        Check(c[size_t(kv::kvs::TCP_PORT + 2 * k + 1)] == uint8_t(n.tcpPort[k]));
        Check(back.tcpPort[k] == (n.tcpPort[k] & 0xFFFF));
    }
    Check(std::memcmp(back.macAddress, n.macAddress, 6) == 0);

    kv::WirelessSettings w;
    std::memcpy(w.macAddress, h + 8, 6);
    w.connectionIndex = Int32(h + 46);
    const size_t userLen = std::min(size_t(h[50]), restLen);
    w.userName.assign(reinterpret_cast<const char*>(rest), userLen);
    w.password.assign(reinterpret_cast<const char*>(rest + userLen), restLen - userLen);
    const kv::WirelessCommand wc = kv::BuildWirelessCommand(w);
    Check(std::memcmp(wc.data(), "KVI", 3) == 0);
    Check(std::memcmp(&wc[kv::kvi::MAC_ADDRESS], w.macAddress, 6) == 0);
    if (w.connectionIndex >= -1 && w.connectionIndex <= 1)
        Check(wc[kv::kvi::CONNECTION] == 0x31 + w.connectionIndex);
    CheckField(&wc[kv::kvi::USER_NAME], w.userName);
    CheckField(&wc[kv::kvi::PASSWORD], w.password);
    kv::WirelessSettings wback;
    Check(kv::ParseWirelessCommand(wc.data(), int(wc.size()), wback));
    Check(std::memcmp(wback.macAddress, w.macAddress, 6) == 0);

    // The acknowledgement test looks at the magic and the MAC only.
    kv::DeviceRecord ack{};
    std::memcpy(ack.bytes.data(), "KVC", 3);
    std::memcpy(&ack.bytes[kv::reply::MAC_ADDRESS], n.macAddress, 6);
    Check(kv::IsAcknowledgement(ack.bytes.data(), n.macAddress));
    ack.bytes[2] = 'X';
    Check(!kv::IsAcknowledgement(ack.bytes.data(), n.macAddress));
    return 0;
}
