/*
 * Tests kv::CheckTcpPorts, which takes four TCP port numbers and returns either nothing or a
 * verdict carrying a message text, a caption and portIndex, the zero-based field to focus. The
 * first test moves each probe value through all four fields. The second shows the order of the
 * checks: every reserved-port check runs before any uniqueness check, and the lowest-index
 * offender is the one reported. The last shows that distinct ports just outside the reserved
 * numbers, and the extremes 1 and 65535, pass.
 */
#include <gtest/gtest.h>

#include "wire/PortRules.h"

namespace {

// Compared with EXPECT_STREQ, so the message must match this wording exactly, full stop included.
constexpr const char* kReserved = "Tcp port number cannot be 3000 or 5000-5010.";

TEST(PortRules, ReservedPortsAreThe3000AndThe5000To5010Range) {
    struct Case {
        unsigned port;
        bool reserved;
    };
    // Each reserved bound sits between its neighbours: 2999 and 3001 around 3000, and 4999 and
    // 5011 just outside 5000–5010.
    const Case cases[] = {{2999, false}, {3000, true},  {3001, false}, {4999, false},
                          {5000, true},  {5005, true},  {5010, true},  {5011, false},
                          {1, false},    {65535, false}};
    for (const Case& c : cases) {
        // The port under test sits in each of the four fields in turn.
        for (int k = 0; k < 4; ++k) {
            // The fillers 101–104 are distinct, unreserved and equal to no probe value, so only
            // the probe itself can make the check fail.
            unsigned ports[4] = {101, 102, 103, 104};
            ports[k] = c.port;
            const auto verdict = kv::CheckTcpPorts(ports);
            if (c.reserved) {
                ASSERT_TRUE(verdict) << c.port << " in field " << k;
                EXPECT_STREQ(verdict->text, kReserved);
                EXPECT_STREQ(verdict->caption, "Error");
                // portIndex is zero-based, so it equals the field k the probe was placed in.
                EXPECT_EQ(verdict->portIndex, k);
            } else {
                EXPECT_FALSE(verdict) << c.port << " in field " << k;
            }
        }
    }
}

TEST(PortRules, FirstFailingCheckWinsInItsOrder) {
    struct Case {
        unsigned ports[4];
        const char* text;
        const char* caption;
        int focus;
    };
    // The duplicate messages number ports from 1, so portIndex 0 goes with "port# 1". Only a clash
    // between ports 3 and 4 alone names the partner port.
    const char* unique = "All port numbers must be unique.";
    const Case cases[] = {
        // A reserved port is reported before a duplicate elsewhere.
        {{4001, 5005, 4001, 4004}, kReserved, "Error", 1},
        // Two reserved ports: only the first is reported.
        {{3000, 3000, 4003, 4004}, kReserved, "Error", 0},
        // Each reserved check runs before any uniqueness check.
        {{4001, 4001, 4003, 5010}, kReserved, "Error", 3},
        {{4001, 4002, 4003, 4001}, "Tcp port# 1 duplicates with others.", unique, 0},
        {{4001, 4001, 4003, 4004}, "Tcp port# 1 duplicates with others.", unique, 0},
        {{4001, 4002, 4001, 4004}, "Tcp port# 1 duplicates with others.", unique, 0},
        {{4001, 4002, 4003, 4002}, "Tcp port# 2 duplicates with others.", unique, 1},
        {{4001, 4002, 4002, 4004}, "Tcp port# 2 duplicates with others.", unique, 1},
        {{4001, 4002, 4002, 4002}, "Tcp port# 2 duplicates with others.", unique, 1},
        {{4001, 4002, 4003, 4003}, "Tcp port# 3 duplicates with port# 4.", unique, 2},
        // All four equal: port 1 is named.
        {{4000, 4000, 4000, 4000}, "Tcp port# 1 duplicates with others.", unique, 0},
    };
    for (const Case& c : cases) {
        const auto verdict = kv::CheckTcpPorts(c.ports);
        ASSERT_TRUE(verdict) << c.text;
        EXPECT_STREQ(verdict->text, c.text);
        EXPECT_STREQ(verdict->caption, c.caption);
        EXPECT_EQ(verdict->portIndex, c.focus) << c.text;
    }
}

TEST(PortRules, DistinctUnreservedPortsPass) {
    // The neighbours of the reserved numbers, in either order, and the ends.
    const unsigned cases[][4] = {
        {2999, 3001, 4999, 5011}, {3001, 2999, 5011, 4999}, {1, 2999, 5011, 65535}};
    // Each of the four values is printed on failure, so the failing combination can be read from
    // the log.
    for (const auto& ports : cases)
        EXPECT_FALSE(kv::CheckTcpPorts(ports))
            << ports[0] << "," << ports[1] << "," << ports[2] << "," << ports[3];
}

}  // namespace
