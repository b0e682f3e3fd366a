#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "cli/Commands.h"
#include "cli/Exchange.h"
#include "cli/Signals.h"
#include "cli/Status.h"
#include "cli/Translate.h"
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

// The results file reads the same on every machine: its result and reason
// are English. People read them in their own words on the terminal.
struct Outcome {
    const char* result;  // acknowledged, not-acknowledged, not-found, not-sent
    std::string reason;  // for the file
    std::string shown;   // the reason for people
};

// The result as people read it.
std::string ResultShown(const char* result) {
    const std::string r = result;
    if (r == "acknowledged") return TrC("apply result", "acknowledged");
    if (r == "not-acknowledged") return TrC("apply result", "not-acknowledged");
    if (r == "not-found") return TrC("apply result", "not-found");
    return TrC("apply result", "not-sent");
}

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

const char* const INTERRUPTED = "interrupted; the command may have reached it";

std::string ResultRow(const FileRow& row, const char* result, const std::string& reason) {
    return std::to_string(row.line) + "," + MacText(row.mac) + "," + result + "," +
           CsvField(reason) + "\n";
}

// --results: the header, then each row as soon as its outcome is known,
// flushed, so that whatever ends the run (a signal, a dropped connection)
// leaves every decided row in the file. After a failed write nothing more
// is written to it: the file keeps the rows before, and the run fails.
class ResultsFile {
public:
    // False with the reason when even the header cannot be written.
    bool Open(const std::string& path, std::string& why) {
        m_path = path;
        m_file.reset(std::fopen(path.c_str(), "w"));
        if (!m_file || !Put("line,mac,result,reason\n")) {
            why = std::strerror(errno);
            m_file.reset();
            return false;
        }
        return true;
    }

    bool Writing() const { return m_file && !m_failed; }
    int Handle() const { return Writing() ? fileno(m_file.get()) : -1; }

    // Says once, when a write fails, which outcomes the file lacks.
    void Row(const Io& io, const FileRow& row, const std::string& text) {
        if (!Writing() || Put(text)) return;
        const int error = errno;
        Say(io, Tr("cannot write {file}: {reason}; it lacks the outcomes from line {line} on",
                   {{"file", m_path},
                    {"reason", std::strerror(error)},
                    {"line", std::to_string(row.line)}}));
        m_failed = true;
    }

    // False (after telling why) when a row or the close failed.
    bool Close(const Io& io) {
        if (!m_file) return !m_failed;
        const bool closed = std::fclose(m_file.release()) == 0;
        if (!closed && !m_failed) {
            const int error = errno;
            Say(io, Tr("cannot write {file}: {reason}",
                       {{"file", m_path}, {"reason", std::strerror(error)}}));
        }
        return closed && !m_failed;
    }

private:
    bool Put(const std::string& text) {
        return std::fputs(text.c_str(), m_file.get()) >= 0 && std::fflush(m_file.get()) == 0;
    }

    std::string m_path;
    std::unique_ptr<FILE, FileCloser> m_file;
    bool m_failed = false;
};

}  // namespace

int RunApply(const std::vector<std::string>& argv, const Io& io) {
    Args args;
    std::string error;
    if (!ParseArgs(argv, CommandOptions("apply"), args, error))
        return UsageError(io, "apply", error);
    if (args.positional.size() != 1)
        return UsageError(
            io, "apply",
            args.positional.empty()
                ? Tr("which file? Give the file of units (- for standard input)")
                : Tr("one file only, not also '{text}'", {{"text", args.positional[1]}}));
    const std::string path = args.positional[0];
    LinkOptions link;
    if (const int s = ReadLinkOptions(io, "apply", args, link); s != status::OK) return s;

    std::string text;
    if (path == "-") {
        if (!ReadWhole(io.in, text))
            return UsageError(io, "apply", Tr("cannot read standard input (or it is over 16 MiB)"));
    } else {
        std::unique_ptr<FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
        if (!in) {
            const int error = errno;
            return UsageError(io, "apply",
                              Tr("cannot read {file}: {reason}",
                                 {{"file", path}, {"reason", std::strerror(error)}}));
        }
        if (!ReadWhole(in.get(), text))
            return UsageError(io, "apply",
                              Tr("cannot read {file} (or it is over 16 MiB)", {{"file", path}}));
    }
    const std::string name = path == "-" ? Tr("standard input") : path;
    std::vector<FileRow> rows;
    std::vector<std::string> errors;
    if (!ReadUnitFile(text, rows, errors)) {
        for (const std::string& e : errors) Say(io, name + ": " + e);
        Say(io, Tr("{file}: nothing was sent, since the file has a bad row", {{"file", name}}));
        return status::REFUSED;
    }
    // Opened, and its header written, before anything is sent, so a path
    // that cannot be written costs nothing.
    ResultsFile results;
    if (const auto r = args.Value("--results")) {
        std::string why;
        if (!results.Open(*r, why))
            return UsageError(io, "apply",
                              Tr("cannot write {file}: {reason}", {{"file", *r}, {"reason", why}}));
    }
    // From here a signal ends the run only once what is decided is kept.
    SignalCatcher signals;
    const int errHandle = fileno(io.err);
    std::fflush(io.err);

    ScanRequest request;
    request.seconds = link.scanSeconds;
    request.cards = link.cards;
    for (const FileRow& row : rows) request.wanted.push_back(row.mac);
    ScanReport report;
    // The scan cannot be woken: a signal ends it where it is.
    const std::string scanWords =
        "kvctl: " + Tr("apply: interrupted during the scan; nothing was sent") + "\n";
    signals.Arm({{errHandle, scanWords.data(), scanWords.size()}});
    const int scanned = Scan(request, report, error);
    signals.Disarm();
    if (scanned != status::OK) {
        Say(io, error);
        results.Close(io);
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
            Say(io, Tr("{file}: line {line}: {mac}: {why}", {{"file", name},
                                                             {"line", std::to_string(rows[i].line)},
                                                             {"mac", MacText(rows[i].mac)},
                                                             {"why", *why}}));
            refused = true;
        }
    }
    if (refused) {
        Say(io, Tr("{file}: nothing was sent, since a row breaks a port rule", {{"file", name}}));
        results.Close(io);
        return status::REFUSED;
    }
    if (report.units.size() < rows.size()) ReportScanTrouble(io, report);

    std::vector<Outcome> outcomes;
    size_t acknowledged = 0;
    for (size_t i = 0; i < rows.size() && !signals.Received(); ++i) {
        const FileRow& row = rows[i];
        Outcome o;
        if (!current.count(row.mac)) {
            auto why = [&](Language language) {
                return TrFor(language, "did not answer a scan of {seconds}",
                             {{"seconds", FormatSeconds(link.scanSeconds)}});
            };
            o = {"not-found", why(Language::ENGLISH), why(Language::USER)};
        } else {
            // The exchange cannot be woken either: a signal during it ends the
            // run from the handler, which records this row as interrupted.
            const std::string rowWords = ResultRow(row, "not-acknowledged", INTERRUPTED);
            const std::string errWords =
                "kvctl: " +
                Tr("apply: interrupted at line {line}, {mac}, which the command may have "
                   "reached; {done} of {all} acknowledged before; nothing was sent to the rows "
                   "after it",
                   {{"line", std::to_string(row.line)},
                    {"mac", MacText(row.mac)},
                    {"done", std::to_string(acknowledged)},
                    {"all", std::to_string(rows.size())}}) +
                "\n";
            signals.Arm(
                {{results.Handle(), rowWords.data(), results.Writing() ? rowWords.size() : 0},
                 {errHandle, errWords.data(), errWords.size()}});
            const kv::NetworkCommand command = kv::BuildNetworkCommand(settings[i]);
            const ExchangeReport r = ExchangeCommand(command.data(), int(command.size()), row.mac,
                                                     link.cards, link.timeout);
            signals.Disarm();
            if (r.outcome == ExchangeReport::ACKNOWLEDGED) {
                o = {"acknowledged", "", ""};
                ++acknowledged;
            } else {
                o = {r.outcome == ExchangeReport::NOT_SENT ? "not-sent" : "not-acknowledged",
                     FailureReason(r, link.timeout, Language::ENGLISH),
                     FailureReason(r, link.timeout)};
            }
        }
        results.Row(io, row, ResultRow(row, o.result, o.reason));
        if (io.errTerminal)
            std::fprintf(io.err, "[%zu/%zu] %s %s%s%s\n", i + 1, rows.size(),
                         MacText(row.mac).c_str(), ResultShown(o.result).c_str(),
                         o.shown.empty() ? "" : ": ", o.shown.c_str());
        outcomes.push_back(o);
    }

    const int sig = signals.Received();
    if (sig && outcomes.size() < rows.size())
        Say(io, Tr("apply: interrupted by {signal} before line {line}; nothing was sent to it or "
                   "the rows after it",
                   {{"signal", SignalName(sig)},
                    {"line", std::to_string(rows[outcomes.size()].line)}}));
    Say(io, TrN("apply: {done} of {n} unit acknowledged", "apply: {done} of {n} units acknowledged",
                rows.size(), {{"done", std::to_string(acknowledged)}}));
    for (size_t i = 0; i < outcomes.size(); ++i)
        if (std::strcmp(outcomes[i].result, "acknowledged") != 0)
            Say(io, Tr("failed: line {line}: {mac}: {result}: {reason}",
                       {{"line", std::to_string(rows[i].line)},
                        {"mac", MacText(rows[i].mac)},
                        {"result", ResultShown(outcomes[i].result)},
                        {"reason", outcomes[i].shown}}));
    const bool kept = results.Close(io);
    if (sig) EndBySignal(sig);
    if (!kept) return status::FAILED;
    return acknowledged == rows.size() ? status::OK : status::FAILED;
}

}  // namespace kvcli
