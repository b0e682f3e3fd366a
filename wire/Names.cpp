#include "wire/Names.h"

namespace kv {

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

}  // namespace kv
