// How long kvunit playing 1,000 units takes to answer one request, measured
// at the computer's side from the send to the last reply's arrival, and
// whether all 1,000 arrive, both for single requests and for a search's 25
// requests 200 ms apart. Prints its figures; exits 1 when a reply was lost.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Kvunit.h"
#include "tests/support/Stats.h"
#include "wire/DeviceRecord.h"

using kvtest::Percentile;

namespace {

using kvtest::ComputerSocket;
using kvtest::Kvunit;

constexpr size_t UNITS = 1000;
constexpr int ROUNDS = 20;
// The request the computer broadcasts; every simulated unit answers it with one reply.
const std::vector<uint8_t> KVD = {'K', 'V', 'D'};

// The computer's UDP counters (this network namespace only).
long long UdpCounter(const std::string& name) {
    // The file comes in pairs of lines, a header of names and a line of values; within the "Udp:"
    // pair a name and its value share a column, so both are read in step. It returns -1 when the
    // name is never found.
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

// Returns false when a reply went missing.
bool Measure(const char* label, const std::vector<std::string>& args, ComputerSocket& computer) {
    Kvunit unit(args);
    if (!unit.Start()) {
        std::fprintf(stderr, "kvunit_bench: %s\n", unit.error().c_str());
        return false;
    }
    // Taken once, before both the single requests and the search, so the difference at the end
    // counts drops from both.
    const long long dropsBefore = UdpCounter("RcvbufErrors");
    bool complete = true;
    std::vector<double> last, first;
    for (int round = 0; round < ROUNDS; ++round) {
        const double sent = ComputerSocket::Now();
        computer.Broadcast(KVD);
        const auto got = computer.ReceiveMany(UNITS, 3000);
        std::set<std::string> macs;
        for (const auto& a : got)
            if (a.bytes.size() == 31) macs.insert(kv::FormatMac(&a.bytes[13]));
        if (got.size() != UNITS || macs.size() != UNITS) {
            std::printf("  %s round %d: %zu datagrams, %zu units of %zu\n", label, round,
                        got.size(), macs.size(), UNITS);
            complete = false;
        }
        if (!got.empty()) {
            // Both times are measured from the broadcast, taken from the first and last entries of
            // what arrived.
            first.push_back(got.front().at - sent);
            last.push_back(got.back().at - sent);
        }
    }

    // A whole search: 25 requests 200 ms apart, replies read as they come.
    size_t searchReplies = 0;
    std::set<std::string> searchUnits;
    const double start = ComputerSocket::Now();
    for (int tick = 0; tick < 25; ++tick) {
        computer.Broadcast(KVD);
        // Each tick's end is fixed to the start, so time spent reading never pushes later ticks
        // back: tick 0 ends at 0.2 s and tick 24 at 5.0 s.
        const double next = start + 0.2 * (tick + 1);
        while (ComputerSocket::Now() < next) {
            const auto a =
                computer.Receive(std::max(1, int((next - ComputerSocket::Now()) * 1000)));
            if (!a) continue;
            ++searchReplies;
            searchUnits.insert(kv::FormatMac(&a->bytes[13]));
        }
    }
    while (auto a = computer.Receive(1000)) ++searchReplies;
    const long long drops = UdpCounter("RcvbufErrors") - dropsBefore;
    const size_t sendErrors = unit.Events("error").size();
    unit.Stop();
    // 25 requests answered by 1,000 units each should give 25,000 replies.
    if (searchReplies != 25 * UNITS) complete = false;

    std::printf("%s\n", label);
    if (!last.empty()) {
        std::printf(
            "  one request, %zu units, %d rounds: last reply after %.1f ms median "
            "(min %.1f, p90 %.1f, max %.1f); first after %.2f ms median\n",
            UNITS, ROUNDS, 1e3 * Percentile(last, 0.5), 1e3 * Percentile(last, 0),
            1e3 * Percentile(last, 0.9), 1e3 * Percentile(last, 1), 1e3 * Percentile(first, 0.5));
    }
    std::printf("  a search (25 requests, 200 ms apart): %zu of %zu replies, %zu units\n",
                searchReplies, 25 * UNITS, searchUnits.size());
    std::printf(
        "  computer's receive-buffer drops: %lld; kvunit send errors: %zu; all arrived: %s\n",
        drops, sendErrors, complete ? "yes" : "NO");
    return complete && sendErrors == 0;
}

}  // namespace

int main() {
    ComputerSocket computer;
    if (!computer.ok()) {
        std::fprintf(stderr, "kvunit_bench: %s\n", computer.error().c_str());
        return 1;
    }
    bool ok = Measure("kvunit --units 1000 --quiet (JSON log only)", {"--units", "1000", "--quiet"},
                      computer);
    // Measure comes before "&& ok", so the second run still happens when the first failed.
    ok = Measure("kvunit --units 1000 (a text line and a JSON line per datagram)",
                 {"--units", "1000"}, computer) &&
         ok;
    return ok ? 0 : 1;
}
