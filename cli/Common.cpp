/*
 * Helpers that the subcommands share. Some build messages through Tr, so every text can be
 * translated: usage errors, seconds out of range, and "nothing was sent". Others read what talking
 * to a unit needs: ReadLinkOptions checks --time, --timeout and --interface into a LinkOptions,
 * ReadMacArgument takes the single MAC operand, and FindUnit scans for that MAC and returns its
 * reply. Each failure is written to io.err, and the caller gets a status to return: USAGE for bad
 * input, NETWORK, or NO_UNIT.
 */
#include "cli/Commands.h"

#include <cstring>

#include "cli/Status.h"
#include "cli/Translate.h"

namespace kvcli {

int UsageError(const Io& io, const std::string& command, const std::string& why) {
    // An empty command gives "kvctl: why (see kvctl --help)".
    const std::string name = command.empty() ? "kvctl" : "kvctl " + command;
    //: {name} is "kvctl" or "kvctl COMMAND"; {why} one of kvctl's messages.
    const std::string line =
        Tr("{name}: {why} (see {name} --help)", {{"name", name}, {"why", why}});
    std::fprintf(io.err, "%s\n", line.c_str());
    return status::USAGE;
}

std::string SecondsWanted(const char* option, const char* min, const char* max,
                          const std::string& given) {
    //: {min} and {max} are written as kvctl reads them: 0.1, not 0,1.
    return Tr("{option} wants seconds from {min} to {max}, not '{value}'",
              {{"option", option}, {"min", min}, {"max", max}, {"value", given}});
}

void Say(const Io& io, const std::string& message) {
    std::fprintf(io.err, "kvctl: %s\n", message.c_str());
}

// The form follows the last character: "no such file." becomes "no such file. Nothing was sent.";
// "timed out" becomes "timed out; nothing was sent". An empty message takes the second form.
std::string NothingSent(const std::string& message) {
    if (!message.empty() && message.back() == '.')
        return Tr("{message} Nothing was sent.", {{"message", message}});
    return Tr("{message}; nothing was sent", {{"message", message}});
}

int ReadLinkOptions(const Io& io, const std::string& command, const Args& args, LinkOptions& out) {
    // Filled in a local copy, so out is left untouched on any failure; an option that is absent
    // keeps the LinkOptions default (2 seconds for --time).
    LinkOptions n;
    if (const auto t = args.Value("--time")) {
        if (!ParseSeconds(*t, 0.1, 600, n.scanSeconds))
            return UsageError(io, command, SecondsWanted("--time", "0.1", "600", *t));
    }
    if (const auto t = args.Value("--timeout")) {
        if (!ParseSeconds(*t, 0.1, 600, n.timeout))
            return UsageError(io, command, SecondsWanted("--timeout", "0.1", "600", *t));
    }
    std::string error;
    bool unknown = false;
    // ChooseCards' failures are split in two: a card it calls unknown is a usage error, and
    // anything else is a network error with status NETWORK.
    if (!ChooseCards(args.Values("--interface"), n.cards, error, unknown)) {
        if (unknown) return UsageError(io, command, error);
        Say(io, error);
        return status::NETWORK;
    }
    out = n;
    return status::OK;
}

int ReadMacArgument(const Io& io, const std::string& command, const Args& args, Mac& out) {
    // Exactly one operand is wanted; with two or more, the message names the second one.
    if (args.positional.empty())
        return UsageError(io, command, Tr("which unit? Give its MAC address"));
    if (args.positional.size() > 1)
        return UsageError(
            io, command,
            Tr("one MAC address only, not also '{text}'", {{"text", args.positional[1]}}));
    if (!ParseMac(args.positional[0], out))
        return UsageError(io, command, NotMacMessage(args.positional[0]));
    return status::OK;
}

void ReportScanTrouble(const Io& io, const ScanReport& r) {
    // The three ignored kinds are summed for one line; kernel drops are reported on a line of
    // their own.
    const int ignored = r.wrongLength + r.notReply + r.otherCard;
    if (ignored > 0) {
        std::string parts;
        // Joins only the nonzero counts with ", ". For example, wrongLength 2 and otherCard 1 give
        // "2 not 31 bytes long, 1 from another card than --interface chose", and the total of 3
        // picks the plural sentence.
        auto part = [&](int n, const std::string& what) {
            if (n) parts += (parts.empty() ? "" : ", ") + what;
        };
        part(r.wrongLength, Tr("{n} not 31 bytes long", {{"n", std::to_string(r.wrongLength)}}));
        part(r.notReply, Tr("{n} not beginning \"KVC\"", {{"n", std::to_string(r.notReply)}}));
        part(r.otherCard, Tr("{n} from another card than --interface chose",
                             {{"n", std::to_string(r.otherCard)}}));
        Say(io, TrN("{n} datagram ignored, not being one reply each: {parts}",
                    "{n} datagrams ignored, not being one reply each: {parts}",
                    (unsigned long)ignored, {{"parts", parts}}));
    }
    if (r.dropped > 0)
        Say(io, TrN("the kernel dropped {n} datagram for want of room: the receive buffer got "
                    "{bytes} bytes; units may be missing (kvctl doctor says how to raise it)",
                    "the kernel dropped {n} datagrams for want of room: the receive buffer got "
                    "{bytes} bytes; units may be missing (kvctl doctor says how to raise it)",
                    (unsigned long)r.dropped, {{"bytes", std::to_string(r.receiveBuffer)}}));
}

int FindUnit(const Io& io, const Mac& mac, const LinkOptions& link, FoundUnit& out) {
    ScanRequest request;
    request.seconds = link.scanSeconds;
    request.cards = link.cards;
    // Naming the wanted MAC lets the scan end as soon as that unit answers.
    request.wanted = {mac};
    ScanReport report;
    std::string error;
    if (Scan(request, report, error) != status::OK) {
        Say(io, error);
        return status::NETWORK;
    }
    for (const FoundUnit& u : report.units) {
        // Compares the six bytes of the reply's MAC with the one asked for.
        if (std::memcmp(u.record.macAddress(), mac.data(), 6) == 0) {
            out = u;
            return status::OK;
        }
    }
    // The ignored and dropped datagrams are reported only when the unit was not found, because
    // they may be why.
    ReportScanTrouble(io, report);
    // The number of other units that answered chooses between the singular and the plural
    // sentence.
    Say(io, TrN("{mac} did not answer a scan of {seconds} ({n} other unit did); check its cable "
                "and power, or run kvctl doctor",
                "{mac} did not answer a scan of {seconds} ({n} other units did); check its cable "
                "and power, or run kvctl doctor",
                report.units.size(),
                {{"mac", MacText(mac)}, {"seconds", FormatSeconds(link.scanSeconds)}}));
    return status::NO_UNIT;
}

}  // namespace kvcli
