// libFuzzer target for kvunit's unit-file reader: any bytes either give
// units whose lines read back to the same replies, or a one-line reason
// "line N: ..." in printable ASCII (nothing of the file raw in it).
// Input: the file's bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "sim/Options.h"
#include "sim/SimUnit.h"
#include "sim/UnitFile.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// The unit as a line of a unit file.
std::string LineOf(const kvsim::SimUnit& u) {
    const kv::DeviceRecord& r = u.record;
    char fw[8];
    std::snprintf(fw, sizeof fw, "%u.%u", r.fwMajor(), r.fwMinor());
    const std::string types(reinterpret_cast<const char*>(&r.bytes[kv::reply::PORT_TYPE]), 4);
    return kv::FormatMac(r.macAddress()) + " " + fw + " " + kv::FormatDottedQuad(r.ipAddress()) +
           " " + kv::FormatDottedQuad(r.netmask()) + " " + types + " " + kvsim::FormatPorts(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<kvsim::SimUnit> units;
    std::string error;
    if (!kvsim::LoadUnits(in, units, error)) {
        Check(units.empty());
        Check(error.rfind("line ", 0) == 0 || error == "no units in the file");
        for (char c : error) Check(c >= 0x20 && c <= 0x7E);
        return 0;
    }
    Check(!units.empty() && units.size() <= size_t(kvsim::MAX_UNITS));
    std::set<std::string> macs;
    for (const kvsim::SimUnit& u : units) {
        Check(kv::IsReply(u.record.bytes.data()));
        Check(macs.insert(kv::FormatMac(u.record.macAddress())).second);
        kvsim::SimUnit again;
        std::string why;
        Check(kvsim::ParseUnitLine(LineOf(u), again, why));
        Check(again.record.bytes == u.record.bytes);
    }
    return 0;
}
