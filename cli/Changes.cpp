#include "cli/Changes.h"

#include <cstring>

#include "wire/Messages.h"
#include "wire/Names.h"
#include "wire/PortRules.h"

namespace kvcli {

kv::UnitSettings Merged(const kv::DeviceRecord& current, const Changes& c) {
    kv::UnitSettings s = kv::SettingsOf(current);
    if (c.ip) std::memcpy(s.ipAddress, c.ip->data(), 4);
    if (c.netmask) std::memcpy(s.netmask, c.netmask->data(), 4);
    for (size_t k = 0; k < 4; ++k) {
        if (c.port[k]) s.tcpPort[k] = *c.port[k];
        if (c.type[k]) s.typeCode[k] = *c.type[k];
    }
    return s;
}

std::optional<std::string> PortRuleMessage(const kv::UnitSettings& s, const Changes& c) {
    const unsigned ports[4] = {s.tcpPort[0], s.tcpPort[1], s.tcpPort[2], s.tcpPort[3]};
    // Port 0 cannot come from a user (1-65535 is checked as the value is read),
    // but a unit may report it; the wizard's form would refuse it on reading.
    for (size_t k = 0; k < 4; ++k) {
        if (ports[k] == 0)
            return "port" + std::to_string(k + 1) +
                   ": the unit reports TCP port 0: " + kv::RangeMessage(1, 65535) +
                   " Give --port " + std::to_string(k + 1) + "=TCP (or a port in the file).";
    }
    const auto failure = kv::CheckTcpPorts(ports);
    if (!failure) return std::nullopt;
    const size_t k = size_t(failure->portIndex);
    std::string line = failure->text;
    if (std::strcmp(failure->caption, "Error") != 0) line += std::string(" ") + failure->caption;
    line += " (port" + std::to_string(k + 1) + " is " + std::to_string(ports[k]);
    if (!c.port[k]) line += ", as the unit reports it";
    return line + ")";
}

namespace {

std::string Quad4(const uint8_t* q) { return kv::FormatDottedQuad(q); }

}  // namespace

std::string Differences(const kv::UnitSettings& now, const kv::UnitSettings& wanted) {
    std::string text;
    auto add = [&](const std::string& field, const std::string& is, const std::string& was) {
        if (is == was) return;
        text += (text.empty() ? "" : ", ") + field + " " + is + " (not " + was + ")";
    };
    add("ip", Quad4(now.ipAddress), Quad4(wanted.ipAddress));
    add("netmask", Quad4(now.netmask), Quad4(wanted.netmask));
    for (size_t k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        add("port" + n, std::to_string(now.tcpPort[k]), std::to_string(wanted.tcpPort[k]));
        add("type" + n, kv::TypeText(now.typeCode[k]), kv::TypeText(wanted.typeCode[k]));
    }
    return text;
}

}  // namespace kvcli
