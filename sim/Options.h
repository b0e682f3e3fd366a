#pragma once
// kvunit's command line.
#include <string>
#include <vector>

namespace kvsim {

constexpr int MAX_UNITS = 10000;
constexpr int MAX_DELAY_MS = 60000;
// The largest UDP payload that fits one Ethernet frame.
constexpr int MAX_DATAGRAM_LEN = 1472;
constexpr int DEFAULT_WRONG_LENGTH = 30;

struct Options {
    int units = 1;
    std::string unitFile;  // when set, the units come from here instead
    bool unicast = false;
    int replyDelayMs = 0;
    int ackDelayMs = 0;
    bool noAck = false;
    bool junkFirst = false;
    bool foreignAck = false;
    int replyLength = 31;  // anything else is the wrong-length fault
    int strayLength = 0;   // the stray fault's datagram length; 0 for none
    std::string logJson;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// args excludes the program name. False with a one-line reason on a bad
// argument; nothing beyond the syntax is checked (files are opened later).
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

const char* UsageText();

}  // namespace kvsim
