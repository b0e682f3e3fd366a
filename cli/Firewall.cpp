/*
 * Reads packet-filter rules in iptables-save form (ufw's user.rules included) or as nft lists
 * them, and decides whether a UDP answer sent from the unit's port to the given local port would
 * be let in. Each rule is reduced to an Effect saying whether it meets such an answer, under which
 * limits, and with what action. Both dialects fill the same Chains map, which Walk follows in rule
 * order through jumps to an Ending. IptablesVerdict, UfwVerdict and NftVerdict turn that ending,
 * or a policy when no rule decides, into a FilterVerdict. Rules that meet only some answers never
 * decide; their texts are gathered in the verdict's partial list.
 */
#include "cli/Firewall.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "cli/Translate.h"
#include "wire/Protocol.h"

namespace kvcli {

namespace {

// The answers leave the unit's own port.
constexpr uint16_t UNIT_PORT = kv::DISCOVERY_PORT;
// Jumps deeper than this are taken for a loop.
constexpr int MAX_DEPTH = 16;

// POLICY stands for ufw's skip-to-policy target; UNKNOWN for an ending that cannot be told (a
// missing chain, jumps too deep, an nft queue or a jump to a chain not in the table); NONE for a
// rule that does not decide.
enum class Action { NONE, ACCEPT, DROP, JUMP, GOTO, RETURN, POLICY, UNKNOWN };

// What one rule does with an answer.
struct Effect {
    // Set to false by any test the answer fails; Walk then skips the rule entirely.
    bool matches = true;              // false: the answer never meets it
    // Any entry makes the rule partial: Walk records it instead of letting it decide.
    std::vector<std::string> limits;  // it meets only some answers
    Action action = Action::NONE;
    std::string target;  // JUMP, GOTO
};

// How a chain ends for an answer: decided (ACCEPT, DROP, POLICY) by why, or
// not (NONE).
struct Ending {
    Action action = Action::NONE;
    std::string why;
};

// What limits a rule to some answers: a source, a destination or a card,
// or (negated) all but one.
enum class Limit { FROM, TO, CARD };

// CARD leaves the switch and is handled after it, so every path returns a text.
std::string LimitText(Limit limit, bool negated, const std::string& value) {
    const Fill v = {{"value", value}};
    switch (limit) {
        case Limit::FROM:
            return negated ? Tr("only from not {value}", v) : Tr("only from {value}", v);
        case Limit::TO:
            return negated ? Tr("only to not {value}", v) : Tr("only to {value}", v);
        case Limit::CARD:
            break;
    }
    return negated ? Tr("only on card not {value}", v) : Tr("only on card {value}", v);
}

std::string Unweighed(const std::string& condition) {
    return Tr("a condition kvctl does not weigh ({condition})", {{"condition", condition}});
}

// Only ASCII letters change, which is all the keywords and policies compared here need.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// Only space, tab and carriage return are trimmed; an all-blank string gives "".
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") + 1 - b);
}

// Every part is trimmed; an empty input gives no parts, and a trailing separator adds no empty
// last part, since getline stops at the end.
std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by)) parts.push_back(Trim(part));
    return parts;
}

// Digits only, at most six, so strtol cannot overflow and signs, blanks or service names such as
// "domain" are refused.
bool Number(const std::string& s, long& out) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

// "3001", "3000:3005", ":3005", "3000:" (iptables) or "3000-3005" (nft).
bool PortIn(const std::string& range, uint16_t port, char dash) {
    // A missing side keeps 0 or 65535: ":3005" covers 0 to 3005 and "3000:" covers 3000 to 65535.
    // Anything Number refuses means no match.
    const size_t at = range.find(dash);
    long low = 0, high = 65535;
    if (at == std::string::npos) {
        if (!Number(range, low)) return false;
        high = low;
    } else if ((at > 0 && !Number(range.substr(0, at), low)) ||
               (at + 1 < range.size() && !Number(range.substr(at + 1), high))) {
        return false;
    }
    return port >= low && port <= high;
}

// Words, with '...' and "..." kept whole (quotes dropped).
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char c : line) {
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& p : parts) text += (text.empty() ? "" : ", ") + p;
    return text;
}

// One chain walk for both dialects: rules in order, jumps followed.
struct Rule {
    std::string text;
    Effect effect;
};
using Chains = std::map<std::string, std::vector<Rule>>;

Ending Walk(const Chains& chains, const std::string& chain, int depth, bool partial,
            FilterVerdict& v) {
    const auto it = chains.find(chain);
    if (it == chains.end())
        return {Action::UNKNOWN, Tr("the chain {chain} is not in the rules", {{"chain", chain}})};
    // Checked only after the chain is found, so a missing chain is reported as missing even at
    // depth 17.
    if (depth > MAX_DEPTH)
        return {Action::UNKNOWN, Tr("the jumps from {chain} go too deep", {{"chain", chain}})};
    for (const Rule& rule : it->second) {
        const Effect& e = rule.effect;
        if (!e.matches) continue;
        const bool some = partial || !e.limits.empty();
        const std::string limited =
            e.limits.empty() ? rule.text : rule.text + " (" + Join(e.limits) + ")";
        switch (e.action) {
            case Action::ACCEPT:
            case Action::DROP:
            case Action::POLICY:
                if (some) {
                    v.partial.push_back(limited);
                    break;
                }
                return {e.action, rule.text};
            case Action::JUMP:
            case Action::GOTO: {
                const Ending sub = Walk(chains, e.target, depth + 1, some, v);
                // A decided or unknown ending from the jumped-to chain ends this walk too.
                if (sub.action != Action::NONE) return sub;
                // A goto never comes back, so an unlimited goto whose chain decided nothing also
                // ends this chain undecided.
                if (e.action == Action::GOTO && !some) return {};
                break;
            }
            case Action::RETURN:
                // An unlimited RETURN ends the chain undecided and hands control back to the
                // caller.
                if (!some) return {};
                v.partial.push_back(limited);
                break;
            case Action::UNKNOWN:
                v.partial.push_back(limited);
                break;
            case Action::NONE:
                break;
        }
    }
    return {};
}

// ---- iptables

struct IptablesRules {
    Chains chains;
    // Only chains given a policy in the rules text appear here; a user chain declared with "-" has
    // none.
    std::map<std::string, std::string> policies;  // built-in chains: ACCEPT, DROP
};

// Reads the words after "-A CHAIN". Each option's lambda moves i past its value. test(met)
// unmatches the rule when met equals negated: "-p tcp" fails (met false, not negated), while "! -p
// tcp" still matches (met false, negated).
Effect IptablesEffect(const std::vector<std::string>& w, size_t from, uint16_t port,
                      const std::set<std::string>& defined) {
    static const std::set<std::string> known = {"udp",   "tcp",     "multiport", "conntrack",
                                                "state", "comment", "addrtype",  "pkttype"};
    Effect e;
    bool unknownModule = false, targetSeen = false;
    for (size_t i = from; i < w.size(); ++i) {
        bool negated = false;
        if (w[i] == "!") {
            negated = true;
            if (++i >= w.size()) break;
        }
        const std::string& opt = w[i];
        // The word after the option, or "" at the end of the line.
        const std::string value = i + 1 < w.size() ? w[i + 1] : "";
        auto test = [&](bool met) {
            ++i;
            if (met == negated) e.matches = false;
        };
        auto limit = [&](Limit what) {
            ++i;
            e.limits.push_back(LimitText(what, negated, value));
        };
        auto listHas = [&](const std::string& list, uint16_t p) {
            for (const auto& item : Split(list, ','))
                if (PortIn(item, p, ':')) return true;
            return false;
        };
        auto wordIn = [&](const std::string& list, const char* word) {
            for (const auto& item : Split(Upper(list), ','))
                if (item == word) return true;
            return false;
        };
        if (opt == "-p" || opt == "--protocol") {
            const std::string p = Upper(value);
            test(p == "UDP" || p == "17" || p == "ALL" || p == "0");
        } else if (opt == "-s" || opt == "--source") {
            if (value == "0.0.0.0/0" && !negated) {
                ++i;
            } else {
                limit(Limit::FROM);
            }
        } else if (opt == "-d" || opt == "--destination") {
            if ((value == "0.0.0.0/0" || value.rfind("255.255.255.255", 0) == 0) && !negated) {
                ++i;
            } else {
                limit(Limit::TO);  // the answers go to 255.255.255.255
            }
        } else if (opt == "-i" || opt == "--in-interface") {
            // "+" names every interface in iptables, so it limits nothing.
            if (value == "+" && !negated) {
                ++i;
            } else if (value == "lo" && !negated) {
                test(false);  // the loopback: no unit is there
            } else {
                limit(Limit::CARD);
            }
        } else if (opt == "--dport" || opt == "--destination-port") {
            test(PortIn(value, port, ':'));
        } else if (opt == "--sport" || opt == "--source-port") {
            test(PortIn(value, UNIT_PORT, ':'));
        } else if (opt == "--dports" || opt == "--destination-ports") {
            test(listHas(value, port));
        } else if (opt == "--sports" || opt == "--source-ports") {
            test(listHas(value, UNIT_PORT));
        } else if (opt == "--ports") {
            // Either end may match: the local port or the unit's port in the list.
            test(listHas(value, port) || listHas(value, UNIT_PORT));
        } else if (opt == "--ctstate" || opt == "--state") {
            test(wordIn(value, "NEW"));  // nothing pairs an answer with a request
        } else if (opt == "--dst-type") {
            test(wordIn(value, "BROADCAST"));
        } else if (opt == "--src-type") {
            test(wordIn(value, "UNICAST"));
        } else if (opt == "--pkt-type") {
            test(Upper(value) == "BROADCAST");
        } else if (opt == "-m" || opt == "--match") {
            ++i;
            if (!known.count(value)) {
                unknownModule = true;
                e.limits.push_back(Unweighed("-m " + value));
            }
        } else if (opt == "--comment") {
            ++i;
        } else if (opt == "-j" || opt == "--jump" || opt == "-g" || opt == "--goto") {
            ++i;
            targetSeen = true;
            const std::string t = value;
            if (t == "ACCEPT") {
                e.action = Action::ACCEPT;
            } else if (t == "DROP" || t == "REJECT") {
                e.action = Action::DROP;
            } else if (t == "RETURN") {
                e.action = Action::RETURN;
            } else if (t == "ufw-skip-to-policy-input") {
                e.action = Action::POLICY;
            } else if (defined.count(t)) {
                e.action = opt == "-g" || opt == "--goto" ? Action::GOTO : Action::JUMP;
                e.target = t;
            }  // else LOG and the like: the rule does not decide
        } else if (opt.rfind("-", 0) == 0) {
            // A target's option, or one of a condition already counted.
            if (!targetSeen && !unknownModule) e.limits.push_back(Unweighed(opt));
            if (i + 1 < w.size() && w[i + 1].rfind("-", 0) != 0) ++i;
        }
    }
    return e;
}

// Only the filter table is read. Rule effects are worked out after all lines are in, so a jump to
// a chain declared later is still known as a chain.
IptablesRules ReadIptables(const std::string& text, uint16_t port) {
    // First every chain's name, so that a jump is told from a target.
    std::set<std::string> defined;
    std::vector<std::vector<std::string>> lines;
    std::string table = "filter";
    IptablesRules out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '*') {
            table = line.substr(1);
            continue;
        }
        if (table != "filter") continue;
        std::vector<std::string> w = Words(line);
        // Drops a leading counter word such as "[12:3456]" that iptables-save -c puts before a
        // rule.
        if (!w.empty() && w[0].size() > 2 && w[0][0] == '[') w.erase(w.begin());  // counters
        if (w.empty()) continue;
        // ":INPUT ACCEPT [0:0]" declares a chain and its policy; a policy of "-" marks a user
        // chain without one.
        if (w[0][0] == ':' && w[0].size() > 1) {
            defined.insert(w[0].substr(1));
            if (w.size() > 1 && w[1] != "-") out.policies[w[0].substr(1)] = Upper(w[1]);
        } else if (w[0] == "-N" && w.size() > 1) {
            defined.insert(w[1]);
        } else if (w[0] == "-P" && w.size() > 2) {
            defined.insert(w[1]);
            out.policies[w[1]] = Upper(w[2]);
        } else if ((w[0] == "-A" || w[0] == "--append") && w.size() > 1) {
            defined.insert(w[1]);
            lines.push_back(std::move(w));
            // The line's text rides at the end of its words until the second pass pops it off.
            lines.back().push_back(line);  // the text, last
        }
    }
    for (auto& w : lines) {
        const std::string text = w.back();
        w.pop_back();
        // w[1] is the chain; the rule's conditions start at word 2.
        out.chains[w[1]].push_back({text, IptablesEffect(w, 2, port, defined)});
    }
    // operator[] creates an empty rule list for declared chains without rules, so Walk finds them
    // and does not report them as missing.
    for (const auto& name : defined) out.chains[name];  // empty chains exist too
    return out;
}

// Only ACCEPT opens and only DROP closes; POLICY, UNKNOWN and NONE all give UNKNOWN.
FilterVerdict Decide(const Ending& end, FilterVerdict v) {
    if (end.action == Action::ACCEPT) {
        v.kind = FilterVerdict::OPEN;
    } else if (end.action == Action::DROP) {
        v.kind = FilterVerdict::CLOSED;
    } else {
        v.kind = FilterVerdict::UNKNOWN;
    }
    v.why = end.why;
    return v;
}

FilterVerdict ByPolicy(const std::string& policy, const std::string& why, FilterVerdict v) {
    // Any policy but exactly "ACCEPT" closes, so "DROP" and "REJECT" both count as closed.
    v.kind = policy == "ACCEPT" ? FilterVerdict::OPEN : FilterVerdict::CLOSED;
    v.why = why;
    return v;
}

// ---- nft

struct NftChain {
    bool inputHook = false;
    // A base chain declared without a policy accepts, as in nft itself.
    std::string policy = "accept";
    std::string name;
};

// The tokens of a rule: words, with braces and commas apart.
std::vector<std::string> NftTokens(const std::string& line) {
    std::string spaced;
    for (const char c : line) {
        if (c == '{' || c == '}' || c == ',') {
            spaced += ' ';
            spaced += c;
            spaced += ' ';
        } else {
            spaced += c;
        }
    }
    return Words(spaced);
}

// A value after a selector: one word, a set { a, b-c }, or a vmap's
// elements; i is left on its last token.
std::vector<std::string> NftValues(const std::vector<std::string>& t, size_t& i) {
    std::vector<std::string> values;
    if (i >= t.size()) return values;
    if (t[i] != "{") {
        values.push_back(t[i]);
        while (i + 2 < t.size() && t[i + 1] == ",") {  // new,established
            values.push_back(t[i + 2]);
            i += 2;
        }
        return values;
    }
    std::string element;
    for (++i; i < t.size() && t[i] != "}"; ++i) {
        if (t[i] == ",") {
            values.push_back(element);
            element.clear();
        } else {
            element += (element.empty() ? "" : " ") + t[i];
        }
    }
    if (!element.empty()) values.push_back(element);
    return values;
}

// Scans the tokens left to right. Verdict words set the action; counter, comment and log are
// skipped along with their arguments; anything else is a selector whose values are tested against
// the answer, narrowing the rule to some answers or ruling it out.
Effect NftEffect(const std::vector<std::string>& t, uint16_t port,
                 const std::set<std::string>& chainNames) {
    Effect e;
    bool unweighed = false;
    auto verdict = [&](const std::string& word, const std::string& next) {
        if (word == "accept") {
            e.action = Action::ACCEPT;
        } else if (word == "drop" || word == "reject") {
            e.action = Action::DROP;
        } else if (word == "return") {
            e.action = Action::RETURN;
        } else if ((word == "jump" || word == "goto") && chainNames.count(next)) {
            e.action = word == "jump" ? Action::JUMP : Action::GOTO;
            e.target = next;
        } else if (word == "jump" || word == "goto" || word == "queue") {
            e.action = Action::UNKNOWN;
        } else {
            return false;
        }
        return true;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        const std::string& w = t[i];
        const std::string next = i + 1 < t.size() ? t[i + 1] : "";
        if (verdict(w, next)) {
            if (e.action == Action::DROP && w == "reject") break;  // "with ..." follows
            // Skips the chain name, including one that was not found.
            if (w == "jump" || w == "goto") ++i;
            continue;
        }
        if (w == "counter") {
            while (i + 2 < t.size() && (t[i + 1] == "packets" || t[i + 1] == "bytes")) i += 2;
            continue;
        }
        if (w == "comment") {
            ++i;
            continue;
        }
        if (w == "log") {
            while (i + 2 < t.size() &&
                   (t[i + 1] == "prefix" || t[i + 1] == "level" || t[i + 1] == "group" ||
                    t[i + 1] == "flags" || t[i + 1] == "snaplen" || t[i + 1] == "queue-threshold"))
                i += 2;
            continue;
        }
        // A selector: what it looks at, then the test.
        std::string key = w;
        // Two-word selectors such as "udp dport" or "ct state". A fib selector takes words up to
        // and including type, oif or oifname, so "fib daddr type" becomes one key.
        if ((w == "meta" || w == "udp" || w == "th" || w == "ip" || w == "ct" || w == "fib") &&
            i + 1 < t.size()) {
            key = w + " " + t[++i];
            if (w == "fib") {
                while (i + 1 < t.size() && t[i + 1] != "type" && t[i + 1] != "oif" &&
                       t[i + 1] != "oifname")
                    key += " " + t[++i];
                if (i + 1 < t.size()) key += " " + t[++i];
            }
        }
        // "meta l4proto" and plain "l4proto" end up as the same key.
        if (w == "meta" && (key == "meta l4proto" || key == "meta iif" || key == "meta iifname" ||
                            key == "meta pkttype" || key == "meta nfproto"))
            key = key.substr(5);
        if (w == "ip6" || w == "icmpv6" || key == "nfproto" || w == "tcp" || w == "icmp" ||
            w == "sctp" || w == "udplite" || w == "dccp") {
            // "meta nfproto ipv6" finds no ipv4 and, not being negated, rules the rule out; "!=
            // ipv6" keeps it.
            if (key == "nfproto") {
                ++i;
                bool negated = false;
                if (i < t.size() && (t[i] == "!=" || t[i] == "ne")) {
                    negated = true;
                    ++i;
                }
                bool v4 = false;
                for (const auto& v : NftValues(t, i)) v4 = v4 || v == "ipv4";
                if (v4 == negated) e.matches = false;
                continue;
            }
            e.matches = false;  // another protocol, or IPv6 only
            continue;
        }
        // The test: how each value of the answer meets it.
        std::function<bool(const std::string&)> meets;
        std::optional<Limit> limited;
        // nft ranges use '-', unlike iptables' ':'.
        if (key == "udp dport" || key == "th dport") {
            meets = [port](const std::string& v) { return PortIn(v, port, '-'); };
        } else if (key == "udp sport" || key == "th sport") {
            meets = [](const std::string& v) { return PortIn(v, UNIT_PORT, '-'); };
        } else if (key == "l4proto" || key == "ip protocol") {
            meets = [](const std::string& v) { return v == "udp" || v == "17"; };
        } else if (key == "ct state") {
            meets = [](const std::string& v) { return v == "new"; };
        } else if (key == "pkttype" || key == "fib daddr type") {
            meets = [](const std::string& v) { return v == "broadcast"; };
        } else if (key == "iif" || key == "iifname") {
            // No test is set, so an interface name always stays a limit, unless it is the
            // loopback.
            limited = Limit::CARD;
        } else if (key == "ip saddr") {
            limited = Limit::FROM;
        } else if (key == "ip daddr") {
            // A broadcast destination passes the test; any other address becomes a "only to"
            // limit.
            meets = [](const std::string& v) { return v.rfind("255.255.255.255", 0) == 0; };
            limited = Limit::TO;
        } else {
            // Its words, up to the verdict, count as one condition.
            if (!unweighed) e.limits.push_back(Unweighed(key));
            unweighed = true;
            continue;
        }
        unweighed = false;
        ++i;
        bool negated = false;
        if (i < t.size() && (t[i] == "!=" || t[i] == "ne")) {
            negated = true;
            ++i;
        } else if (i < t.size() && (t[i] == "==" || t[i] == "eq")) {
            ++i;
        }
        // For "udp dport vmap { 3001 : accept, 22 : drop }" the element "3001 : accept" meets port
        // 3001 and the rule accepts; when no element meets the answer, the rule does not match.
        if (i < t.size() && t[i] == "vmap") {
            // Each element "value : verdict"; the one the answer meets decides.
            ++i;
            e.matches = false;
            for (const auto& element : NftValues(t, i)) {
                const size_t colon = element.find(" : ");
                if (colon == std::string::npos || !meets) continue;
                const std::vector<std::string> to = Words(element.substr(colon + 3));
                if (meets(Trim(element.substr(0, colon))) && !to.empty()) {
                    e.matches = true;
                    verdict(to[0], to.size() > 1 ? to[1] : "");
                    break;
                }
            }
            continue;
        }
        const std::vector<std::string> values = NftValues(t, i);
        if (key == "iif" || key == "iifname") {
            // Only a lone "lo" is treated as the loopback: "iif lo" rules the rule out, "iif !=
            // lo" limits nothing.
            if (values.size() == 1 && values[0] == "lo") {
                if (!negated) e.matches = false;
                continue;
            }
        }
        bool met = false;
        for (const auto& v : values) met = met || (meets && meets(v));
        if (limited && !(meets && met && !negated)) {
            e.limits.push_back(LimitText(*limited, negated, Join(values)));
            continue;
        }
        if (met == negated) e.matches = false;
    }
    return e;
}

}  // namespace

// When the walk decides nothing, the chain's own policy decides; a chain without one, such as a
// user chain, gives UNKNOWN. POLICY and UNKNOWN endings also give UNKNOWN through Decide.
FilterVerdict IptablesVerdict(const std::string& text, const std::string& chain, uint16_t port) {
    const IptablesRules rules = ReadIptables(text, port);
    FilterVerdict v;
    const Ending end = Walk(rules.chains, chain, 0, false, v);
    if (end.action == Action::NONE) {
        const auto policy = rules.policies.find(chain);
        if (policy != rules.policies.end())
            return ByPolicy(policy->second,
                            Tr("the policy of {chain} is {policy}",
                               {{"chain", chain}, {"policy", policy->second}}),
                            v);
        v.kind = FilterVerdict::UNKNOWN;
        v.why = Tr("no rule of {chain} decides", {{"chain", chain}});
        return v;
    }
    return Decide(end, v);
}

// Only a decided ACCEPT or DROP from ufw-user-input counts; anything else falls to
// DEFAULT_INPUT_POLICY in the defaults text, DROP when no such line is there. The last such line
// wins, and one pair of quotes is removed, so DEFAULT_INPUT_POLICY="ACCEPT" gives ACCEPT.
FilterVerdict UfwVerdict(const std::string& userRules, const std::string& defaults, uint16_t port) {
    const IptablesRules rules = ReadIptables(userRules, port);
    FilterVerdict v;
    const Ending end = Walk(rules.chains, "ufw-user-input", 0, false, v);
    if (end.action == Action::ACCEPT || end.action == Action::DROP) return Decide(end, v);
    std::string policy = "DROP";
    std::istringstream in(defaults);
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.rfind("DEFAULT_INPUT_POLICY=", 0) != 0) continue;
        policy = Upper(Trim(line.substr(21)));
        if (policy.size() >= 2 && (policy[0] == '"' || policy[0] == '\''))
            policy = policy.substr(1, policy.size() - 2);
    }
    return ByPolicy(policy, Tr("ufw's default input policy is {policy}", {{"policy", policy}}), v);
}

// Parses the ruleset line by line: a table line opens a table, a chain line a chain, and "}"
// closes them in turn. Sets, maps and similar blocks inside a table are skipped by brace depth. A
// rule whose braces stay open is joined with the following lines until they balance. Chains are
// named "table/chain", e.g. "inet filter/input"; only input-hook base chains of ip or inet tables
// are walked.
FilterVerdict NftVerdict(const std::string& ruleset, uint16_t port) {
    // The structure first: tables, chains and their rules, one a line.
    std::vector<NftChain> bases;
    std::vector<std::pair<std::string, std::string>> ruleLines;  // chain, rule
    std::set<std::string> chainNames;
    std::istringstream in(ruleset);
    std::string table, chain, rule;
    bool tableCounts = false;
    int skipDepth = 0, ruleDepth = 0;
    auto depthOf = [](const std::string& s) {
        int d = 0;
        for (const char c : s) d += c == '{' ? 1 : c == '}' ? -1 : 0;
        return d;
    };
    for (std::string raw; std::getline(in, raw);) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        if (skipDepth > 0) {
            skipDepth += depthOf(line);
            continue;
        }
        if (!rule.empty()) {  // a rule whose set spans lines
            rule += " " + line;
            ruleDepth += depthOf(line);
            if (ruleDepth <= 0) {
                ruleLines.push_back({table + "/" + chain, rule});
                rule.clear();
            }
            continue;
        }
        const std::vector<std::string> w = Words(line);
        if (table.empty()) {
            if (w.size() >= 3 && w[0] == "table") {
                table = w[1] + " " + w[2];
                tableCounts = w[1] == "ip" || w[1] == "inet";
            }
            continue;
        }
        if (chain.empty()) {
            if (line == "}") {
                table.clear();
            } else if (w.size() >= 2 && w[0] == "chain") {
                chain = w[1];
                chainNames.insert(table + "/" + chain);
            } else if (depthOf(line) > 0) {
                skipDepth = depthOf(line);  // a set, a map, a flowtable ...
            }
            continue;
        }
        if (line == "}") {
            chain.clear();
            continue;
        }
        // "type filter hook input priority filter; policy drop;" gives an input hook and policy
        // "drop", once the trailing ';' is stripped from each value.
        if (w.size() >= 2 && w[0] == "type") {
            NftChain base;
            base.name = table + "/" + chain;
            for (size_t k = 0; k + 1 < w.size(); ++k) {
                std::string value = w[k + 1];
                if (!value.empty() && value.back() == ';') value.pop_back();
                if (w[k] == "hook") base.inputHook = value == "input";
                if (w[k] == "policy" || w[k] == "policy;") base.policy = value;
            }
            if (tableCounts && base.inputHook) bases.push_back(base);
            continue;
        }
        // A policy line after the type line updates the base chain only when it is the current
        // one; comment lines are skipped.
        if (w.size() >= 1 && (w[0] == "policy" || w[0] == "comment")) {
            if (w[0] == "policy" && w.size() > 1 && !bases.empty() &&
                bases.back().name == table + "/" + chain) {
                std::string value = w[1];
                if (!value.empty() && value.back() == ';') value.pop_back();
                bases.back().policy = value;
            }
            continue;
        }
        ruleDepth = depthOf(line);
        if (ruleDepth > 0) {
            rule = line;
        } else {
            ruleLines.push_back({table + "/" + chain, line});
        }
    }
    // A jump names a chain of the same table.
    Chains chains;
    for (const auto& name : chainNames) chains[name];
    for (const auto& [name, text] : ruleLines) {
        // The prefix keeps its '/'; jump targets are checked against this table's bare chain
        // names, then qualified again so Walk finds them in the map.
        const std::string tablePrefix = name.substr(0, name.find('/') + 1);
        std::set<std::string> local;
        for (const auto& c : chainNames)
            if (c.rfind(tablePrefix, 0) == 0) local.insert(c.substr(tablePrefix.size()));
        Effect e = NftEffect(NftTokens(text), port, local);
        if (!e.target.empty()) e.target = tablePrefix + e.target;
        chains[name].push_back({text, e});
    }

    FilterVerdict v;
    // With no input-hook base chain in an ip or inet table, nothing here filters the answer.
    if (bases.empty()) {
        v.kind = FilterVerdict::OPEN;
        v.why = Tr("no chain of an ip or inet table filters what comes in");
        return v;
    }
    // Every base chain must let the answer through; the first to drop it decides.
    std::string accepted;
    for (const NftChain& base : bases) {
        const Ending end = Walk(chains, base.name, 0, false, v);
        const size_t slash = base.name.find('/');
        const Fill where = {{"chain", base.name.substr(slash + 1)},
                            {"table", base.name.substr(0, slash)},
                            {"rule", end.why},
                            {"policy", base.policy}};
        auto ruleWhere = [&] {
            //: {rule} is a rule as nft lists it; {table} "inet filter", say.
            return Tr("{rule} (chain {chain} of table {table})", where);
        };
        auto policyWhere = [&] {
            return Tr("the policy of chain {chain} of table {table} is {policy}", where);
        };
        // A DROP or an UNKNOWN in any base chain ends the verdict at once; an ACCEPT only passes
        // the answer on to the next base chain, and the first accepting reason is kept for the
        // message.
        if (end.action == Action::DROP) return Decide({Action::DROP, ruleWhere()}, v);
        if (end.action == Action::UNKNOWN) return Decide(end, v);
        if (end.action == Action::ACCEPT) {
            if (accepted.empty()) accepted = ruleWhere();
            continue;
        }
        // Undecided by its rules, a base chain falls to its policy; anything other than "accept"
        // closes.
        if (base.policy != "accept") return ByPolicy("DROP", policyWhere(), v);
        if (accepted.empty()) accepted = policyWhere();
    }
    return Decide({Action::ACCEPT, accepted}, v);
}

}  // namespace kvcli
