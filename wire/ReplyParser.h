#pragma once
// The search's parse step, kept pure so it can be tested and fuzzed alone.
#include <cstdint>

#include "wire/DeviceRecord.h"

namespace kv {

// Cuts buf[0..len) into consecutive 31-byte pieces. A piece that does not
// begin "KVC" discards everything buffered (the stream has lost its
// alignment, and the next tick starts afresh); a piece of a unit already in
// found is dropped (its first reply wins); any other piece becomes a new
// record at the tail of found. What is left (at most 30 bytes, the start of
// an incomplete reply) is moved to the front of buf.
// Returns the number of bytes left in buf.
int ParseReplies(uint8_t* buf, int len, DeviceRecordList& found);

}  // namespace kv
