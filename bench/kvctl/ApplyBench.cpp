// kvctl apply of a file of 100 units against kvunit: the wall time of the
// whole program, scan and 100 acknowledged commands, one at a time, each
// outcome written to --results and flushed as soon as it is known.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/Kvctl.h"
#include "tests/support/Kvunit.h"
#include "tests/support/Stats.h"
#include "tests/support/TempFile.h"

int main() {
    constexpr int UNITS = 100, ROUNDS = 7;
    kvtest::Kvunit unit({"--units", std::to_string(UNITS), "--quiet"});
    if (!unit.Start()) {
        std::fprintf(stderr, "kvctl_apply_bench: %s\n", unit.error().c_str());
        return 1;
    }
    // The scan's CSV output becomes the file that every apply round reads, so each round commands
    // the units this scan found.
    const auto scan = kvtest::RunKvctl({"scan", "--format", "csv", "--time", "1"});
    if (scan.exitCode != 0) {
        std::fprintf(stderr, "kvctl_apply_bench: scan: %s\n", scan.err.c_str());
        return 1;
    }
    kvtest::TempFile file(scan.out);
    kvtest::TempFile results("");
    std::vector<double> seconds;
    bool ok = true;
    for (int round = 0; round < ROUNDS; ++round) {
        const auto r = kvtest::RunKvctl({"apply", file.path(), "--results", results.path()});
        if (r.exitCode != 0) {
            std::fprintf(stderr, "kvctl_apply_bench: apply: %s\n", r.err.c_str());
            ok = false;
        }
        const std::string rows = results.Read();
        // A round with all 100 outcomes written leaves 101 newlines in the results file (one line
        // per unit plus one more); any fewer means an outcome never reached the file.
        if (std::count(rows.begin(), rows.end(), '\n') != UNITS + 1) {
            std::fprintf(stderr, "kvctl_apply_bench: the results lack rows:\n%s", rows.c_str());
            ok = false;
        }
        // A round's time is kept even when apply failed, so the figures still cover all seven
        // rounds.
        seconds.push_back(r.seconds);
    }
    // kvunit logs each command it receives as a "recv" event of "KVS"; seven rounds of 100 units
    // should come to exactly 700.
    const size_t commands = unit.Events("recv", "KVS").size();
    using kvtest::Percentile;
    std::printf(
        "kvctl apply of %d units with --results (kvunit --units %d --quiet), %d rounds:\n"
        "  wall time %.3f s median (min %.3f, max %.3f); commands received %zu of %d\n",
        UNITS, UNITS, ROUNDS, Percentile(seconds, 0.5), Percentile(seconds, 0),
        Percentile(seconds, 1), commands, UNITS * ROUNDS);
    // Passing needs every round to succeed and every command to have reached kvunit.
    return ok && commands == size_t(UNITS * ROUNDS) ? 0 : 1;
}
