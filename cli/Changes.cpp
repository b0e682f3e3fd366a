#include "cli/Changes.h"

#include <cstring>

#include "cli/Translate.h"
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
            //: port{n} is the column of the file; {range} the wizard's own sentence.
            return Tr(
                "port{n}: the unit reports TCP port 0: {range} Give --port {n}=TCP (or a "
                "port in the file).",
                {{"n", std::to_string(k + 1)},
                 {"range",
                  kv::RangeMessage(1, 65535, TrShared(kv::MESSAGES_CONTEXT, kv::RANGE_MESSAGE))}});
    }
    const auto failure = kv::CheckTcpPorts(ports);
    if (!failure) return std::nullopt;
    const size_t k = size_t(failure->portIndex);
    // The wizard's message box says the text under its caption; a line says
    // both, unless the caption is the plain "Error".
    std::string rule = TrShared(kv::PORT_RULES_CONTEXT, failure->text);
    if (std::strcmp(failure->caption, "Error") != 0)
        rule += " " + TrShared(kv::PORT_RULES_CONTEXT, failure->caption);
    const Fill values = {
        {"rule", rule}, {"n", std::to_string(k + 1)}, {"port", std::to_string(ports[k])}};
    //: {rule} is the wizard's message; port{n} the column of the file.
    if (c.port[k]) return Tr("{rule} (port{n} is {port})", values);
    return Tr("{rule} (port{n} is {port}, as the unit reports it)", values);
}

namespace {

std::string Quad4(const uint8_t* q) { return kv::FormatDottedQuad(q); }

}  // namespace

std::string Differences(const kv::UnitSettings& now, const kv::UnitSettings& wanted) {
    std::string text;
    auto add = [&](const std::string& field, const std::string& is, const std::string& was) {
        if (is == was) return;
        //: {field} is a column's name (ip, port2, type3, ...), as the CSV has it.
        text += (text.empty() ? "" : ", ") + Tr("{field} {now} (not {wanted})",
                                                {{"field", field}, {"now", is}, {"wanted", was}});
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
