// What kvctl doctor makes of a packet filter's rules, without reading any:
// only a rule or policy that accepts UDP to port 3001 inbound, with no rule
// before it dropping that, lets the units' answers in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Doctor.h"
#include "cli/Firewall.h"

namespace {

using kvcli::FilterVerdict;

// Short names so each case row can state its expected verdict in one word.
constexpr auto OPEN = FilterVerdict::OPEN;
constexpr auto CLOSED = FilterVerdict::CLOSED;

// ufw's user.rules around the rules ufw writes for what was asked.
std::string UserRules(const std::string& rules) {
    // Builds the text of ufw's user.rules, with the given rules between the RULES markers and
    // fixed logging and rate-limiting sections after them. Those later sections matter: the "ufw
    // limit 3001/udp" case jumps to ufw-user-limit-accept and expects the verdict to quote "-A
    // ufw-user-limit-accept -j ACCEPT" from here. It also expects "-A ufw-user-limit -j REJECT" as
    // a partial rule, so chains defined outside the RULES block must be followed.
    return "*filter\n"
           ":ufw-user-input - [0:0]\n"
           ":ufw-user-output - [0:0]\n"
           ":ufw-user-forward - [0:0]\n"
           ":ufw-user-limit - [0:0]\n"
           ":ufw-user-limit-accept - [0:0]\n"
           "### RULES ###\n\n" +
           rules +
           "\n### END RULES ###\n\n"
           "### LOGGING ###\n"
           "-A ufw-after-logging-input -j LOG --log-prefix \"[UFW BLOCK] \" -m limit --limit "
           "3/min --limit-burst 10\n"
           "### END LOGGING ###\n\n"
           "### RATE LIMITING ###\n"
           "-A ufw-user-limit -m limit --limit 3/minute -j LOG --log-prefix \"[UFW LIMIT BLOCK] "
           "\"\n"
           "-A ufw-user-limit -j REJECT\n"
           "-A ufw-user-limit-accept -j ACCEPT\n"
           "### END RATE LIMITING ###\n"
           "COMMIT\n";
}

// Each policy text has another line before the policy key (an IPV6 setting or a comment), so the
// reader must find DEFAULT_INPUT_POLICY among other lines. The "no /etc/default/ufw" case passes
// no text at all and still expects DROP.
const std::string DROP_POLICY = "IPV6=yes\nDEFAULT_INPUT_POLICY=\"DROP\"\n";
const std::string ACCEPT_POLICY = "# the default\nDEFAULT_INPUT_POLICY=\"ACCEPT\"\n";

// One expectation: the input and the verdict kind, plus substrings that the verdict's explanations
// must contain.
struct Case {
    const char* what;
    std::string rules;
    std::string defaults;  // ufw only
    FilterVerdict::Kind kind;
    std::string why;      // found in the verdict's why
    std::string partial;  // found in a partial rule; "" when there is none
};

// Compares by substring, so a case can name only the rule or phrase that decides it, not the whole
// explanation.
void Check(const Case& c, const FilterVerdict& v) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(v.kind, c.kind) << v.why;
    EXPECT_NE(v.why.find(c.why), std::string::npos) << v.why;
    if (c.partial.empty()) {
        // The streamed message is evaluated only when the expectation fails, which means partial
        // is non-empty and front() has an element.
        EXPECT_TRUE(v.partial.empty()) << v.partial.front();
    } else {
        // A fatal assertion ends this Check when there is not exactly one partial rule, so
        // partial[0] below always exists.
        ASSERT_EQ(v.partial.size(), 1u);
        EXPECT_NE(v.partial[0].find(c.partial), std::string::npos) << v.partial[0];
    }
}

TEST(Firewall, UfwRules) {
    // Each of these strings serves both as a rule line and as the expected why, since the verdict
    // quotes the rule that decided it.
    const std::string allowUdp = "-A ufw-user-input -p udp --dport 3001 -j ACCEPT";
    const std::string denyUdp = "-A ufw-user-input -p udp --dport 3001 -j DROP";
    // Order decides: "a deny before an allow" is CLOSED and quotes the deny, while the reverse
    // order is OPEN. A rule limited to a card, source or destination does not open the port; it is
    // reported as partial, and the policy decides instead. A range must contain 3001: 3000:3005
    // opens, but 3002:3010 falls to the policy. A rule matching only RELATED,ESTABLISHED neither
    // opens the port nor counts as partial.
    const Case cases[] = {
        {"no rule", "", DROP_POLICY, CLOSED, "ufw's default input policy is DROP", ""},
        {"no /etc/default/ufw", "", "", CLOSED, "policy is DROP", ""},
        {"ufw allow KVWizard",
         "### tuple ### allow udp 3001 0.0.0.0/0 any 0.0.0.0/0 KVWizard - in\n"
         "-A ufw-user-input -p udp --dport 3001 -j ACCEPT -m comment --comment 'dapp_KVWizard'\n",
         DROP_POLICY, OPEN, "dapp_KVWizard", ""},
        {"ufw allow 3001",
         "### tuple ### allow any 3001 0.0.0.0/0 any 0.0.0.0/0 in\n"
         "-A ufw-user-input -p tcp --dport 3001 -j ACCEPT\n" +
             allowUdp + "\n",
         DROP_POLICY, OPEN, allowUdp, ""},
        {"ufw allow 3001/tcp", "-A ufw-user-input -p tcp --dport 3001 -j ACCEPT\n", DROP_POLICY,
         CLOSED, "policy is DROP", ""},
        {"ufw allow 30010/udp", "-A ufw-user-input -p udp --dport 30010 -j ACCEPT\n", DROP_POLICY,
         CLOSED, "policy is DROP", ""},
        {"ufw deny 3001", "-A ufw-user-input -p tcp --dport 3001 -j DROP\n" + denyUdp + "\n",
         ACCEPT_POLICY, CLOSED, denyUdp, ""},
        {"ufw reject 3001/udp",
         "-A ufw-user-input -p udp --dport 3001 -j REJECT --reject-with icmp-port-unreachable\n",
         ACCEPT_POLICY, CLOSED, "-j REJECT", ""},
        {"a deny before an allow", denyUdp + "\n" + allowUdp + "\n", DROP_POLICY, CLOSED, denyUdp,
         ""},
        {"an allow before a deny", allowUdp + "\n" + denyUdp + "\n", DROP_POLICY, OPEN, allowUdp,
         ""},
        {"a range", "-A ufw-user-input -p udp -m multiport --dports 3000:3005 -j ACCEPT\n",
         DROP_POLICY, OPEN, "--dports 3000:3005", ""},
        {"a range beside it",
         "-A ufw-user-input -p udp -m multiport --dports 3002:3010 -j ACCEPT\n", DROP_POLICY,
         CLOSED, "policy is DROP", ""},
        {"multiport",
         "-A ufw-user-input -p udp -m multiport --dports 80,3001,4000:4010 -j ACCEPT -m comment "
         "--comment 'dapp_Site'\n",
         DROP_POLICY, OPEN, "80,3001", ""},
        {"multiport, tcp", "-A ufw-user-input -p tcp -m multiport --dports 22,3001 -j ACCEPT\n",
         DROP_POLICY, CLOSED, "policy is DROP", ""},
        {"one card only", "-A ufw-user-input -i eth1 -p udp --dport 3001 -j ACCEPT\n", DROP_POLICY,
         CLOSED, "policy is DROP", "only on card eth1"},
        {"one source only", "-A ufw-user-input -p udp --dport 3001 -s 10.0.0.5 -j ACCEPT\n",
         DROP_POLICY, CLOSED, "policy is DROP", "only from 10.0.0.5"},
        {"to this host's address only",
         "-A ufw-user-input -p udp -d 10.77.0.1 --dport 3001 -j ACCEPT\n", DROP_POLICY, CLOSED,
         "policy is DROP", "only to 10.77.0.1"},
        {"a deny for one source, then an allow",
         "-A ufw-user-input -p udp --dport 3001 -s 10.0.0.5 -j DROP\n" + allowUdp + "\n",
         DROP_POLICY, OPEN, allowUdp, "only from 10.0.0.5"},
        {"answers of a connection only",
         "-A ufw-user-input -p udp --dport 3001 -m conntrack --ctstate RELATED,ESTABLISHED -j "
         "ACCEPT\n",
         DROP_POLICY, CLOSED, "policy is DROP", ""},
        {"ufw limit 3001/udp",
         "-A ufw-user-input -p udp --dport 3001 -m conntrack --ctstate NEW -m recent --set\n"
         "-A ufw-user-input -p udp --dport 3001 -m conntrack --ctstate NEW -m recent --update "
         "--seconds 30 --hitcount 6 -j ufw-user-limit\n"
         "-A ufw-user-input -p udp --dport 3001 -j ufw-user-limit-accept\n",
         DROP_POLICY, OPEN, "-A ufw-user-limit-accept -j ACCEPT", "-A ufw-user-limit -j REJECT"},
        {"DEFAULT_INPUT_POLICY=\"ACCEPT\"", "", ACCEPT_POLICY, OPEN,
         "ufw's default input policy is ACCEPT", ""},
        {"DEFAULT_INPUT_POLICY=\"ACCEPT\", a deny for tcp",
         "-A ufw-user-input -p tcp --dport 3001 -j DROP\n", ACCEPT_POLICY, OPEN, "policy is ACCEPT",
         ""},
    };
    // Every case goes through the same UserRules wrapper and asks about port 3001.
    for (const Case& c : cases) Check(c, kvcli::UfwVerdict(UserRules(c.rules), c.defaults, 3001));
}

// Covers both iptables-save and iptables -S input. The nat table's UDP DROP in the second case
// must be ignored, since only *filter counts. The "[5:300]" counter prefix must be skipped. "! -p
// tcp" must count as matching UDP.
TEST(Firewall, IptablesRules) {
    // A jump into a user chain is followed, and its DROP over 3000:3010 closes the port even
    // though INPUT's policy is ACCEPT. A RETURN at the top of a chain hides the ACCEPT after it,
    // leaving the DROP policy in charge. A rule with -m limit is only partial.
    const Case cases[] = {
        {"iptables-save, an open policy",
         "*filter\n:INPUT ACCEPT [0:0]\n:FORWARD DROP [0:0]\nCOMMIT\n", "", OPEN,
         "the policy of INPUT is ACCEPT", ""},
        {"iptables-save, an allow",
         "# Generated by iptables-save\n*nat\n:PREROUTING ACCEPT [0:0]\n-A PREROUTING -p udp -j "
         "DROP\nCOMMIT\n*filter\n:INPUT DROP [12:345]\n-A INPUT -i lo -j ACCEPT\n"
         "-A INPUT -p udp -m udp --dport 3001 -j ACCEPT\nCOMMIT\n",
         "", OPEN, "-A INPUT -p udp -m udp --dport 3001 -j ACCEPT", ""},
        {"iptables -S, multiport",
         "-P INPUT DROP\n-P OUTPUT ACCEPT\n-A INPUT -p udp -m multiport --dports 3000:3002 -j "
         "ACCEPT\n",
         "", OPEN, "--dports 3000:3002", ""},
        {"a deny in a chain jumped to",
         "*filter\n:INPUT ACCEPT [0:0]\n:units - [0:0]\n-A INPUT -j units\n"
         "-A units -p udp --dport 3000:3010 -j DROP\nCOMMIT\n",
         "", CLOSED, "-A units -p udp --dport 3000:3010 -j DROP", ""},
        {"a chain that returns first",
         "*filter\n:INPUT DROP [0:0]\n:units - [0:0]\n-A INPUT -j units\n-A units -j RETURN\n"
         "-A units -p udp --dport 3001 -j ACCEPT\nCOMMIT\n",
         "", CLOSED, "the policy of INPUT is DROP", ""},
        {"established only, the loopback",
         "*filter\n:INPUT DROP [0:0]\n-A INPUT -m state --state RELATED,ESTABLISHED -j ACCEPT\n"
         "-A INPUT -i lo -j ACCEPT\nCOMMIT\n",
         "", CLOSED, "the policy of INPUT is DROP", ""},
        {"all but tcp, with counters",
         "*filter\n:INPUT DROP [0:0]\n[5:300] -A INPUT ! -p tcp -j ACCEPT\nCOMMIT\n", "", OPEN,
         "! -p tcp", ""},
        {"a rate limit",
         "*filter\n:INPUT DROP [0:0]\n-A INPUT -p udp --dport 3001 -m limit --limit 5/sec -j "
         "ACCEPT\nCOMMIT\n",
         "", CLOSED, "policy of INPUT is DROP", "(-m limit)"},
    };
    // The chain to evaluate is named by the caller; only INPUT is asked for here.
    for (const Case& c : cases) Check(c, kvcli::IptablesVerdict(c.rules, "INPUT", 3001));
}

// Wraps rules in one table named filter of the given family, holding a chain input hooked on input
// with the given policy, in the tab-indented layout of an nft ruleset listing.
std::string Table(const std::string& family, const std::string& policy, const std::string& rules) {
    return "table " + family +
           " filter {\n\tchain input {\n\t\ttype filter hook input priority "
           "filter; policy " +
           policy + ";\n" + rules + "\t}\n}\n";
}

TEST(Firewall, NftRules) {
    // Accepts for established traffic and for the loopback card; the cases that include them
    // expect neither to open port 3001.
    const std::string established =
        "\t\tct state established,related accept\n\t\tiif \"lo\" accept\n";
    // With no chain hooked on input, nothing filters, so the verdict is OPEN ("no chain"). A table
    // of family ip6 alone gives the same result. Every input-hooked chain must pass the packet: a
    // second table whose policy is drop closes the port despite the first table's accept. A set
    // definition before the chain is skipped, and jump is followed into chain units. A verdict map
    // whose range 3000-3002 maps to drop closes the port. Counters inside a rule do not stop it
    // matching.
    const Case cases[] = {
        {"no ruleset", "", "", OPEN, "no chain", ""},
        {"an allow", Table("inet", "drop", established + "\t\tudp dport 3001 accept\n"), "", OPEN,
         "udp dport 3001 accept (chain input of table inet filter)", ""},
        {"tcp only", Table("inet", "drop", "\t\ttcp dport { 22, 3001 } accept\n"), "", CLOSED,
         "the policy of chain input of table inet filter is drop", ""},
        {"a range",
         Table("ip", "drop", "\t\tudp dport 3000-3005 counter packets 4 bytes 124 accept\n"), "",
         OPEN, "3000-3005", ""},
        {"a set, either protocol",
         Table("inet", "drop", "\t\tmeta l4proto { tcp, udp } th dport { 22, 3001 } accept\n"), "",
         OPEN, "th dport", ""},
        {"a deny before an allow",
         Table("inet", "accept", "\t\tudp dport 3001 drop\n\t\tudp dport 3001 accept\n"), "",
         CLOSED, "udp dport 3001 drop", ""},
        {"one source", Table("inet", "drop", "\t\tip saddr 10.0.0.5 udp dport 3001 accept\n"), "",
         CLOSED, "policy", "only from 10.0.0.5"},
        {"one card", Table("inet", "drop", "\t\tiifname \"eth1\" udp dport 3001 accept\n"), "",
         CLOSED, "policy", "only on card eth1"},
        {"established only", Table("inet", "drop", established), "", CLOSED, "policy", ""},
        {"IPv6 only", Table("ip6", "drop", ""), "", OPEN, "no chain", ""},
        {"a second table drops",
         Table("inet", "accept", "\t\tudp dport 3001 accept\n") +
             "table ip guard {\n\tchain in {\n\t\ttype filter hook input priority 10; policy "
             "drop;\n\t}\n}\n",
         "", CLOSED, "the policy of chain in of table ip guard is drop", ""},
        {"a jump",
         "table inet filter {\n\tset blocked {\n\t\ttype ipv4_addr\n\t\telements = { 10.0.0.9 }\n"
         "\t}\n\tchain input {\n\t\ttype filter hook input priority 0; policy drop;\n"
         "\t\tjump units\n\t}\n\tchain units {\n\t\tudp dport 3001 accept comment "
         "\"VEXA\"\n\t}\n}\n",
         "", OPEN, "udp dport 3001 accept comment", ""},
        {"a verdict map",
         Table("inet", "accept", "\t\tudp dport vmap { 22 : accept, 3000-3002 : drop }\n"), "",
         CLOSED, "vmap", ""},
        {"new, and broadcasts",
         Table("inet", "drop",
               "\t\tct state new,established fib daddr type broadcast udp dport 3001 accept\n"),
         "", OPEN, "fib daddr type broadcast", ""},
    };
    // Unlike the other verdicts, this one takes no policy text or chain name; the ruleset alone
    // decides.
    for (const Case& c : cases) Check(c, kvcli::NftVerdict(c.rules, 3001));
}

// What doctor says of what it read, and the fix it offers.
TEST(Firewall, DoctorFindings) {
    // Expected level and substrings of the single finding that FirewallSection returns for one set
    // of inputs.
    struct Finding {
        const char* what;
        kvcli::FirewallTexts texts;
        kvcli::Finding::Level level;
        std::string text, fix;
    };
    // Base state: ufw enabled, its rules readable, and a DROP default policy. The ufw cases below
    // copy it and change one thing each.
    kvcli::FirewallTexts ufw;
    ufw.ufwEnabled = ufw.ufwRulesRead = true;
    ufw.ufwDefaults = DROP_POLICY;
    // nft is left default-constructed, so ufw stays off in it and only the nft fields set below
    // apply.
    kvcli::FirewallTexts open = ufw, shadowed = ufw, none = ufw, unread = ufw, nft;
    open.ufwRules = UserRules("-A ufw-user-input -p udp --dport 3001 -j ACCEPT\n");
    shadowed.ufwRules = UserRules(
        "-A ufw-user-input -p udp --dport 3001 -j DROP\n"
        "-A ufw-user-input -p udp --dport 3001 -j ACCEPT\n");
    none.ufwRules = UserRules("-A ufw-user-input -p udp --dport 30010 -j ACCEPT\n");
    // Rules marked unread give a NOTE rather than a PROBLEM, and still offer the plain allow as
    // the fix.
    unread.ufwRulesRead = false;
    nft.nftRead = true;
    nft.nftRuleset = Table("inet", "drop", "");
    // When a deny shadows the allow, the fix is "insert 1" so the new allow lands before the deny;
    // with no rule at all, a plain allow is enough. The nft fix names inet, filter and input,
    // which come from the Table built above.
    const Finding cases[] = {
        {"ufw open", open, kvcli::Finding::OK, "ufw is enabled and lets UDP port 3001 in", ""},
        {"ufw shadowed", shadowed, kvcli::Finding::PROBLEM,
         "drops the units' answers to UDP port 3001, which nothing pairs with a request sent to "
         "255.255.255.255: -A ufw-user-input -p udp --dport 3001 -j DROP",
         "sudo ufw insert 1 allow 3001/udp"},
        {"ufw, no rule", none, kvcli::Finding::PROBLEM, "ufw's default input policy is DROP",
         "sudo ufw allow 3001/udp"},
        {"ufw unread", unread, kvcli::Finding::NOTE, "cannot be read without root",
         "sudo ufw allow 3001/udp"},
        {"nft", nft, kvcli::Finding::PROBLEM, "the packet filter drops the units' answers",
         "sudo nft insert rule inet filter input udp dport 3001 accept"},
    };
    for (const Finding& c : cases) {
        SCOPED_TRACE(c.what);
        const kvcli::CheckSection s = kvcli::FirewallSection(c.texts);
        // Each input must produce exactly one finding; the fatal assertion keeps findings[0] below
        // in range.
        ASSERT_EQ(s.findings.size(), 1u);
        EXPECT_EQ(s.findings[0].level, c.level);
        // Text and fix are matched as substrings, each reported in full when it does not match.
        EXPECT_NE(s.findings[0].text.find(c.text), std::string::npos) << s.findings[0].text;
        EXPECT_NE(s.findings[0].fix.find(c.fix), std::string::npos) << s.findings[0].fix;
    }
}

}  // namespace
