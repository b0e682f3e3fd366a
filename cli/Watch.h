#pragma once
// kvctl scan --watch: a scan in rounds, one every interval, each holding UDP
// port 3001 only while it runs, so that a kvctl command (which waits for a
// busy port) or the wizard can use the port between rounds. Each round's
// units go through a UnitWatch, and its events are written as they come: one
// line each with the time for people, or one JSON object a line.
#include <string>
#include <vector>

#include "cli/Kvctl.h"

namespace kvcli {

struct WatchOptions {
    double interval = 5;  // --interval: from one round's start to the next
    // --time: each round's scan. Short, so that the port is free most of the
    // time for the wizard, which does not wait for it.
    double scanSeconds = 1;
    int missing = 2;                 // --missing
    long count = 0;                  // --count: events before the end; 0 for no end
    double duration = 0;             // --duration: seconds before the end; 0 for no end
    bool jsonLines = false;          // --format jsonl, else lines for people
    std::vector<std::string> cards;  // --interface, found again each round
};

// Ends with status::OK on --count, --duration, SIGINT, SIGTERM, SIGHUP or a
// reader of standard output that has gone, all without a word;
// status::NETWORK when the port cannot be bound for another reason than a
// holder; status::FAILED when standard output cannot be written.
int RunWatch(const Io& io, const WatchOptions& options);

}  // namespace kvcli
