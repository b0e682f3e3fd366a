#include <fcntl.h>
#include <poll.h>
#include <stdio_ext.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>

#include "cli/Commands.h"
#include "cli/Json.h"
#include "cli/ScanCache.h"
#include "cli/Signals.h"
#include "cli/Status.h"
#include "cli/Translate.h"
#include "cli/UnitTable.h"
#include "cli/UnitWatch.h"
#include "cli/Watch.h"

namespace kvcli {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Why a round did not run, as JSON lines name it: words that never change
// with the language, unlike the sentence a person reads.
enum class Skip { PORT_BUSY, CARD_DOWN, SEND_FAILED };

const char* SkipName(Skip s) {
    switch (s) {
        case Skip::PORT_BUSY:
            return "port-busy";
        case Skip::CARD_DOWN:
            return "card-down";
        case Skip::SEND_FAILED:
            return "send-failed";
    }
    return "";
}

// --- what a person reads -------------------------------------------------------

// "12:00:07", the local time.
std::string ClockText(const timespec& now) {
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// A value as a line shows it: quoted when it holds a blank or a comma (the
// equipment names), so that the list of changes reads unambiguously.
std::string Shown(const std::string& value) {
    if (value.find_first_of(" ,") == std::string::npos) return value;
    return "\"" + value + "\"";
}

// The words of the lines for people, and the column they fill: at least as
// wide as the English "appeared  ", and two blanks past the longest word.
struct EventWords {
    std::string appeared, changed, vanished, skipped;
    size_t width;
};

const EventWords& LineWords() {
    static const EventWords words = [] {
        EventWords w{TrC("watch event", "appeared"), TrC("watch event", "changed"),
                     TrC("watch event", "vanished"), TrC("watch event", "skipped"), 10};
        for (const std::string* s : {&w.appeared, &w.changed, &w.vanished, &w.skipped})
            w.width = std::max(w.width, TextWidth(*s) + 2);
        return w;
    }();
    return words;
}

// The word padded to the column.
std::string Column(const std::string& word) {
    return word + std::string(LineWords().width - TextWidth(word), ' ');
}

// Field names are the columns of the CSV and JSON in every language: a
// person compares them with a file.
std::string EventLine(const std::string& clock, const WatchEvent& e, int missing) {
    const auto f = UnitFields(e.unit);  // mac, firmware, ip, netmask, ..., card
    const EventWords& words = LineWords();
    const std::string& word = e.kind == WatchEvent::APPEARED  ? words.appeared
                              : e.kind == WatchEvent::CHANGED ? words.changed
                                                              : words.vanished;
    std::string line = clock + "  " + Column(word) + f[0] + "  ";
    switch (e.kind) {
        case WatchEvent::APPEARED:
            line += "firmware " + f[1] + ", ip " + f[2] + ", netmask " + f[3] + ", card " +
                    (f.back().empty() ? "?" : f.back());
            break;
        case WatchEvent::CHANGED:
            for (size_t i = 0; i < e.changes.size(); ++i) {
                const FieldChange& c = e.changes[i];
                line += (i ? ", " : "") + c.field + " " + Shown(c.before) + " -> " + Shown(c.after);
            }
            break;
        case WatchEvent::VANISHED:
            line += TrN("not heard for {n} round; it was at {ip}",
                        "not heard for {n} rounds; it was at {ip}", (unsigned long)missing,
                        {{"ip", f[2]}});
            break;
    }
    return line + "\n";
}

std::string SkipLine(const std::string& clock, Skip why, const std::string& detail) {
    const std::string reason =
        why == Skip::PORT_BUSY ? Tr("UDP port 3001 is busy (the wizard or another kvctl holds it)")
                               : detail;
    return clock + "  " + Column(LineWords().skipped) +
           Tr("{why}; no round this time", {{"why", reason}}) + "\n";
}

// --- what a script reads -------------------------------------------------------

// "2026-05-04T09:12:07.250Z"
std::string IsoTime(const timespec& now) {
    tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03ldZ", long(now.tv_nsec / 1000000));
    return text;
}

std::string JsonValue(const std::string& column, const std::string& value) {
    return IsNumberColumn(column) ? value : JsonString(value);
}

std::string EventJson(const std::string& ts, const WatchEvent& e) {
    const std::string head =
        "\"ts\": " + JsonString(ts) + ", \"event\": " + JsonString(EventName(e.kind)) + ", ";
    std::string tail;
    if (e.kind == WatchEvent::CHANGED) {
        tail = ", \"changes\": {";
        for (size_t i = 0; i < e.changes.size(); ++i) {
            const FieldChange& c = e.changes[i];
            tail += (i ? ", " : "") + JsonString(c.field) + ": [" + JsonValue(c.field, c.before) +
                    ", " + JsonValue(c.field, c.after) + "]";
        }
        tail += "}";
    }
    return UnitJson(e.unit, head, tail) + "\n";
}

std::string SkipJson(const std::string& ts, Skip why) {
    return "{\"ts\": " + JsonString(ts) +
           ", \"event\": \"skipped\", \"reason\": " + JsonString(SkipName(why)) + "}\n";
}

// --- the output and the waits ----------------------------------------------------

// Standard output, one line at a time, flushed as written.
class Output {
public:
    enum Result { WRITTEN, GONE, FAILED };

    Output(const Io& io) : m_io(io) {
        // Watched for an error or a hang-up only where it is a descriptor that
        // can report them: a pipe, a socket, a terminal.
        const int fd = fileno(io.out);
        m_fd = fd >= 0 && fcntl(fd, F_GETFD) != -1 ? fd : -1;
    }

    int Handle() const { return m_fd; }

    Result Write(const std::string& line) {
        errno = 0;
        if (std::fputs(line.c_str(), m_io.out) >= 0 && std::fflush(m_io.out) == 0) return WRITTEN;
        if (errno == EPIPE) return Gone();
        Say(m_io, std::string("cannot write standard output: ") + std::strerror(errno));
        // Told once: the caller's own check finds nothing more to say.
        Drop();
        return FAILED;
    }

    // The reader has gone (a closed pipe: `| head`): what is left in the
    // buffer can never reach it, and is no failure of the watch.
    Result Gone() {
        Drop();
        return GONE;
    }

private:
    void Drop() {
        __fpurge(m_io.out);
        clearerr(m_io.out);
    }

    const Io& m_io;
    int m_fd;
};

// SIGPIPE ignored while it lives, so that a closed pipe shows as EPIPE on the
// write instead of ending the process.
class PipeSignalIgnored {
public:
    PipeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_saved = sigaction(SIGPIPE, &ignore, &m_previous) == 0;
    }
    ~PipeSignalIgnored() {
        if (m_saved) sigaction(SIGPIPE, &m_previous, nullptr);
    }
    PipeSignalIgnored(const PipeSignalIgnored&) = delete;
    PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

private:
    struct sigaction m_previous {};
    bool m_saved = false;
};

enum class Woken { TIME, SIGNAL, GONE };

// Until at seconds after start, unless a signal comes first or the reader of
// the output goes away: noticed at once, as tail -f does, not at the next line.
Woken WaitUntil(Clock::time_point start, double at, const SignalCatcher& signals,
                const Output& out) {
    for (;;) {
        if (signals.Received()) return Woken::SIGNAL;
        const double left = at - Since(start);
        if (left <= 0) return Woken::TIME;
        pollfd p[2] = {{signals.WakeHandle(), POLLIN, 0}, {out.Handle(), 0, 0}};
        if (poll(p, 2, int(std::ceil(left * 1000.0))) <= 0) continue;
        if (p[0].revents) return Woken::SIGNAL;
        if (p[1].revents & (POLLERR | POLLHUP)) return Woken::GONE;
    }
}

}  // namespace

int RunWatch(const Io& io, const WatchOptions& o) {
    SignalCatcher signals;
    PipeSignalIgnored pipeSignal;
    Output out(io);
    UnitWatch watch(o.missing);
    long events = 0;
    bool toldDrops = false;
    if (io.errTerminal) {
        const int perRound = int(std::ceil(o.scanSeconds * 1000.0 / kv::SEARCH_TICK_MS - 1e-9));
        const long perMinute = std::lround(perRound * 60.0 / o.interval);
        Say(io,
            TrN("watching: a scan of {time} every {interval} ({n} request a minute through "
                "each card); Ctrl-C ends it",
                "watching: a scan of {time} every {interval} ({n} requests a minute through "
                "each card); Ctrl-C ends it",
                (unsigned long)perMinute,
                {{"time", FormatSeconds(o.scanSeconds)}, {"interval", FormatSeconds(o.interval)}}));
        std::fflush(io.err);
    }
    const auto start = Clock::now();
    // What ends the watch without a word, whatever it is.
    auto ended = [&](Woken w) {
        if (w == Woken::GONE) out.Gone();
        return status::OK;
    };
    for (long round = 0;; ++round) {
        double at = double(round) * o.interval;
        // A round that had to wait (a slow machine) gives up the slots it
        // missed rather than running rounds back to back.
        if (const double now = Since(start); now > at + o.interval) {
            round = long(std::ceil(now / o.interval));
            at = double(round) * o.interval;
        }
        // A round that cannot end before the deadline does not begin: it
        // would be cut short, and its silence would count against units.
        if (o.duration > 0 && at + o.scanSeconds > o.duration) {
            const Woken w = WaitUntil(start, o.duration, signals, out);
            return ended(w);
        }
        if (const Woken w = WaitUntil(start, at, signals, out); w != Woken::TIME) return ended(w);

        timespec now{};
        std::string error;
        auto skip = [&](Skip why, const std::string& detail) {
            clock_gettime(CLOCK_REALTIME, &now);
            return out.Write(o.jsonLines ? SkipJson(IsoTime(now), why)
                                         : SkipLine(ClockText(now), why, detail));
        };
        CardChoice cards;
        bool unknown = false;
        Output::Result written = Output::WRITTEN;
        if (!ChooseCards(o.cards, cards, error, unknown)) {
            written = skip(Skip::CARD_DOWN, error);
        } else {
            ScanRequest request;
            request.seconds = o.scanSeconds;
            request.cards = cards;
            request.portWait = 0;  // a busy port costs this round only
            // Reading each burst of answers without sleeping would cost most
            // of a watch's CPU time (about 3 % of a core for 1,000 units,
            // against 0.5 %) and find no more: a reply lost in one round is
            // heard in the next, and such a round blames no unit.
            request.readBurst = false;
            request.stopReadable = signals.WakeHandle();
            request.stopHangUp = out.Handle();
            ScanReport report;
            const int scanned = Scan(request, report, error);
            if (report.stopped) return ended(signals.Received() ? Woken::SIGNAL : Woken::GONE);
            if (scanned != status::OK) {
                if (report.openError == EADDRINUSE) {
                    written = skip(Skip::PORT_BUSY, "");
                } else if (report.openError != 0) {
                    Say(io, error);
                    return status::NETWORK;
                } else {
                    written = skip(Skip::SEND_FAILED, error);
                }
            } else {
                if (report.dropped > 0 && !toldDrops) {
                    ReportScanTrouble(io, report);
                    Say(io, Tr("a round in which the kernel drops answers takes no unit for "
                               "vanished"));
                    toldDrops = true;
                }
                const auto happened = watch.Round(report.units, report.dropped == 0);
                clock_gettime(CLOCK_REALTIME, &now);
                for (const WatchEvent& e : happened) {
                    written = out.Write(o.jsonLines ? EventJson(IsoTime(now), e)
                                                    : EventLine(ClockText(now), e, o.missing));
                    if (written != Output::WRITTEN) break;
                    if (o.count > 0 && ++events >= o.count) break;
                }
                if (!happened.empty() || round == 0) SaveScanCache(watch.Known());
                if (written == Output::WRITTEN && o.count > 0 && events >= o.count)
                    return status::OK;
            }
        }
        if (written == Output::GONE) return status::OK;
        if (written == Output::FAILED) return status::FAILED;
    }
}

}  // namespace kvcli
