// libFuzzer target for the search's parse step: any byte stream, cut into
// reads of any size, must leave at most 30 bytes buffered, never write past
// the buffer, and keep one record per unit, each a reply as received.
// Input: steps of one byte (this tick reads 1 + 4 x byte bytes) followed by
// the bytes read. `make fuzz` runs it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wire/ReplyParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The popup's buffer: 30 kept bytes plus one tick's read always fit.
    constexpr int kReadPerTick = 1024;
    uint8_t buffer[8192];
    int len = 0;
    kv::DeviceRecordList found;

    size_t at = 0;
    while (at < size) {
        // The first byte of each step chooses how much this tick reads.
        const size_t want = 1 + size_t(data[at]) * 4;
        ++at;
        const size_t chunk = std::min({want, size - at, size_t(kReadPerTick)});
        std::memcpy(buffer + len, data + at, chunk);
        len += int(chunk);
        at += chunk;
        len = kv::ParseReplies(buffer, len, found);
        if (len < 0 || len > kv::RECORD_LEN - 1) std::abort();
    }
    for (size_t i = 0; i < found.size(); ++i) {
        if (!kv::IsReply(found[i]->bytes.data())) std::abort();
        for (size_t j = i + 1; j < found.size(); ++j)
            if (found[i]->SameUnit(*found[j])) std::abort();
    }
    return 0;
}
