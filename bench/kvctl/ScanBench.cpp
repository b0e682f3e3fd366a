// kvctl's scan of 1,000 units played by kvunit: how many are found, how soon
// the last one is, and whether the kernel dropped replies for want of buffer
// room; with the buffer kvctl gets as root here, and with the buffer a user
// gets on a stock Debian system (net.core.rmem_max 212992). Prints figures;
// exits 1 when a default-length scan with kvctl's own buffer did not find all
// 1,000. With a user's capped buffer the kernel drops part of each burst, and
// how many units ten requests still find depends on how soon the reader runs:
// that is why the README asks for a higher cap on large segments, and why the
// bench reports it without judging it.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Scanner.h"
#include "tests/support/Kvunit.h"
#include "tests/support/Stats.h"

namespace {

constexpr size_t UNITS = 1000;
constexpr int ROUNDS = 5;
// Debian's default net.core.rmem_max. The cap is the host's and cannot be
// set from inside a network namespace, so a user's socket is had by asking
// for no more than the cap, without forcing: the kernel then grants what it
// grants a user who asks for more (twice the cap).
constexpr int DEBIAN_RMEM_MAX = 212992;

// The computer's UDP counters (this network namespace only).
long long UdpCounter(const std::string& name) {
    std::ifstream in("/proc/net/snmp");
    std::string header, values;
    while (std::getline(in, header) && std::getline(in, values)) {
        if (header.rfind("Udp:", 0) != 0) continue;
        std::istringstream h(header), v(values);
        for (std::string key, value; h >> key && v >> value;)
            if (key == name) return std::stoll(value);
    }
    return -1;
}

long long ReadNumber(const char* path) {
    std::ifstream in(path);
    long long v = -1;
    in >> v;
    return v;
}

struct Condition {
    const char* label;
    int buffer;
    bool force;
    bool mustFindAll;
};

// Returns false when a default-length scan missed a unit.
bool Measure(const Condition& c, double seconds) {
    std::vector<double> lastFound, found, dropped, rcvbufErrors;
    int buffer = 0, requests = 0;
    bool complete = true;
    for (int round = 0; round < ROUNDS; ++round) {
        kvcli::ScanRequest request;
        request.seconds = seconds;
        request.receiveBuffer = c.buffer;
        request.forceBuffer = c.force;
        std::string error;
        bool unknown;
        kvcli::ChooseCards({}, request.cards, error, unknown);
        kvcli::ScanReport report;
        const long long before = UdpCounter("RcvbufErrors");
        if (kvcli::Scan(request, report, error) != 0) {
            std::fprintf(stderr, "kvctl_scan_bench: %s\n", error.c_str());
            return false;
        }
        // Replies still in flight at the end are counted before the next round.
        usleep(300000);
        rcvbufErrors.push_back(double(UdpCounter("RcvbufErrors") - before));
        found.push_back(double(report.units.size()));
        lastFound.push_back(report.lastNewUnit);
        dropped.push_back(double(report.dropped));
        buffer = report.receiveBuffer;
        requests = report.requests;
        if (report.units.size() != UNITS) complete = false;
    }
    using kvtest::Percentile;
    std::printf(
        "  %-44s %4.1f s scan (%d requests), buffer %d bytes:\n"
        "    units found %.0f..%.0f of %zu; last unit found after %.1f ms median (min %.1f, max "
        "%.1f)\n"
        "    replies the kernel dropped for this socket: %.0f median (max %.0f); "
        "Udp RcvbufErrors +%.0f median (max %.0f)\n",
        c.label, seconds, requests, buffer, Percentile(found, 0), Percentile(found, 1), UNITS,
        1e3 * Percentile(lastFound, 0.5), 1e3 * Percentile(lastFound, 0),
        1e3 * Percentile(lastFound, 1), Percentile(dropped, 0.5), Percentile(dropped, 1),
        Percentile(rcvbufErrors, 0.5), Percentile(rcvbufErrors, 1));
    return complete;
}

}  // namespace

int main() {
    kvtest::Kvunit unit({"--units", std::to_string(UNITS), "--quiet"});
    if (!unit.Start()) {
        std::fprintf(stderr, "kvctl_scan_bench: %s\n", unit.error().c_str());
        return 1;
    }
    std::printf(
        "kvctl scan of %zu units (kvunit --units %zu --quiet), %d rounds each; "
        "net.core.rmem_max here %lld, running as %s\n",
        UNITS, UNITS, ROUNDS, ReadNumber("/proc/sys/net/core/rmem_max"),
        geteuid() == 0 ? "root" : "a user");
    const Condition conditions[] = {
        {"as kvctl asks (4 MiB, forced as root)", kvcli::RECEIVE_BUFFER_BYTES, true, true},
        {"as a user with rmem_max at Debian's 212992", DEBIAN_RMEM_MAX, false, false},
    };
    bool ok = true;
    for (const Condition& c : conditions) {
        Measure(c, 0.1);  // one request: does the whole burst fit?
        const bool complete = Measure(c, 2.0);
        if (c.mustFindAll) ok = complete && ok;
    }
    const size_t errors = unit.Events("error").size();
    std::printf(
        "kvunit send errors: %zu; every default-length scan with kvctl's buffer found all %zu: "
        "%s\n",
        errors, UNITS, ok ? "yes" : "NO");
    return ok ? 0 : 1;
}
