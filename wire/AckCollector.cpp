/*
 * Buffers the reply bytes until RECORD_LEN of them are held. The verdict is then fixed once, by
 * IsAcknowledgement against the MAC copied at construction.
 */
#include "wire/AckCollector.h"

#include <algorithm>
#include <cstring>

#include "wire/Commands.h"

namespace kv {

AckCollector::AckCollector(const uint8_t* mac) { std::memcpy(m_mac.data(), mac, MAC_LEN); }

AckCollector::Verdict AckCollector::Feed(const uint8_t* data, size_t len) {
    if (m_verdict != PENDING || len == 0) return m_verdict;
    // With 25 bytes held and a 40-byte chunk arriving, take is min(40, 6) = 6, and the remaining
    // bytes are dropped.
    const size_t take = std::min(len, m_first.size() - m_size);
    std::memcpy(m_first.data() + m_size, data, take);
    m_size += take;
    if (m_size == m_first.size())
        m_verdict = IsAcknowledgement(m_first.data(), m_mac.data()) ? ACKNOWLEDGED : REFUSED;
    return m_verdict;
}

}  // namespace kv
