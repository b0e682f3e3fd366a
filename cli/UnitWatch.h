#pragma once
// What a watch makes of its rounds: the units it knows, and the events each
// round's scan gives. No sockets and no clock, so every rule can be tried
// with made-up rounds.
//
//   appeared  a MAC heard that is not known (the first round's units too, and
//             a unit heard again after it vanished)
//   changed   a known unit answered with other values than its last answer:
//             firmware, ip, netmask, a port or a type. The card it answered on
//             is not the unit's, so a new card is no change.
//   vanished  a known unit missed `missing` rounds in a row
//
// A round that did not run (the port was busy, nothing could be sent) is
// never given here: it tells nothing about the units.
#include <map>
#include <string>
#include <vector>

#include "cli/Scanner.h"

namespace kvcli {

struct FieldChange {
    std::string field;  // a column of UnitColumns(): "ip", "port2", ...
    std::string before;
    std::string after;
};

struct WatchEvent {
    enum Kind { APPEARED, CHANGED, VANISHED };
    Kind kind;
    FoundUnit unit;                    // as last heard
    std::vector<FieldChange> changes;  // CHANGED: in column order
};

// "appeared", "changed", "vanished"
const char* EventName(WatchEvent::Kind kind);

class UnitWatch {
public:
    explicit UnitWatch(int missing) : m_missing(missing) {}

    // The events of a round whose scan heard these units: appeared and
    // changed in answer order, then vanished in the order the units were
    // first heard. A round that may have lost answers (the kernel dropped
    // datagrams) is not complete: its silence counts against no unit.
    std::vector<WatchEvent> Round(const std::vector<FoundUnit>& heard, bool complete = true);

    // The units known now, in the order they were first heard.
    std::vector<FoundUnit> Known() const;

private:
    struct Entry {
        FoundUnit unit;
        int missed = 0;  // rounds in a row without an answer
    };
    int m_missing;
    std::vector<Entry> m_known;     // in the order first heard
    std::map<Mac, size_t> m_index;  // where each MAC stands in m_known
};

}  // namespace kvcli
