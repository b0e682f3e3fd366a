/*
 * Runs kvctl doctor's checks, each of which returns a CheckSection: a title and findings marked
 * OK, NOTE or PROBLEM, each with a suggested remedy or "". RunDoctorChecks first reads the card
 * that holds the default route from /proc/net/route and passes it to the card check. It then runs
 * the checks of the port, reverse-path filtering, the firewall, tunnels and the receive buffer, in
 * that order. The facts come from /proc and /etc files, from probe sockets and, for root only,
 * from nft's ruleset. The firewall check is split: ReadFirewall gathers the texts, and
 * FirewallSection judges them without touching the system.
 */
#include "cli/Doctor.h"

#include <dirent.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/Firewall.h"
#include "cli/Scanner.h"
#include "cli/Translate.h"
#include "net/Cards.h"
#include "net/UdpSocket.h"
#include "wire/Protocol.h"

namespace kvcli {

namespace {

// What kvctl asks for.
constexpr int WANTED_BUFFER = RECEIVE_BUFFER_BYTES;
// A reply costs the kernel about 1 KiB of buffer (more on some cards), and a
// large segment has a thousand units answering at once.
constexpr int ENOUGH_BUFFER = 1 << 20;

// ok tells whether the file opened; the text is empty when it did not.
std::string ReadText(const std::string& path, bool& ok) {
    std::ifstream in(path);
    ok = bool(in);
    std::ostringstream text;
    if (ok) text << in.rdbuf();
    return text.str();
}

int ReadNumber(const std::string& path, int fallback) {
    bool ok;
    const std::string text = ReadText(path, ok);
    // Gives the fallback when the file cannot be read or is empty; atoi turns text that is not a
    // number into 0.
    return ok && !text.empty() ? std::atoi(text.c_str()) : fallback;
}

int PrefixLength(in_addr mask) {
    uint32_t m = ntohl(mask.s_addr);
    int n = 0;
    while (m & 0x80000000u) {
        ++n;
        m <<= 1;
    }
    return n;
}

CheckSection Cards(const std::string& defaultCard) {
    CheckSection s{Tr("Network cards"), {}};
    const auto all = kvnet::ListCards();
    bool anyBroadcast = false;
    // Loopback cards are skipped; every other card gives exactly one finding.
    for (const kvnet::Card& c : all) {
        if (c.loopback) continue;
        const std::string where = c.name + ": " + kvnet::FormatAddress(c.address) + "/" +
                                  std::to_string(PrefixLength(c.netmask));
        //: {card} is "eth0: 192.168.1.2/24", a card's name and address.
        const Fill card = {{"card", where}, {"name", c.name}};
        if (!c.up) {
            s.findings.push_back(
                {Finding::NOTE, Tr("{card}, down: no request goes out through it", card),
                 Tr("if the unit is cabled to it: sudo ip link set {name} up", card)});
        } else if (!c.broadcast) {
            s.findings.push_back({Finding::NOTE, Tr("{card}, up but cannot broadcast", card), ""});
        } else {
            anyBroadcast = true;
            s.findings.push_back(
                {Finding::OK,
                 c.name == defaultCard
                     ? Tr("{card}, up, can broadcast; holds the default route", card)
                     : Tr("{card}, up, can broadcast", card),
                 ""});
        }
    }
    // A PROBLEM only when no card passed the up-and-broadcast test; down or non-broadcasting cards
    // alone are notes.
    if (!anyBroadcast)
        s.findings.push_back(
            {Finding::PROBLEM,
             Tr("no card with an IPv4 address is up and able to broadcast, so requests can only "
                "follow the default route"),
             Tr("cable a card to the units' segment, bring it up and give it an address (sudo ip "
                "link set CARD up; your network settings)")});
    // An empty name means DefaultRouteCard found no default route.
    if (defaultCard.empty())
        s.findings.push_back({Finding::NOTE, Tr("no card holds a default route"), ""});
    return s;
}

// The program holding a UDP port, from /proc: "PID 123 (kvwizard)", or "".
std::string PortHolder(uint16_t port) {
    bool ok;
    const std::string table = ReadText("/proc/net/udp", ok);
    std::istringstream lines(table);
    std::string line, inode;
    char hexPort[8];
    // Formats the port the way /proc/net/udp writes the local port, four uppercase hex digits
    // after a colon: port 3001 gives ":0BB9".
    std::snprintf(hexPort, sizeof hexPort, ":%04X", port);
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string slot, local, remote, st, queues, tr, retr, uid, timeout, node;
        // Lines with fewer than ten fields are skipped; the tenth field is the socket's inode.
        if (!(f >> slot >> local >> remote >> st >> queues >> tr >> retr >> uid >> timeout >> node))
            continue;
        // Matches the end of the local address field; when several lines match, the last one wins.
        if (local.size() >= 5 && local.compare(local.size() - 5, 5, hexPort) == 0) inode = node;
    }
    // With no inode, or inode 0, there is no socket to look for among the processes.
    if (inode.empty() || inode == "0") return "";
    const std::string target = "socket:[" + inode + "]";
    DIR* proc = opendir("/proc");
    if (!proc) return "";
    std::string holder;
    // Each numeric entry of /proc is a process; its fd entries that are sockets read back as
    // "socket:[inode]".
    while (dirent* p = readdir(proc)) {
        if (!holder.empty()) break;
        const std::string pid = p->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        DIR* fds = opendir(("/proc/" + pid + "/fd").c_str());
        if (!fds) continue;  // another user's process
        while (dirent* fd = readdir(fds)) {
            char link[64] = {};
            const std::string path = "/proc/" + pid + "/fd/" + fd->d_name;
            // readlink does not add a terminator; the buffer is zero-filled and read one byte
            // short, so link always ends in one.
            if (readlink(path.c_str(), link, sizeof link - 1) > 0 && target == link) {
                std::string comm = ReadText("/proc/" + pid + "/comm", ok);
                // comm ends with a newline, which is trimmed for the message.
                if (!comm.empty() && comm.back() == '\n') comm.pop_back();
                holder = "PID " + pid + " (" + comm + ")";
                break;
            }
        }
        closedir(fds);
    }
    closedir(proc);
    return holder;
}

CheckSection Port() {
    CheckSection s{Tr("UDP port 3001"), {}};
    kvnet::UdpSocket probe;
    // Binding the port itself tells whether another program holds it; EADDRINUSE triggers the
    // search for the holder.
    const int err = probe.Open(kv::LOCAL_PORT);
    if (err == 0) {
        s.findings.push_back({Finding::OK, Tr("free"), ""});
    } else if (err == EADDRINUSE) {
        const std::string holder = PortHolder(kv::LOCAL_PORT);
        //: {holder} is "PID 123 (kvwizard)".
        s.findings.push_back(
            {Finding::PROBLEM,
             holder.empty() ? Tr("taken by a program of another user: the units' answers go to "
                                 "it, not to kvctl or the wizard")
                            : Tr("taken by {holder}: the units' answers go to it, not to kvctl or "
                                 "the wizard",
                                 {{"holder", holder}}),
             holder.empty() ? Tr("find it with: sudo ss -ulpn 'sport = :3001', then close it")
                            : Tr("close that program (the wizard, another kvctl, ...)")});
    } else {
        s.findings.push_back({Finding::PROBLEM, PortOpenError(err, 0), ""});
    }
    return s;
}

CheckSection ReversePath() {
    CheckSection s{Tr("Reverse-path filtering"), {}};
    const int all = ReadNumber("/proc/sys/net/ipv4/conf/all/rp_filter", -1);
    for (const kvnet::Card& c : kvnet::BroadcastCards()) {
        const int own = ReadNumber("/proc/sys/net/ipv4/conf/" + c.name + "/rp_filter", -1);
        // If either the global value or the card's own value cannot be read, the card gets a note
        // and no verdict.
        if (own < 0 || all < 0) {
            s.findings.push_back(
                {Finding::NOTE, Tr("{card}: rp_filter cannot be read", {{"card", c.name}}), ""});
            continue;
        }
        // The kernel applies the larger of the two.
        const int value = own > all ? own : all;
        // Only 1 (strict) is a problem; 0 is reported as off, and any other value as loose.
        if (value == 1) {
            s.findings.push_back(
                {Finding::PROBLEM,
                 Tr("{card}: rp_filter is 1 (strict; all {all}, {card} {own}): the answers of a "
                    "unit whose address lies on another subnet (a factory default, say) are "
                    "dropped as martian",
                    {{"card", c.name}, {"all", std::to_string(all)}, {"own", std::to_string(own)}}),
                 "sudo sysctl -w net.ipv4.conf.all.rp_filter=2 net.ipv4.conf." + c.name +
                     ".rp_filter=2"});
        } else {
            const Fill values = {{"card", c.name}, {"value", std::to_string(value)}};
            s.findings.push_back(
                {Finding::OK,
                 value == 0
                     ? Tr("{card}: rp_filter is {value} (off): answers from any subnet come in",
                          values)
                     : Tr("{card}: rp_filter is {value} (loose): answers from any subnet come in",
                          values),
                 ""});
        }
    }
    return s;
}

bool ProcessRuns(const std::string& name) {
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    bool found = false;
    while (dirent* p = readdir(proc)) {
        const std::string pid = p->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        bool ok;
        const std::string comm = ReadText("/proc/" + pid + "/comm", ok);
        if (ok && comm == name + "\n") {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

// ufw.conf's ENABLED=yes, on a line of its own.
bool UfwEnabled(const std::string& conf) {
    std::istringstream lines(conf);
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line == "ENABLED=yes") return true;
    }
    return false;
}

// The first nft found where Debian puts it; "" when none.
std::string NftProgram() {
    // The first path that exists and can be executed wins.
    for (const char* path : {"/usr/sbin/nft", "/sbin/nft"})
        if (access(path, X_OK) == 0) return path;
    return "";
}

// A command's standard output; false when it could not run or failed.
bool CommandOutput(const std::string& command, std::string& out) {
    // Standard error is discarded, so only the command's output is read.
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return false;
    out.clear();
    char buf[4096];
    size_t n;
    // Reading stops once the output reaches 8 MiB; because the check comes before the append, the
    // output can exceed that by up to one 4096-byte buffer.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0 && out.size() < (8u << 20))
        out.append(buf, n);
    // A command that exits with a nonzero status counts as failed, even if it produced output.
    return pclose(p) == 0;
}

FirewallTexts ReadFirewall() {
    FirewallTexts t;
    bool ok;
    t.ufwEnabled = UfwEnabled(ReadText("/etc/ufw/ufw.conf", ok));
    if (t.ufwEnabled) {
        // ufwRulesRead records whether the rules file could be opened; FirewallSection relies on
        // it.
        t.ufwRules = ReadText("/etc/ufw/user.rules", t.ufwRulesRead);
        t.ufwDefaults = ReadText("/etc/default/ufw", ok);
    }
    t.firewalldRuns = ProcessRuns("firewalld");
    // Only root may list the rules; ufw's own are read from its files.
    const std::string nft = NftProgram();
    // nft is run only when ufw is not enabled, the process runs as root, and an nft program was
    // found; otherwise nftRead stays false.
    if (!t.ufwEnabled && geteuid() == 0 && !nft.empty())
        t.nftRead = CommandOutput(nft + " list ruleset", t.nftRuleset);
    const std::string modules = ReadText("/proc/modules", ok);
    // The trailing space makes each name match a whole module name: "nf_tables_set" does not
    // contain "nf_tables ".
    t.filterLoaded = modules.find("nf_tables ") != std::string::npos ||
                     modules.find("ip_tables ") != std::string::npos;
    return t;
}

// A card a VPN client or a tunnel brings up: by its hardware type, its
// point-to-point flag, or the names such cards are given.
std::string TunnelKind(const std::string& name, unsigned flags, unsigned short hatype) {
    //: Each completes "tun0 is up and looks like ...".
    switch (hatype) {
        // The hardware type is tried first, then the point-to-point flag, then the name; "" means
        // the card does not look like a tunnel.
        case ARPHRD_NONE:
            return Tr("a tunnel without link layer (tun, WireGuard)");
        case ARPHRD_PPP:
            return Tr("a PPP link");
        case ARPHRD_TUNNEL:
        case ARPHRD_TUNNEL6:
        case ARPHRD_SIT:
        case ARPHRD_IPGRE:
            return Tr("an IP tunnel");
        default:
            break;
    }
    if (flags & IFF_POINTOPOINT) return Tr("a point-to-point link");
    // rfind(prefix, 0) == 0 tests for a prefix: "wg0" matches "wg", while "eth0" matches none.
    for (const char* prefix : {"tun", "tap", "wg", "ppp", "vpn", "tailscale", "zt", "utun"})
        if (name.rfind(prefix, 0) == 0) return Tr("by its name, a VPN card");
    return "";
}

// The card's hardware type (ARPHRD_*), or -1 when it cannot be read.
int HardwareType(int fd, const std::string& name) {
    ifreq req{};
    // The name must fit with its terminator; the zero-filled request supplies that terminator
    // after the memcpy.
    if (name.size() >= sizeof req.ifr_name) return -1;
    std::memcpy(req.ifr_name, name.c_str(), name.size());
    // When the ioctl fails the result is -1; cast to unsigned short it matches none of
    // TunnelKind's cases, so the flag and name tests still apply.
    if (ioctl(fd, SIOCGIFHWADDR, &req) != 0) return -1;
    return req.ifr_hwaddr.sa_family;
}

CheckSection Tunnels() {
    CheckSection s{Tr("VPN and tunnel cards"), {}};
    // Every card, with or without an address: a tunnel has no hardware
    // address, so getifaddrs gives it no link-layer entry to read a type from.
    kvnet::UdpSocket probe;
    // The socket only supplies a handle for the ioctl; whether it opens is not checked, and a
    // failure shows up as HardwareType returning -1.
    probe.Open(0);
    ifaddrs* list = nullptr;
    std::vector<std::string> seen;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* a = list; a; a = a->ifa_next) {
            const std::string name = a->ifa_name;
            // getifaddrs lists a card once for each address, so only a card's first entry is
            // examined.
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
            seen.push_back(name);
            if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
            const int type = HardwareType(probe.Handle(), name);
            const std::string kind = TunnelKind(name, a->ifa_flags, (unsigned short)(type));
            if (kind.empty()) continue;
            s.findings.push_back(
                {Finding::PROBLEM,
                 Tr("{card} is up and looks like {kind}: a VPN client may capture or block the "
                    "local broadcasts",
                    {{"card", name}, {"kind", kind}}),
                 Tr("leave the VPN (or stop the tunnel) while configuring units")});
        }
        freeifaddrs(list);
    }
    // The OK finding appears only when no card gave a finding.
    if (s.findings.empty()) s.findings.push_back({Finding::OK, Tr("none is up"), ""});
    return s;
}

CheckSection ReceiveBuffer() {
    CheckSection s{Tr("Receive buffer"), {}};
    // -1 when rmem_max cannot be read; the message then shows "unknown".
    const int cap = ReadNumber("/proc/sys/net/core/rmem_max", -1);
    kvnet::UdpSocket probe;
    if (probe.Open(0) != 0) {
        s.findings.push_back(
            {Finding::NOTE, Tr("no UDP socket could be opened to measure it"), ""});
        return s;
    }
    const int plain = probe.SetReceiveBuffer(WANTED_BUFFER, false);
    const bool root = geteuid() == 0;
    // Only as root is the buffer asked for again with true; otherwise forced simply repeats plain.
    // Its value appears only in the root message.
    const int forced = root ? probe.SetReceiveBuffer(WANTED_BUFFER, true) : plain;
    const std::string got =
        Tr("a socket asking for {wanted} bytes gets {got} (net.core.rmem_max is {cap})",
           {{"wanted", std::to_string(WANTED_BUFFER)},
            {"got", std::to_string(plain)},
            {"cap", cap < 0 ? Tr("unknown") : std::to_string(cap)}});
    // The verdict rests on the plain value, which is what a scan run without root gets.
    if (plain >= ENOUGH_BUFFER) {
        s.findings.push_back(
            {Finding::OK, Tr("{got}: room for a thousand answers at once", {{"got", got}}), ""});
    } else {
        //: {got} is the sentence "a socket asking for ... gets ...".
        const Fill values = {{"got", got}, {"forced", std::to_string(forced)}};
        s.findings.push_back(
            {Finding::NOTE,
             root ? Tr("{got}; kvctl running as root forces {forced}: on a segment of several "
                       "hundred units a burst of answers may overflow it (kvctl scan then says "
                       "how many the kernel dropped)",
                       values)
                  : Tr("{got}: on a segment of several hundred units a burst of answers may "
                       "overflow it (kvctl scan then says how many the kernel dropped)",
                       values),
             Tr("sudo sysctl -w net.core.rmem_max=4194304 (and the same line in a file under "
                "/etc/sysctl.d/ to keep it)")});
    }
    return s;
}

}  // namespace

// Skips the header; a row whose destination and mask are both 00000000 and whose flags have bit 1
// set gives its card. A row with flags 0003 qualifies. The first such row wins, and "" means none.
std::string DefaultRouteCard(const std::string& table) {
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string card, destination, gateway, flags, refcnt, use, metric, mask;
        if (!(f >> card >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask))
            continue;
        const unsigned long f16 = std::strtoul(flags.c_str(), nullptr, 16);
        if (destination == "00000000" && mask == "00000000" && (f16 & 1)) return card;
    }
    return "";
}

CheckSection FirewallSection(const FirewallTexts& t) {
    CheckSection s{Tr("Firewall"), {}};
    const uint16_t port = kv::LOCAL_PORT;
    // The rules that accept or drop only some answers are worth a note.
    auto partial = [&s](const FilterVerdict& v) {
        for (const std::string& rule : v.partial)
            s.findings.push_back(
                {Finding::NOTE,
                 Tr("a rule that meets only some of the answers does not count: {rule}",
                    {{"rule", rule}}),
                 ""});
    };
    // ufw, firewalld and nft are judged independently, so a section can hold findings from all
    // three.
    if (t.ufwEnabled) {
        if (!t.ufwRulesRead) {
            s.findings.push_back({Finding::NOTE,
                                  Tr("ufw is enabled; its rules cannot be read without root, so "
                                     "kvctl cannot tell whether it lets the units' answers in"),
                                  "sudo ufw allow 3001/udp"});
        } else {
            const FilterVerdict v = UfwVerdict(t.ufwRules, t.ufwDefaults, port);
            if (v.kind == FilterVerdict::OPEN) {
                s.findings.push_back(
                    {Finding::OK,
                     Tr("ufw is enabled and lets UDP port 3001 in: {why}", {{"why", v.why}}), ""});
            } else {
                // An earlier deny shadows any allow appended after it.
                const bool rule = v.why.rfind("-A ", 0) == 0;
                // A why that begins with "-A " names the rule that decided; the remedy then
                // inserts the allow at position 1, ahead of it. Any other why gets a plain allow.
                s.findings.push_back(
                    {Finding::PROBLEM,
                     Tr("ufw is enabled and drops the units' answers to UDP port 3001, which "
                        "nothing pairs with a request sent to 255.255.255.255: {why}",
                        {{"why", v.why}}),
                     rule ? Tr("sudo ufw insert 1 allow 3001/udp (ahead of the rule that drops "
                               "them)")
                          : "sudo ufw allow 3001/udp"});
            }
            partial(v);
        }
    }
    if (t.firewalldRuns)
        s.findings.push_back(
            {Finding::NOTE,
             Tr("firewalld is running; unless its zone opens UDP port 3001 it drops the units' "
                "answers"),
             "sudo firewall-cmd --permanent --add-port=3001/udp && sudo firewall-cmd --reload"});
    if (t.nftRead) {
        const FilterVerdict v = NftVerdict(t.nftRuleset, port);
        const std::string fix =
            Tr("accept UDP port 3001 ahead of what drops it, e.g. sudo nft insert rule inet "
               "filter input udp dport 3001 accept (the table and chain names may differ)");
        const Fill why = {{"why", v.why}};
        if (v.kind == FilterVerdict::OPEN) {
            s.findings.push_back(
                {Finding::OK, Tr("the packet filter lets UDP port 3001 in: {why}", why), ""});
        } else if (v.kind == FilterVerdict::CLOSED) {
            s.findings.push_back(
                {Finding::PROBLEM,
                 Tr("the packet filter drops the units' answers to UDP port 3001: {why}", why),
                 fix});
        } else {
            s.findings.push_back({Finding::NOTE,
                                  Tr("kvctl cannot tell what the packet filter does: {why}", why),
                                  fix});
        }
        partial(v);
    } else if (s.findings.empty()) {
        if (t.filterLoaded) {
            s.findings.push_back(
                {Finding::NOTE,
                 Tr("a packet filter is loaded in the kernel, but neither ufw nor firewalld runs; "
                    "its rules cannot be seen without root (sudo nft list ruleset shows them)"),
                 Tr("if they drop incoming UDP, accept port 3001, e.g. sudo nft add rule inet "
                    "filter input udp dport 3001 accept (the table and chain names may "
                    "differ)")});
        } else {
            s.findings.push_back({Finding::OK, Tr("no firewall seen"), ""});
        }
    }
    return s;
}

std::vector<CheckSection> RunDoctorChecks() {
    bool ok;
    // An unreadable route file yields "", so the card check notes that no default route exists.
    const std::string defaultCard = DefaultRouteCard(ReadText("/proc/net/route", ok));
    return {Cards(defaultCard), Port(),         ReversePath(), FirewallSection(ReadFirewall()),
            Tunnels(),          ReceiveBuffer()};
}

}  // namespace kvcli
