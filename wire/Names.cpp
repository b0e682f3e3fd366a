#include "wire/Names.h"

#include <cstdio>

#include "wire/Codes.h"
#include "wire/Protocol.h"

namespace kv {

namespace {

std::string HexText(uint8_t code) {
    char text[5];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

}  // namespace

const std::vector<std::string>& DeviceTypeNames() {
    // Index i is sent as code 0x31 + i, except 9, which is 'A'.
    static const std::vector<std::string> list = {
        "Digital temperature probe",
        "Thermo Revco ULT freezer",
        "Thermo Forma ULT freezer",
        "House power probe",
        "Digital temperature/humidity probe",
        "Power control",
        "RTD and other probes, Thermo MaxQ",
        "Thermo Cryoplus LN2 freezer",
        "Thermo Forma or Heraeus incubator",
        "MVE Tec 2000/3000 LN2 freezer",
        "Digital CO2 probe",
    };
    return list;
}

const std::vector<std::string>& ConnectionNames() {
    static const std::vector<std::string> list = {"Wireless", "Ethernet"};
    return list;
}

bool IsListCode(uint8_t code) {
    const int index = PortTypeIndexFromCode(code);
    return index >= 0 && index < DEVICE_TYPE_COUNT && PortTypeCodeFromIndex(index) == code;
}

std::string TypeText(uint8_t code) {
    if (IsListCode(code)) return DeviceTypeNames()[size_t(PortTypeIndexFromCode(code))];
    return HexText(code);
}

std::string ConnectionText(uint8_t code) {
    const auto& names = ConnectionNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (ConnectionCodeFromIndex(int(i)) == code) return names[i];
    return HexText(code);
}

}  // namespace kv
