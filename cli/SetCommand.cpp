/*
 * Runs "kvctl set". It reads the unit's MAC and the wanted changes (--ip, --netmask and repeated
 * --port N=TCP[:TYPE]), then finds the unit by scanning. It merges the changes into the unit's
 * current record and checks the port rules on the result. The network command built from it is
 * then either printed as hex (--dry-run) or sent and acknowledged, optionally followed by a rescan
 * that verifies the settings. Each way of failing has its own exit status: usage, refused,
 * network, failed or mismatch.
 */
#include "cli/Changes.h"
#include "cli/Commands.h"
#include "cli/Exchange.h"
#include "cli/Status.h"
#include "cli/Translate.h"
#include "wire/Commands.h"

namespace kvcli {

namespace {

// "N=TCP", "N=TCP:TYPE" or "N=:TYPE". status::OK, or the status after telling
// why: a port number the wizard would refuse is refused with its message.
int ReadPortOption(const Io& io, const std::string& text, Changes& changes) {
    const std::string option = "--port " + text;
    const size_t eq = text.find('=');
    // The option must start with a single digit from 1 to 4 and then '=': "2=8080" passes, while
    // "12=80" and "5=80" fail.
    if (eq != 1 || text[0] < '1' || text[0] > '4')
        return UsageError(
            io, "set", Tr("{option}: give N=TCP[:TYPE] with N from 1 to 4", {{"option", option}}));
    // k is the port's index, 0 to 3.
    const size_t k = size_t(text[0] - '1');
    // A port already given is refused, even if the first mention set only its type.
    if (changes.port[k] || changes.type[k])
        return UsageError(io, "set",
                          Tr("serial port {n} is given twice", {{"n", text.substr(0, 1)}}));
    // rest follows "N=". For "8080:X", tcp is "8080" and the type is "X"; with no colon, tcp is
    // all of rest.
    const std::string rest = text.substr(2);
    const size_t colon = rest.find(':');
    const std::string tcp = rest.substr(0, colon);
    if (colon != std::string::npos) {
        uint8_t code;
        if (!ParseTypeCode(rest.substr(colon + 1), code))
            return UsageError(io, "set",
                              Tr("{option}: '{text}' is no equipment type: give {choices}",
                                 {{"option", option},
                                  {"text", rest.substr(colon + 1)},
                                  {"choices", TypeChoices()}}));
        changes.type[k] = code;
    }
    // "N=:TYPE" changes the type alone and leaves the TCP port as the unit has it.
    if (colon == 0) return status::OK;  // the type alone
    uint16_t port;
    // A refused port gets the refusal message, says nothing was sent, and returns REFUSED rather
    // than USAGE.
    if (const auto why = ParseTcpPort(tcp, port)) {
        Say(io, NothingSent(option + ": " + *why));
        return status::REFUSED;
    }
    changes.port[k] = port;
    return status::OK;
}

}  // namespace

int RunSet(const std::vector<std::string>& argv, const Io& io) {
    Args args;
    std::string error;
    if (!ParseArgs(argv, CommandOptions("set"), args, error)) return UsageError(io, "set", error);
    Mac mac;
    if (const int s = ReadMacArgument(io, "set", args, mac); s != status::OK) return s;
    if (args.Has("--dry-run") && args.Has("--verify"))
        return UsageError(io, "set",
                          Tr("--dry-run sends nothing, so there is nothing to --verify"));

    Changes changes;
    for (const char* name : {"--ip", "--netmask"}) {
        const auto text = args.Value(name);
        if (!text) continue;
        Quad q;
        if (!ParseQuad(*text, q))
            return UsageError(io, "set",
                              Tr("{option} '{text}' is not an IPv4 address (a.b.c.d)",
                                 {{"option", name}, {"text", *text}}));
        (std::string(name) == "--ip" ? changes.ip : changes.netmask) = q;
    }
    for (const std::string& text : args.Values("--port"))
        if (const int s = ReadPortOption(io, text, changes); s != status::OK) return s;
    // Presence of the options is checked, so "--port 1=:TYPE" counts as a change.
    if (!args.Has("--ip") && !args.Has("--netmask") && !args.Has("--port"))
        return UsageError(io, "set", Tr("nothing to change: give --ip, --netmask or --port"));
    LinkOptions link;
    if (const int s = ReadLinkOptions(io, "set", args, link); s != status::OK) return s;

    FoundUnit unit;
    // The unit's current record supplies every setting that is not changed.
    if (const int s = FindUnit(io, mac, link, unit); s != status::OK) return s;
    const kv::UnitSettings wanted = Merged(unit.record, changes);
    // Port rules are checked on the merged settings, so a clash with an unchanged port is caught
    // before anything is sent.
    if (const auto why = PortRuleMessage(wanted, changes)) {
        Say(io, NothingSent(MacText(mac) + ": " + *why));
        return status::REFUSED;
    }
    const kv::NetworkCommand command = kv::BuildNetworkCommand(wanted);
    // A dry run prints the command bytes to the data stream and sends nothing.
    if (args.Has("--dry-run")) {
        std::fprintf(io.out, "%s\n", HexBytes(command.data(), command.size()).c_str());
        return status::OK;
    }

    const ExchangeReport r =
        ExchangeCommand(command.data(), int(command.size()), mac, link.cards, link.timeout);
    // NOT_SENT means nothing left this computer (NETWORK). Any other outcome without an
    // acknowledgement is FAILED, because the command may still have arrived.
    if (r.outcome == ExchangeReport::NOT_SENT) {
        Say(io, MacText(mac) + ": " + r.error);
        return status::NETWORK;
    }
    if (r.outcome != ExchangeReport::ACKNOWLEDGED) {
        Say(io, Tr("{mac}: {reason}; the command may still have reached it: scan to see",
                   {{"mac", MacText(mac)}, {"reason", FailureReason(r, link.timeout)}}));
        return status::FAILED;
    }
    if (args.Has("--verify")) {
        FoundUnit now;
        // Verification scans again. A unit that is missing, or reports other settings, gives
        // MISMATCH even though it acknowledged.
        if (FindUnit(io, mac, link, now) != status::OK) {
            Say(io, Tr("{mac}: acknowledged, but did not answer the scan that verifies",
                       {{"mac", MacText(mac)}}));
            return status::MISMATCH;
        }
        const std::string diff = Differences(kv::SettingsOf(now.record), wanted);
        if (!diff.empty()) {
            Say(io, Tr("{mac}: acknowledged, but it reports {differences}",
                       {{"mac", MacText(mac)}, {"differences", diff}}));
            return status::MISMATCH;
        }
    }
    // Success is told only to a terminal.
    if (io.errTerminal)
        Say(io, args.Has("--verify")
                    ? Tr("{mac}: acknowledged and verified", {{"mac", MacText(mac)}})
                    : Tr("{mac}: acknowledged", {{"mac", MacText(mac)}}));
    return status::OK;
}

}  // namespace kvcli
