#include "cli/Commands.h"
#include "cli/Status.h"
#include "cli/UnitTable.h"

namespace kvcli {

namespace {

std::string CardNames(const CardChoice& c) {
    if (c.cards.empty()) return "the default route";
    std::string names;
    for (const auto& card : c.cards) names += (names.empty() ? "" : ", ") + card.name;
    return names;
}

}  // namespace

int RunScan(const std::vector<std::string>& argv, const Io& io) {
    std::vector<OptionDef> defs = LinkOptionDefs();
    defs.push_back({"--format", true, false});
    Args args;
    std::string error;
    if (!ParseArgs(argv, defs, args, error)) return UsageError(io, "scan", error);
    if (!args.positional.empty())
        return UsageError(io, "scan", "unexpected argument '" + args.positional[0] + "'");
    Format format = io.outTerminal ? Format::TABLE : Format::CSV;
    if (const auto f = args.Value("--format")) {
        if (*f == "table") {
            format = Format::TABLE;
        } else if (*f == "csv") {
            format = Format::CSV;
        } else if (*f == "json") {
            format = Format::JSON;
        } else {
            return UsageError(io, "scan", "--format is table, csv or json, not '" + *f + "'");
        }
    }
    LinkOptions link;
    if (const int s = ReadLinkOptions(io, "scan", args, link); s != status::OK) return s;

    ScanRequest request;
    request.seconds = link.scanSeconds;
    request.cards = link.cards;
    ScanReport report;
    if (Scan(request, report, error) != status::OK) {
        Say(io, error);
        return status::NETWORK;
    }
    WriteUnits(io.out, format, report.units);
    std::fflush(io.out);
    ReportScanTrouble(io, report);
    const std::string how = std::to_string(report.requests) + " request" +
                            (report.requests == 1 ? "" : "s") + " in " +
                            FormatSeconds(report.seconds) + " through " + CardNames(link.cards);
    if (report.units.empty()) {
        Say(io, "no unit answered (" + how + "); check cables and power, or run kvctl doctor");
        return status::NO_UNIT;
    }
    if (io.errTerminal) {
        const size_t n = report.units.size();
        Say(io, std::to_string(n) + " unit" + (n == 1 ? "" : "s") + " found (" + how + ")");
    }
    return status::OK;
}

}  // namespace kvcli
