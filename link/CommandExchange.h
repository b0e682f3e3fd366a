#pragma once
// One configuration command on the wire: send once, then poll for the
// unit's acknowledgement for about 2.5 s. There is no retransmission.

#include <cstdint>

#include "wire/Protocol.h"

namespace platform {
class Dialog;
}

namespace kv {

constexpr int ACK_COLLECT_SIZE = 100;

// Sends datagram from a socket of its own on the local port and waits for a
// 31-byte "KVC" reply carrying mac. The first 31 bytes that arrive decide.
// Returns 1 on acknowledgement (no message); 0 after telling the user
// "Cannot configure device!" in a box owned by owner.
int ExchangeCommand(platform::Dialog& owner, const uint8_t* datagram, int len, const uint8_t* mac);

}  // namespace kv
