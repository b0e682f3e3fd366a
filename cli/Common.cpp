#include "cli/Commands.h"

#include <cstring>

#include "cli/Status.h"

namespace kvcli {

int UsageError(const Io& io, const std::string& command, const std::string& why) {
    const std::string name = command.empty() ? "kvctl" : "kvctl " + command;
    std::fprintf(io.err, "%s: %s (see %s --help)\n", name.c_str(), why.c_str(), name.c_str());
    return status::USAGE;
}

void Say(const Io& io, const std::string& message) {
    std::fprintf(io.err, "kvctl: %s\n", message.c_str());
}

std::string NothingSent(const std::string& message) {
    if (!message.empty() && message.back() == '.') return message + " Nothing was sent.";
    return message + "; nothing was sent";
}

int ReadLinkOptions(const Io& io, const std::string& command, const Args& args, LinkOptions& out) {
    LinkOptions n;
    if (const auto t = args.Value("--time")) {
        if (!ParseSeconds(*t, 0.1, 600, n.scanSeconds))
            return UsageError(io, command,
                              "--time wants seconds from 0.1 to 600, not '" + *t + "'");
    }
    if (const auto t = args.Value("--timeout")) {
        if (!ParseSeconds(*t, 0.1, 600, n.timeout))
            return UsageError(io, command,
                              "--timeout wants seconds from 0.1 to 600, not '" + *t + "'");
    }
    std::string error;
    bool unknown = false;
    if (!ChooseCards(args.Values("--interface"), n.cards, error, unknown)) {
        if (unknown) return UsageError(io, command, error);
        Say(io, error);
        return status::NETWORK;
    }
    out = n;
    return status::OK;
}

int ReadMacArgument(const Io& io, const std::string& command, const Args& args, Mac& out) {
    if (args.positional.empty()) return UsageError(io, command, "which unit? Give its MAC address");
    if (args.positional.size() > 1)
        return UsageError(io, command,
                          "one MAC address only, not also '" + args.positional[1] + "'");
    if (!ParseMac(args.positional[0], out))
        return UsageError(io, command,
                          "'" + args.positional[0] +
                              "' is not a MAC address (six hexadecimal bytes: 00:0A:3B:F1:02:7C)");
    return status::OK;
}

void ReportScanTrouble(const Io& io, const ScanReport& r) {
    const int ignored = r.wrongLength + r.notReply + r.otherCard;
    if (ignored > 0) {
        std::string parts;
        auto part = [&](int n, const char* what) {
            if (n) parts += (parts.empty() ? "" : ", ") + std::to_string(n) + " " + what;
        };
        part(r.wrongLength, "not 31 bytes long");
        part(r.notReply, "not beginning \"KVC\"");
        part(r.otherCard, "from another card than --interface chose");
        Say(io, std::to_string(ignored) + " datagram" + (ignored == 1 ? "" : "s") +
                    " ignored, not being one reply each: " + parts);
    }
    if (r.dropped > 0)
        Say(io, "the kernel dropped " + std::to_string(r.dropped) +
                    " datagrams for want of room: the receive buffer got " +
                    std::to_string(r.receiveBuffer) +
                    " bytes; units may be missing (kvctl doctor says how to raise it)");
}

int FindUnit(const Io& io, const Mac& mac, const LinkOptions& link, FoundUnit& out) {
    ScanRequest request;
    request.seconds = link.scanSeconds;
    request.cards = link.cards;
    request.wanted = {mac};
    ScanReport report;
    std::string error;
    if (Scan(request, report, error) != status::OK) {
        Say(io, error);
        return status::NETWORK;
    }
    for (const FoundUnit& u : report.units) {
        if (std::memcmp(u.record.macAddress(), mac.data(), 6) == 0) {
            out = u;
            return status::OK;
        }
    }
    ReportScanTrouble(io, report);
    Say(io, MacText(mac) + " did not answer a scan of " + FormatSeconds(link.scanSeconds) + " (" +
                std::to_string(report.units.size()) + " other unit" +
                (report.units.size() == 1 ? "" : "s") +
                " did); check its cable and power, or run kvctl doctor");
    return status::NO_UNIT;
}

}  // namespace kvcli
