/*
 * Follows units across scan rounds by MAC. m_known holds each unit's last reply with a count of
 * missed rounds, and m_index maps a MAC to its position there. Round compares one round's replies
 * with them and returns appeared, changed and vanished events, and Known lists the units still
 * held.
 */
#include "cli/UnitWatch.h"

#include <cstring>

#include "cli/UnitTable.h"

namespace kvcli {

namespace {

Mac MacOf(const FoundUnit& unit) {
    Mac mac;
    std::memcpy(mac.data(), unit.record.macAddress(), mac.size());
    return mac;
}

// The fields that differ, the MAC and the card left out.
std::vector<FieldChange> Changes(const FoundUnit& before, const FoundUnit& after) {
    const auto& columns = UnitColumns();
    const auto old = UnitFields(before), now = UnitFields(after);
    std::vector<FieldChange> changes;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == "mac" || columns[i] == "card" || old[i] == now[i]) continue;
        changes.push_back({columns[i], old[i], now[i]});
    }
    return changes;
}

}  // namespace

const char* EventName(WatchEvent::Kind kind) {
    switch (kind) {
        case WatchEvent::APPEARED:
            return "appeared";
        case WatchEvent::CHANGED:
            return "changed";
        case WatchEvent::VANISHED:
            return "vanished";
    }
    return "";
}

std::vector<WatchEvent> UnitWatch::Round(const std::vector<FoundUnit>& heard, bool complete) {
    std::vector<WatchEvent> events;
    std::vector<bool> answered(m_known.size(), false);
    for (const FoundUnit& unit : heard) {
        const Mac mac = MacOf(unit);
        const auto it = m_index.find(mac);
        if (it == m_index.end()) {
            // The new entry's position is the size before the push; answered grows alongside so it
            // keeps the length of m_known.
            m_index[mac] = m_known.size();
            m_known.push_back({unit, 0});
            answered.push_back(true);
            events.push_back({WatchEvent::APPEARED, unit, {}});
            continue;
        }
        const size_t k = it->second;
        if (answered[k]) continue;  // a scan names each unit once; be safe all the same
        answered[k] = true;
        Entry& known = m_known[k];
        // The reply's bytes first: most rounds change nothing.
        const bool same = known.unit.record.bytes == unit.record.bytes;
        auto changes = same ? std::vector<FieldChange>{} : Changes(known.unit, unit);
        // Stored even when unchanged, and an answer resets the missed count.
        known = {unit, 0};
        if (!changes.empty()) events.push_back({WatchEvent::CHANGED, unit, std::move(changes)});
    }
    bool gone = false;
    for (size_t k = 0; k < m_known.size(); ++k) {
        // missed grows only on complete rounds without an answer, since the || stops first; with
        // m_missing 3, the third such round since the unit's last answer reports it vanished.
        if (answered[k] || !complete || ++m_known[k].missed < m_missing) continue;
        events.push_back({WatchEvent::VANISHED, m_known[k].unit, {}});
        gone = true;
    }
    if (gone) {
        std::vector<Entry> kept;
        // Dropping entries shifts positions, so the index is rebuilt from the kept ones; the test
        // repeats the one above with missed already counted up.
        m_index.clear();
        for (size_t k = 0; k < m_known.size(); ++k) {
            if (!answered[k] && m_known[k].missed >= m_missing) continue;
            m_index[MacOf(m_known[k].unit)] = kept.size();
            kept.push_back(std::move(m_known[k]));
        }
        m_known = std::move(kept);
    }
    return events;
}

std::vector<FoundUnit> UnitWatch::Known() const {
    std::vector<FoundUnit> units;
    for (const Entry& e : m_known) units.push_back(e.unit);
    return units;
}

}  // namespace kvcli
