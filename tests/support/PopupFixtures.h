#pragma once
// What the search, form and command tests share: one QApplication, message
// boxes seen instead of shown, made-up replies, the clock, and a skip where
// no private network can be made.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/GuiApp.h"
#include "tests/support/Process.h"
#include "tests/support/Replies.h"
#include "tests/support/Segment.h"

namespace popuptest {

using kvtest::BoxRecorder;
using kvtest::MakeReply;
using kvtest::MonotonicNow;
using kvtest::Reply;

// Sockets are opened only inside the private network of scripts/netns-run.
#define SKIP_OUTSIDE_PRIVATE_NETWORK()                                     \
    do {                                                                   \
        if (kvtest::SegmentNamespace().empty())                            \
            GTEST_SKIP() << "needs scripts/netns-run (a private network)"; \
    } while (0)

inline std::vector<uint8_t> Bytes(const Reply& r) { return {r.begin(), r.end()}; }

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

}  // namespace popuptest
