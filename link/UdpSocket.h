#pragma once
// The tool's only network endpoint: a UDP socket allowed to broadcast that
// collects every datagram it receives into a ring of bytes, which its owner
// reads at its own pace.
#include <cstdint>
#include <memory>

#include "platform/AsyncSocket.h"
#include "platform/Sync.h"

class CUDPSocket : public platform::AsyncSocket {
public:
    static constexpr int32_t RING_SIZE = 1000000;
    // One drain takes at most this many datagrams, so a flood to our port
    // cannot hold the user-interface thread: the event loop announces the
    // rest again, with timers and input served in between. A search's burst
    // of replies from a thousand units still fits in one drain.
    static constexpr int MAX_DATAGRAMS_PER_DRAIN = 1000;

    CUDPSocket();
    ~CUDPSocket() override;

    // Binds port on every local address and allows broadcasts. Failures are
    // not reported: such a socket sends and receives nothing.
    void CreateBroadcast(unsigned port);

    // Copies up to n unread bytes to d and returns how many. When fewer than
    // n were copied, d[count] is set to 0, so d must have room for n bytes.
    int32_t ReadData(uint8_t* d, int32_t n);
    int32_t GetDataLength();
    void ClearData();

protected:
    // Moves every datagram waiting on the socket into the ring.
    void OnReceive(int errorCode) override;

    // Stores one datagram's bytes in the ring, or none of them when they do
    // not all fit.
    void AppendToRing(const uint8_t* data, int32_t len);

    // Allocated once, never zero-filled; freed after m_csRing is gone.
    std::unique_ptr<uint8_t[]> m_pRing;
    int32_t m_nReadPos = 0;              // next index to read
    int32_t m_nWritePos = 0;             // next index to write; equal to m_nReadPos when empty
    platform::CriticalSection m_csRing;  // guards the ring and both positions

private:
    int32_t UnreadLocked() const;
};
