// What a watch makes of its rounds, without a network: rounds of made-up
// answers in, events out, in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/UnitTable.h"
#include "cli/UnitWatch.h"

namespace {

using kvcli::FoundUnit;
using kvcli::UnitWatch;
using kvcli::WatchEvent;

// A unit as it answers: its MAC's last byte, its address, its four type
// codes, its first TCP port and the card it answered on.
FoundUnit Unit(uint8_t n, const char* ip = "192.168.1.10", const char* types = "1234",
               uint16_t port1 = 4001, const char* card = "kv0") {
    uint8_t b[kv::RECORD_LEN] = {'K', 'V', 'C', 4, 12};
    int q[4] = {};
    std::sscanf(ip, "%d.%d.%d.%d", &q[0], &q[1], &q[2], &q[3]);
    for (int i = 0; i < 4; ++i) b[5 + i] = uint8_t(q[i]);
    b[9] = b[10] = b[11] = 255;
    const uint8_t mac[6] = {0x00, 0x0A, 0x3B, 0x00, 0x00, n};
    std::copy(mac, mac + 6, b + 13);
    for (int k = 0; k < 4; ++k) b[19 + k] = uint8_t(types[k]);
    const uint16_t ports[4] = {port1, 4002, 4003, 4004};
    for (int k = 0; k < 4; ++k) {
        b[23 + 2 * k] = uint8_t(ports[k] >> 8);
        b[24 + 2 * k] = uint8_t(ports[k]);
    }
    return {kv::DeviceRecord::FromBytes(b), card};
}

// "appeared 01", "changed 01 ip 192.168.1.10>10.0.0.7", "vanished 02"
std::string Text(const WatchEvent& e) {
    std::string t = std::string(kvcli::EventName(e.kind)) + " " +
                    kv::FormatMac(e.unit.record.macAddress()).substr(15);
    for (const auto& c : e.changes) t += " " + c.field + " " + c.before + ">" + c.after;
    return t;
}

struct Round {
    std::vector<FoundUnit> heard;
    std::vector<std::string> events;
    bool complete = true;
};

void Play(int missing, const std::vector<Round>& rounds) {
    UnitWatch watch(missing);
    for (size_t i = 0; i < rounds.size(); ++i) {
        SCOPED_TRACE("round " + std::to_string(i + 1));
        std::vector<std::string> got;
        for (const WatchEvent& e : watch.Round(rounds[i].heard, rounds[i].complete))
            got.push_back(Text(e));
        EXPECT_EQ(got, rounds[i].events);
    }
}

TEST(UnitWatch, AppearedChangedVanishedInTheirOrder) {
    Play(2, {
                // The first round reports every unit, in answer order.
                {{Unit(2), Unit(1)}, {"appeared 02", "appeared 01"}},
                // The same answers, in another order and on another card: nothing.
                {{Unit(1, "192.168.1.10", "1234", 4001, "kv1"), Unit(2)}, {}},
                // A new unit and a change come in answer order; the change
                // names each field in column order, old and new, the
                // equipment by its name.
                {{Unit(3), Unit(1, "10.0.0.7", "1634", 4010), Unit(2)},
                 {"appeared 03",
                  "changed 01 ip 192.168.1.10>10.0.0.7 port1 4001>4010 "
                  "type2 Thermo Revco ULT freezer>Power control"}},
                // 02 misses one round: not yet gone.
                {{Unit(1, "10.0.0.7", "1634", 4010), Unit(3)}, {}},
                // Its second miss in a row: gone, after what was heard.
                {{Unit(4), Unit(1, "10.0.0.7", "1634", 4010), Unit(3)},
                 {"appeared 04", "vanished 02"}},
                // Gone is gone: no second report.
                {{Unit(1, "10.0.0.7", "1634", 4010), Unit(3), Unit(4)}, {}},
                // Heard again, it appears again.
                {{Unit(2), Unit(1, "10.0.0.7", "1634", 4010), Unit(3), Unit(4)}, {"appeared 02"}},
            });
}

TEST(UnitWatch, OnlyMissesInARowCount) {
    Play(3, {
                {{Unit(1), Unit(2)}, {"appeared 01", "appeared 02"}},
                {{Unit(2)}, {}},
                {{Unit(2)}, {}},
                // An answer between the misses starts the count again.
                {{Unit(1), Unit(2)}, {}},
                {{Unit(2)}, {}},
                {{Unit(2)}, {}},
                {{Unit(2)}, {"vanished 01"}},
            });
    // One miss is enough with --missing 1, and every silent unit goes,
    // in the order they were first heard.
    Play(1, {
                {{Unit(5), Unit(1), Unit(3)}, {"appeared 05", "appeared 01", "appeared 03"}},
                {{Unit(1)}, {"vanished 05", "vanished 03"}},
            });
}

// A round that may have lost answers (the kernel dropped datagrams) counts
// against no unit; what it heard still counts.
TEST(UnitWatch, AnIncompleteRoundBlamesNoUnit) {
    Play(1, {
                {{Unit(1), Unit(2)}, {"appeared 01", "appeared 02"}},
                {{Unit(2, "10.0.0.2"), Unit(3)},
                 {"changed 02 ip 192.168.1.10>10.0.0.2", "appeared 03"},
                 false},
                {{Unit(2, "10.0.0.2"), Unit(3)}, {"vanished 01"}},
            });
}

TEST(UnitWatch, KnowsTheUnitsAsLastHeard) {
    UnitWatch watch(1);
    watch.Round({Unit(1), Unit(2), Unit(3)});
    watch.Round({Unit(3, "10.0.0.3"), Unit(1)});
    const auto known = watch.Known();
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(kvcli::UnitFields(known[0])[0], "00:0A:3B:00:00:01");
    EXPECT_EQ(kvcli::UnitFields(known[1])[2], "10.0.0.3");
}

}  // namespace
