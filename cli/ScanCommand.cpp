#include <algorithm>

#include "cli/Commands.h"
#include "cli/ScanCache.h"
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

// "table, csv, json or jsonl"
std::string FormatChoices() {
    const auto& names = FormatNames();
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i].name);
    return text;
}

}  // namespace

int RunScan(const std::vector<std::string>& argv, const Io& io) {
    Args args;
    std::string error;
    if (!ParseArgs(argv, CommandOptions("scan"), args, error)) return UsageError(io, "scan", error);
    if (!args.positional.empty())
        return UsageError(io, "scan", "unexpected argument '" + args.positional[0] + "'");
    Format format = io.outTerminal ? Format::TABLE : Format::CSV;
    if (const auto f = args.Value("--format")) {
        const auto& names = FormatNames();
        const auto it = std::find_if(names.begin(), names.end(),
                                     [&](const FormatName& n) { return *f == n.name; });
        if (it == names.end())
            return UsageError(io, "scan", "--format is " + FormatChoices() + ", not '" + *f + "'");
        format = it->format;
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
    SaveScanCache(report.units);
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
