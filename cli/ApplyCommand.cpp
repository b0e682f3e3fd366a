#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "cli/Commands.h"
#include "cli/Exchange.h"
#include "cli/Status.h"
#include "cli/UnitFile.h"
#include "cli/UnitTable.h"
#include "wire/Commands.h"

namespace kvcli {

namespace {

// A file of units is a few kilobytes; this keeps a wrong file (a disk
// image, say) from being read whole.
constexpr size_t FILE_LIMIT = 16 << 20;

bool ReadWhole(FILE* in, std::string& text) {
    text.clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        text.append(buf, n);
        if (text.size() > FILE_LIMIT) return false;
    }
    return !std::ferror(in);
}

struct Outcome {
    const char* result;  // acknowledged, not-acknowledged, not-found, not-sent
    std::string reason;
};

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

}  // namespace

int RunApply(const std::vector<std::string>& argv, const Io& io) {
    std::vector<OptionDef> defs = LinkOptionDefs();
    defs.insert(defs.end(), {{"--timeout", true, false}, {"--results", true, false}});
    Args args;
    std::string error;
    if (!ParseArgs(argv, defs, args, error)) return UsageError(io, "apply", error);
    if (args.positional.size() != 1)
        return UsageError(io, "apply",
                          args.positional.empty()
                              ? "which file? Give the file of units (- for "
                                "standard input)"
                              : "one file only, not also '" + args.positional[1] + "'");
    const std::string path = args.positional[0];
    LinkOptions link;
    if (const int s = ReadLinkOptions(io, "apply", args, link); s != status::OK) return s;

    std::string text;
    if (path == "-") {
        if (!ReadWhole(io.in, text))
            return UsageError(io, "apply", "cannot read standard input (or it is over 16 MiB)");
    } else {
        std::unique_ptr<FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
        if (!in)
            return UsageError(io, "apply", "cannot read " + path + ": " + std::strerror(errno));
        if (!ReadWhole(in.get(), text))
            return UsageError(io, "apply", "cannot read " + path + " (or it is over 16 MiB)");
    }
    const std::string name = path == "-" ? "standard input" : path;
    std::vector<FileRow> rows;
    std::vector<std::string> errors;
    if (!ReadUnitFile(text, rows, errors)) {
        for (const std::string& e : errors) Say(io, name + ": " + e);
        Say(io, name + ": nothing was sent, since the file has a bad row");
        return status::REFUSED;
    }
    // Opened before anything is sent, so a bad path costs nothing.
    std::unique_ptr<FILE, FileCloser> results;
    if (const auto r = args.Value("--results")) {
        results.reset(std::fopen(r->c_str(), "w"));
        if (!results)
            return UsageError(io, "apply", "cannot write " + *r + ": " + std::strerror(errno));
    }

    ScanRequest request;
    request.seconds = link.scanSeconds;
    request.cards = link.cards;
    for (const FileRow& row : rows) request.wanted.push_back(row.mac);
    ScanReport report;
    if (Scan(request, report, error) != status::OK) {
        Say(io, error);
        return status::NETWORK;
    }
    std::map<Mac, const kv::DeviceRecord*> current;
    for (const FoundUnit& u : report.units) {
        Mac m;
        std::memcpy(m.data(), u.record.macAddress(), 6);
        current[m] = &u.record;
    }
    // The port rules need each unit's own values for the cells left empty,
    // so they are checked once the scan is in, still before anything is sent.
    std::vector<kv::UnitSettings> settings(rows.size());
    bool refused = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto it = current.find(rows[i].mac);
        if (it == current.end()) continue;
        settings[i] = Merged(*it->second, rows[i].changes);
        if (const auto why = PortRuleMessage(settings[i], rows[i].changes)) {
            Say(io, name + ": line " + std::to_string(rows[i].line) + ": " + MacText(rows[i].mac) +
                        ": " + *why);
            refused = true;
        }
    }
    if (refused) {
        Say(io, name + ": nothing was sent, since a row breaks a port rule");
        return status::REFUSED;
    }
    if (report.units.size() < rows.size()) ReportScanTrouble(io, report);

    std::vector<Outcome> outcomes;
    size_t acknowledged = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const FileRow& row = rows[i];
        Outcome o;
        if (!current.count(row.mac)) {
            o = {"not-found", "did not answer a scan of " + FormatSeconds(link.scanSeconds)};
        } else {
            const kv::NetworkCommand command = kv::BuildNetworkCommand(settings[i]);
            const ExchangeReport r = ExchangeCommand(command.data(), int(command.size()), row.mac,
                                                     link.cards, link.timeout);
            if (r.outcome == ExchangeReport::ACKNOWLEDGED) {
                o = {"acknowledged", ""};
                ++acknowledged;
            } else {
                o = {r.outcome == ExchangeReport::NOT_SENT ? "not-sent" : "not-acknowledged",
                     FailureReason(r, link.timeout)};
            }
        }
        if (io.errTerminal)
            std::fprintf(io.err, "[%zu/%zu] %s %s%s%s\n", i + 1, rows.size(),
                         MacText(row.mac).c_str(), o.result, o.reason.empty() ? "" : ": ",
                         o.reason.c_str());
        outcomes.push_back(o);
    }

    if (results) {
        std::fprintf(results.get(), "line,mac,result,reason\n");
        for (size_t i = 0; i < rows.size(); ++i)
            std::fprintf(results.get(), "%d,%s,%s,%s\n", rows[i].line, MacText(rows[i].mac).c_str(),
                         outcomes[i].result, CsvField(outcomes[i].reason).c_str());
        if (std::fflush(results.get()) != 0) Say(io, "cannot write the results file");
    }
    Say(io, "apply: " + std::to_string(acknowledged) + " of " + std::to_string(rows.size()) +
                " unit" + (rows.size() == 1 ? "" : "s") + " acknowledged");
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::strcmp(outcomes[i].result, "acknowledged") != 0)
            Say(io, "failed: line " + std::to_string(rows[i].line) + ": " + MacText(rows[i].mac) +
                        ": " + outcomes[i].result + ": " + outcomes[i].reason);
    return acknowledged == rows.size() ? status::OK : status::FAILED;
}

}  // namespace kvcli
