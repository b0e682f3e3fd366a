// kvctl scan --watch --interval 2 against 1,000 units played by kvunit, for a
// minute: kvctl's own CPU time (user + system, from /proc) as a share of one
// core, and its resident memory sampled every 5 s, which should stay flat
// once the first round has found every unit. Exits 1 when the CPU share
// reaches 5 %, the memory grows after the first round, or a round reports
// anything but the first round's 1,000 appearances. kvctl runs as root in the
// private network, so its socket gets the 4 MiB it asks for and no answer is
// dropped.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Kvctl.h"
#include "tests/support/Kvunit.h"

namespace {

constexpr int UNITS = 1000;
constexpr int SECONDS = 60;
constexpr int SAMPLE_EVERY = 5;

// utime + stime of the process, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command's name in parentheses, which may hold blanks.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::vector<std::string> f;
    for (std::string w; rest >> w;) f.push_back(w);
    if (f.size() < 13) return -1;
    // Fields 14 and 15 of the whole line: the 12th and 13th after the name.
    return double(std::stoll(f[11]) + std::stoll(f[12])) / double(sysconf(_SC_CLK_TCK));
}

// VmRSS, in KiB.
long RssKib(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

int main() {
    kvtest::Kvunit unit({"--units", std::to_string(UNITS), "--quiet"});
    if (!unit.Start()) {
        std::fprintf(stderr, "kvctl_watch_bench: %s\n", unit.error().c_str());
        return 1;
    }
    kvtest::KvctlProcess watch({"scan", "--watch", "--interval", "2", "--format", "jsonl"});
    if (!watch.Started()) {
        std::fprintf(stderr, "kvctl_watch_bench: kvctl did not start\n");
        return 1;
    }
    const pid_t pid = watch.Pid();
    std::vector<long> rss;
    double cpuAtFirstSample = 0;
    // Reading its output as it comes, as a reader of the stream would.
    for (int t = SAMPLE_EVERY; t <= SECONDS; t += SAMPLE_EVERY) {
        watch.WaitForOut("\n(never)", SAMPLE_EVERY * 1000);
        rss.push_back(RssKib(pid));
        if (t == SAMPLE_EVERY) cpuAtFirstSample = CpuSeconds(pid);
    }
    const double cpu = CpuSeconds(pid);
    watch.Signal(SIGTERM);
    const auto r = watch.Finish((SECONDS + 20) * 1000);
    const size_t appeared = Count(r.out, "\"event\": \"appeared\"");
    const size_t lines = Count(r.out, "\n");
    const size_t requests = unit.Events("recv", "KVD").size();

    const double share = cpu / SECONDS;
    const double steady = (cpu - cpuAtFirstSample) / (SECONDS - SAMPLE_EVERY);
    long low = rss[1], high = rss[1];
    for (size_t i = 1; i < rss.size(); ++i) {
        low = std::min(low, rss[i]);
        high = std::max(high, rss[i]);
    }
    std::printf(
        "kvctl scan --watch --interval 2 with %d units (kvunit --units %d --quiet), %d s:\n"
        "  kvctl CPU time %.2f s: %.2f %% of one core over the minute (%.2f %% after the first "
        "%d s)\n"
        "  resident memory every %d s (KiB):",
        UNITS, UNITS, SECONDS, cpu, 100 * share, 100 * steady, SAMPLE_EVERY, SAMPLE_EVERY);
    for (const long k : rss) std::printf(" %ld", k);
    std::printf(
        "\n  from %d s on: %ld..%ld KiB (%+ld KiB)\n"
        "  events: %zu appeared, %zu lines in all; requests kvunit received: %zu; exit %d\n",
        2 * SAMPLE_EVERY, low, high, rss.back() - rss[1], appeared, lines, requests, r.exitCode);
    // The first sample may fall before the first round's output is read.
    const bool flat = high - low <= 256;
    const bool ok = share < 0.05 && flat && appeared == size_t(UNITS) && lines == size_t(UNITS) &&
                    r.exitCode == 0;
    if (!ok)
        std::printf(
            "  FAILED: want under 5 %% CPU, flat memory and only the first round's events\n");
    return ok ? 0 : 1;
}
