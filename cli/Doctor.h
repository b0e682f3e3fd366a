#pragma once
// kvctl doctor's checks: what can be seen, without sending anything and
// without root, of the reasons a unit is not found. Each finding comes with
// its fix. Everything is read from this network namespace's own view
// (getifaddrs, /proc/net, /proc/sys/net).
#include <string>
#include <vector>

namespace kvcli {

struct Finding {
    enum Level { OK, NOTE, PROBLEM };  // NOTE: worth knowing, or cannot be told without root
    Level level = OK;
    std::string text;
    std::string fix;  // a command or step; empty when none is needed
};

struct CheckSection {
    std::string title;
    std::vector<Finding> findings;
};

std::vector<CheckSection> RunDoctorChecks();

// The card that holds the IPv4 default route ("" when none), from a
// /proc/net/route text.
std::string DefaultRouteCard(const std::string& procNetRoute);

// What doctor reads of the packet filter.
struct FirewallTexts {
    bool ufwEnabled = false;     // /etc/ufw/ufw.conf: ENABLED=yes
    bool ufwRulesRead = false;   // /etc/ufw/user.rules (root only)
    std::string ufwRules;        //   its text
    std::string ufwDefaults;     // /etc/default/ufw
    bool firewalldRuns = false;  // a process named firewalld
    bool nftRead = false;        // nft list ruleset (root only; not with ufw)
    std::string nftRuleset;      //   its output
    bool filterLoaded = false;   // nf_tables or ip_tables in /proc/modules
};

// The firewall's findings: only a rule or policy that accepts UDP to port
// 3001 inbound, with no earlier rule dropping it, counts as open.
CheckSection FirewallSection(const FirewallTexts& texts);

}  // namespace kvcli
