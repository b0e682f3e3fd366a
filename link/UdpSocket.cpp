#include "link/UdpSocket.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#include "wire/Protocol.h"

CUDPSocket::CUDPSocket() : m_pRing(std::make_unique_for_overwrite<uint8_t[]>(RING_SIZE)) {}

CUDPSocket::~CUDPSocket() {
    ShutDownSend();
    Close();
    // m_csRing, then the ring, then the base go as members are destroyed.
}

void CUDPSocket::CreateBroadcast(unsigned port) {
    Create(static_cast<uint16_t>(port));
    const int on = 1;
    SetSockOpt(SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
}

int32_t CUDPSocket::UnreadLocked() const {
    const int32_t unread = m_nWritePos - m_nReadPos;
    return unread < 0 ? unread + RING_SIZE : unread;
}

void CUDPSocket::AppendToRing(const uint8_t* data, int32_t len) {
    // One slot always stays free, since equal positions mean empty. When a
    // datagram does not fit, it is the one dropped: overwriting unread bytes
    // would corrupt everything not yet read, and storing only its head would
    // shift every reply cut from the ring after it.
    platform::CriticalSectionLock lock(m_csRing);
    if (len <= 0 || len > RING_SIZE - 1 - UnreadLocked()) return;
    const int32_t first = std::min(len, RING_SIZE - m_nWritePos);
    std::memcpy(&m_pRing[m_nWritePos], data, size_t(first));
    std::memcpy(&m_pRing[0], data + first, size_t(len - first));
    m_nWritePos = (m_nWritePos + len) % RING_SIZE;
}

void CUDPSocket::OnReceive(int errorCode) {
    {
        platform::CriticalSectionLock lock(m_csRing);
        uint8_t buffer[kv::RECEIVE_BUFFER_LEN];
        for (int taken = 0; taken < MAX_DATAGRAMS_PER_DRAIN; ++taken) {
            const int len = ReceiveFromHelper(buffer, kv::RECEIVE_BUFFER_LEN);
            if (len > 0) {
                AppendToRing(buffer, len);
            } else if (len == RECEIVE_NONE) {
                break;
            }
            // An oversized datagram is lost either way; going on past it (and past
            // an empty one) keeps the replies queued behind it instead of leaving
            // them until the next notification, which a polling reader never gets.
        }
    }
    AsyncSocket::OnReceive(errorCode);
}

int32_t CUDPSocket::ReadData(uint8_t* d, int32_t n) {
    // Outside the lock, so OnReceive never takes it while it is held here.
    if (m_nReadPos == m_nWritePos) OnReceive(0);

    int32_t c = 0;
    {
        platform::CriticalSectionLock lock(m_csRing);
        if (n > 0) {
            c = std::min(n, UnreadLocked());
            const int32_t first = std::min(c, RING_SIZE - m_nReadPos);
            std::memcpy(d, &m_pRing[m_nReadPos], size_t(first));
            std::memcpy(d + first, &m_pRing[0], size_t(c - first));
            m_nReadPos = (m_nReadPos + c) % RING_SIZE;
        }
    }
    if (c < n) d[c] = 0;
    return c;
}

int32_t CUDPSocket::GetDataLength() {
    if (m_nReadPos == m_nWritePos) OnReceive(0);
    platform::CriticalSectionLock lock(m_csRing);
    return UnreadLocked();
}

void CUDPSocket::ClearData() {
    platform::CriticalSectionLock lock(m_csRing);
    m_nReadPos = 0;
    m_nWritePos = 0;
}
