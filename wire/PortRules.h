#pragma once
// The rules a unit's four TCP ports must meet before a network/port command
// is sent. Pure logic: the form shows the verdict.
#include <optional>

namespace kv {

// The texts are English; a program translates them where it shows them, in
// the context PORT_RULES_CONTEXT (wire/Translatable.h).
inline constexpr const char* PORT_RULES_CONTEXT = "kv::PortRules";

struct PortRuleFailure {
    const char* text;
    const char* caption;
    int portIndex;  // 0..3: the port field that gets the focus
};

// 3000 is the units' own command port; 5000-5010 the units reserve too.
bool IsReservedTcpPort(unsigned port);

// All four reserved-port checks run before any uniqueness check; the first
// failing check is the verdict.
std::optional<PortRuleFailure> CheckTcpPorts(const unsigned (&ports)[4]);

}  // namespace kv
