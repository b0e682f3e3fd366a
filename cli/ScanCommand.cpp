/*
 * Runs "kvctl scan". It parses the options and picks a format: table on a terminal, otherwise
 * jsonl for a watch and csv for a single scan, unless --format names one. It refuses watch-only
 * options without --watch and validates the link options. It then either hands a watch to RunWatch
 * or runs one Scan. The single scan saves the units to the cache, writes them to the data stream
 * and tells a summary on the message stream; it returns NO_UNIT when nothing answered.
 */
#include <algorithm>

#include "cli/Commands.h"
#include "cli/ScanCache.h"
#include "cli/Status.h"
#include "cli/Translate.h"
#include "cli/UnitTable.h"
#include "cli/Watch.h"

namespace kvcli {

namespace {

std::string CardNames(const CardChoice& c) {
    // With no card listed, the requests went wherever the routing table sent them.
    if (c.cards.empty()) return Tr("the default route");
    std::string names;
    for (const auto& card : c.cards) names += (names.empty() ? "" : ", ") + card.name;
    return names;
}

// "table, csv, json or jsonl"
std::string FormatChoices() {
    const auto& names = FormatNames();
    std::string text;
    // Every name but the last is joined with ", ", and the last is added through the translated
    // "or" pattern, e.g. "table, csv, json" and "jsonl".
    for (size_t i = 0; i + 1 < names.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::string(names[i].name);
    //: A list's last item: "table, csv, json or jsonl".
    return Tr("{list} or {last}", {{"list", text}, {"last", names.back().name}});
}

bool ParseCount(const std::string& text, long min, long max, long& out) {
    // At most 9 digits keeps stol within range, so it cannot throw. Digits only excludes signs and
    // spaces; "0012" reads as 12.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long n = std::stol(text);
    if (n < min || n > max) return false;
    out = n;
    return true;
}

// Options that mean something only to a watch; RunScan refuses them without --watch.
const char* const WATCH_ONLY[] = {"--interval", "--missing", "--count", "--duration"};

// The options of a watch, read after the rest. status::OK, or status::USAGE
// after telling why.
int ReadWatchOptions(const Io& io, const Args& args, Format format, WatchOptions& out) {
    WatchOptions w;
    // A watch emits events one by one, so only the line-based formats are allowed.
    if (format != Format::TABLE && format != Format::JSONL)
        return UsageError(io, "scan",
                          Tr("a watch writes lines (table) or JSON lines (jsonl), not whole scans "
                             "as csv or json"));
    w.jsonLines = format == Format::JSONL;
    if (const auto t = args.Value("--time"); t && !ParseSeconds(*t, 0.1, 600, w.scanSeconds))
        return UsageError(io, "scan", SecondsWanted("--time", "0.1", "600", *t));
    if (const auto t = args.Value("--interval"); t && !ParseSeconds(*t, 1, 86400, w.interval))
        return UsageError(io, "scan", SecondsWanted("--interval", "1", "86400", *t));
    // A round's scan must finish before the next round is due: --time 2 with --interval 2 is
    // refused.
    if (w.interval <= w.scanSeconds)
        return UsageError(
            io, "scan",
            Tr("--interval ({interval}) must be longer than a round's scan, --time "
               "({time})",
               {{"interval", FormatSeconds(w.interval)}, {"time", FormatSeconds(w.scanSeconds)}}));
    // n is shared by --missing and --count; each field is set only after its own value parses.
    long n = 0;
    if (const auto t = args.Value("--missing")) {
        if (!ParseCount(*t, 1, 1000, n))
            return UsageError(
                io, "scan",
                Tr("--missing wants rounds from 1 to 1000, not '{value}'", {{"value", *t}}));
        w.missing = int(n);
    }
    if (const auto t = args.Value("--count")) {
        if (!ParseCount(*t, 1, 999999999, n))
            return UsageError(
                io, "scan",
                Tr("--count wants a number of events from 1, not '{value}'", {{"value", *t}}));
        w.count = n;
    }
    if (const auto t = args.Value("--duration"); t && !ParseSeconds(*t, 1, 1e8, w.duration))
        return UsageError(io, "scan",
                          Tr("--duration wants seconds from 1, not '{value}'", {{"value", *t}}));
    w.cards = args.Values("--interface");
    // out is assigned only when every option passed, so a usage error leaves the caller's options
    // untouched.
    out = w;
    return status::OK;
}

}  // namespace

int RunScan(const std::vector<std::string>& argv, const Io& io) {
    Args args;
    std::string error;
    if (!ParseArgs(argv, CommandOptions("scan"), args, error)) return UsageError(io, "scan", error);
    if (!args.positional.empty())
        return UsageError(io, "scan",
                          Tr("unexpected argument '{text}'", {{"text", args.positional[0]}}));
    const bool watching = args.Has("--watch");
    // With no --format: a terminal gets table; a pipe gets jsonl with --watch and csv without.
    Format format = io.outTerminal ? Format::TABLE : watching ? Format::JSONL : Format::CSV;
    if (const auto f = args.Value("--format")) {
        const auto& names = FormatNames();
        const auto it = std::find_if(names.begin(), names.end(),
                                     [&](const FormatName& n) { return *f == n.name; });
        if (it == names.end())
            return UsageError(io, "scan",
                              Tr("--format is {choices}, not '{value}'",
                                 {{"choices", FormatChoices()}, {"value", *f}}));
        format = it->format;
    }
    if (!watching) {
        for (const char* name : WATCH_ONLY)
            if (args.Has(name))
                return UsageError(io, "scan", Tr("{option} goes with --watch", {{"option", name}}));
    }
    LinkOptions link;
    // Link options are validated before the branch, so their errors are reported for a watch as
    // well.
    if (const int s = ReadLinkOptions(io, "scan", args, link); s != status::OK) return s;
    if (watching) {
        WatchOptions w;
        if (const int s = ReadWatchOptions(io, args, format, w); s != status::OK) return s;
        return RunWatch(io, w);
    }

    ScanRequest request;
    request.seconds = link.scanSeconds;
    request.cards = link.cards;
    ScanReport report;
    // Any scan failure is told with its reason and ends with NETWORK.
    if (Scan(request, report, error) != status::OK) {
        Say(io, error);
        return status::NETWORK;
    }
    // The result is ignored: the cache is only a convenience for completions.
    SaveScanCache(report.units);
    WriteUnits(io.out, format, report.units);
    // The data is flushed before the summary goes to the message stream, so on a shared terminal
    // the summary comes after the table.
    std::fflush(io.out);
    ReportScanTrouble(io, report);
    //: {cards}: "eth0, eth1", or "the default route".
    const std::string how =
        TrN("{n} request in {seconds} through {cards}", "{n} requests in {seconds} through {cards}",
            (unsigned long)report.requests,
            {{"seconds", FormatSeconds(report.seconds)}, {"cards", CardNames(link.cards)}});
    // An empty scan is a failure (NO_UNIT), told together with how many requests went out and
    // through which cards.
    if (report.units.empty()) {
        Say(io, Tr("no unit answered ({how}); check cables and power, or run kvctl doctor",
                   {{"how", how}}));
        return status::NO_UNIT;
    }
    // The success count is told only to a terminal, so a script's message stream stays empty.
    if (io.errTerminal)
        Say(io, TrN("{n} unit found ({how})", "{n} units found ({how})", report.units.size(),
                    {{"how", how}}));
    return status::OK;
}

}  // namespace kvcli
