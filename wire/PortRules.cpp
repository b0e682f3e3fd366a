/*
 * Checks four TCP ports in a fixed order and returns the first failing rule. The result holds
 * English texts marked for translation and the index of the field to focus.
 */
#include "wire/PortRules.h"

#include "wire/Translatable.h"

namespace kv {

namespace {
constexpr const char* kReservedText =
    KV_TRANSLATE_NOOP("kv::PortRules", "Tcp port number cannot be 3000 or 5000-5010.");
constexpr const char* kErrorCaption = KV_TRANSLATE_NOOP("kv::PortRules", "Error");
constexpr const char* kUniqueCaption =
    KV_TRANSLATE_NOOP("kv::PortRules", "All port numbers must be unique.");
}  // namespace

bool IsReservedTcpPort(unsigned port) { return port == 3000 || (port >= 5000 && port <= 5010); }

std::optional<PortRuleFailure> CheckTcpPorts(const unsigned (&p)[4]) {
    // Any reserved value wins over a duplicate: {3000, 3000, 8000, 8001} reports the reserved text
    // for index 0.
    for (int k = 0; k < 4; ++k)
        if (IsReservedTcpPort(p[k])) return PortRuleFailure{kReservedText, kErrorCaption, k};
    // Port 1 is compared with all the others first, so {8000, 8001, 8000, 8001} reports port 1
    // (index 0), although ports 2 and 4 clash too.
    if (p[0] == p[1] || p[0] == p[2] || p[0] == p[3])
        return PortRuleFailure{
            KV_TRANSLATE_NOOP("kv::PortRules", "Tcp port# 1 duplicates with others."),
            kUniqueCaption, 0};
    if (p[1] == p[2] || p[1] == p[3])
        return PortRuleFailure{
            KV_TRANSLATE_NOOP("kv::PortRules", "Tcp port# 2 duplicates with others."),
            kUniqueCaption, 1};
    if (p[2] == p[3])
        return PortRuleFailure{
            KV_TRANSLATE_NOOP("kv::PortRules", "Tcp port# 3 duplicates with port# 4."),
            kUniqueCaption, 2};
    return std::nullopt;
}

}  // namespace kv
