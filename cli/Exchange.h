#pragma once
// One configuration command, by the wizard's rules: sent once from UDP port
// 3001 to 255.255.255.255:3000, then the first 31 bytes received decide. They
// acknowledge when they begin "KVC" and carry the command's MAC in bytes
// 13-18; anything else first (another unit's reply, a shorter datagram) means
// failure once the wait is over. There is no retransmission.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/Scanner.h"

namespace kvcli {

struct ExchangeReport {
    enum Outcome {
        ACKNOWLEDGED,
        NOT_ACKNOWLEDGED,  // sent; no acknowledgement within the wait
        NOT_SENT,          // port 3001 could not be opened, or the send failed
    };
    Outcome outcome = NOT_SENT;
    std::vector<uint8_t> first;  // the first bytes received, at most 31
    double seconds = 0;          // from the send to the verdict
    std::string error;           // NOT_SENT: why
    std::string englishError;    //   the same in English, for a file
};

ExchangeReport ExchangeCommand(const uint8_t* datagram, int len, const Mac& mac,
                               const CardChoice& cards, double timeoutSeconds);

// One line on why a command failed: "no acknowledgement within 2.5 s", or
// what came first instead.
std::string FailureReason(const ExchangeReport& r, double timeoutSeconds,
                          Language language = Language::USER);

}  // namespace kvcli
