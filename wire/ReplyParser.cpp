/*
 * Splits buffered discovery bytes into records, keeping only the first reply for each MAC and
 * carrying an incomplete tail over to the next call.
 */
#include "wire/ReplyParser.h"

#include <algorithm>
#include <cstring>

namespace kv {

int ParseReplies(uint8_t* buf, int len, DeviceRecordList& found) {
    if (len <= 0) return 0;
    int i = 0;
    while (i + RECORD_LEN <= len) {
        const uint8_t* piece = buf + i;
        i += RECORD_LEN;
        // Records already appended before the bad piece stay in found.
        if (!IsReply(piece)) return 0;
        const DeviceRecord candidate = DeviceRecord::FromBytes(piece);
        const bool known = std::any_of(found.begin(), found.end(),
                                       [&](const auto& r) { return r->SameUnit(candidate); });
        if (!known) found.push_back(std::make_unique<DeviceRecord>(candidate));
    }
    // When the bytes are used up exactly, as with 62 bytes and i = 62, nothing is carried.
    if (i >= len) return 0;
    if (i > 0) std::memmove(buf, buf + i, size_t(len - i));
    return len - i;
}

}  // namespace kv
