#pragma once
// The wait for a command's acknowledgement, without the socket: the bytes
// that arrive after the command are fed in as they come, and the first 31
// of them decide. Whoever reads the socket (the wizard through its ring,
// kvctl datagram by datagram) keeps its own pace and clock.
#include <array>
#include <cstddef>
#include <cstdint>

#include "wire/Protocol.h"

namespace kv {

class AckCollector {
public:
    enum Verdict {
        PENDING,       // fewer than 31 bytes so far
        ACKNOWLEDGED,  // they begin "KVC" and carry the command's MAC in bytes 13-18
        REFUSED,       // they are anything else; nothing later can change that
    };

    // mac: the six bytes the command carried, copied.
    explicit AckCollector(const uint8_t* mac);

    // Takes len more bytes in arrival order and returns the verdict. Bytes
    // past the first 31 are not kept: they cannot change it.
    Verdict Feed(const uint8_t* data, size_t len);

    Verdict verdict() const { return m_verdict; }
    bool Pending() const { return m_verdict == PENDING; }
    // The bytes gathered so far, at most 31, for saying what came instead.
    const uint8_t* first() const { return m_first.data(); }
    size_t size() const { return m_size; }

private:
    std::array<uint8_t, MAC_LEN> m_mac{};
    std::array<uint8_t, RECORD_LEN> m_first{};
    size_t m_size = 0;
    Verdict m_verdict = PENDING;
};

}  // namespace kv
