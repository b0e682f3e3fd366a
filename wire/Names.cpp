#include "wire/Names.h"

#include <cstdio>

#include "wire/Codes.h"
#include "wire/Protocol.h"
#include "wire/Translatable.h"

namespace kv {

namespace {

std::string HexText(uint8_t code) {
    char text[5];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

}  // namespace

const std::vector<std::string>& DeviceTypeNames() {
    // Index i is sent as code 0x31 + i, except 9, which is 'A'. The names are
    // for people: a program translates them where it shows them, and a file
    // or the wire carries the English ones.
    static const std::vector<std::string> list = {
        //: Brand and model names (Thermo, Revco, Forma, Heraeus, MaxQ, Cryoplus,
        //: MVE Tec) and the abbreviations ULT, RTD, LN2 and CO2 stay as they are.
        KV_TRANSLATE_NOOP("kv::Names", "Digital temperature probe"),
        KV_TRANSLATE_NOOP("kv::Names", "Thermo Revco ULT freezer"),
        KV_TRANSLATE_NOOP("kv::Names", "Thermo Forma ULT freezer"),
        KV_TRANSLATE_NOOP("kv::Names", "House power probe"),
        KV_TRANSLATE_NOOP("kv::Names", "Digital temperature/humidity probe"),
        KV_TRANSLATE_NOOP("kv::Names", "Power control"),
        KV_TRANSLATE_NOOP("kv::Names", "RTD and other probes, Thermo MaxQ"),
        KV_TRANSLATE_NOOP("kv::Names", "Thermo Cryoplus LN2 freezer"),
        KV_TRANSLATE_NOOP("kv::Names", "Thermo Forma or Heraeus incubator"),
        KV_TRANSLATE_NOOP("kv::Names", "MVE Tec 2000/3000 LN2 freezer"),
        KV_TRANSLATE_NOOP("kv::Names", "Digital CO2 probe"),
    };
    return list;
}

const std::vector<std::string>& ConnectionNames() {
    static const std::vector<std::string> list = {KV_TRANSLATE_NOOP("kv::Names", "Wireless"),
                                                  KV_TRANSLATE_NOOP("kv::Names", "Ethernet")};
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
