#pragma once
// What a packet filter's rules do with the units' answers: UDP datagrams
// from a unit's port 3000 to port 3001, sent to 255.255.255.255, arriving
// on whichever card the unit is cabled to, from whatever address it has. No
// connection tracking pairs them with a request, so to the filter each is
// new. Pure functions of the rule texts; kvctl doctor reads the texts.
#include <cstdint>
#include <string>
#include <vector>

namespace kvcli {

struct FilterVerdict {
    enum Kind {
        OPEN,     // a rule or the policy accepts every answer
        CLOSED,   // a rule or the policy drops (or rejects) them
        UNKNOWN,  // the rules do not decide (a chain kvctl cannot see)
    };
    Kind kind = UNKNOWN;
    std::string why;  // the deciding rule as written, or the policy
    // Rules that accept or drop only some answers (one card, one source, a
    // condition kvctl does not weigh): they do not decide, but are worth
    // knowing.
    std::vector<std::string> partial;
};

// iptables-save or iptables -S text (its filter table), evaluated from the
// chain given, jumps followed; at the end of a built-in chain, its policy.
FilterVerdict IptablesVerdict(const std::string& text, const std::string& chain, uint16_t port);

// ufw: the rules of its user.rules (the chain ufw-user-input), then the
// default input policy of /etc/default/ufw (DEFAULT_INPUT_POLICY; DROP when
// not set). ufw's own rules before and after the user's let nothing to port
// 3001 in or out.
FilterVerdict UfwVerdict(const std::string& userRules, const std::string& defaults, uint16_t port);

// nft list ruleset: every base chain on the input hook of an ip or inet
// table must accept; one that drops decides.
FilterVerdict NftVerdict(const std::string& ruleset, uint16_t port);

}  // namespace kvcli
