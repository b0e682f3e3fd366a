#pragma once
// A non-blocking IPv4 UDP socket whose arrivals are announced on the thread
// that created it, through that thread's Qt event loop.
#include <cstdint>
#include <memory>

#include "net/UdpSocket.h"

class QSocketNotifier;

namespace platform {

// True when this process can create an IPv4 UDP socket.
bool InitSocketLayer();

class AsyncSocket {
public:
    // ReceiveFromHelper: nothing was waiting, or the socket failed.
    static constexpr int RECEIVE_NONE = kvnet::UdpSocket::RECEIVE_NONE;
    // ReceiveFromHelper: a datagram longer than the buffer was taken and lost.
    static constexpr int RECEIVE_LOST = kvnet::UdpSocket::RECEIVE_LOST;

    AsyncSocket();
    virtual ~AsyncSocket();
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // Binds a UDP socket to port on every local address. On failure no socket
    // is kept, so nothing is sent or received; IsBound() tells which.
    void Create(uint16_t port);
    bool IsBound() const { return m_socket.IsOpen(); }
    int Handle() const { return m_socket.Handle(); }

    int SetSockOpt(int level, int option, const void* value, int len);

    // Sends one datagram to port on 255.255.255.255, once through every card
    // that can broadcast. Returns len when it left through at least one card,
    // -1 otherwise.
    int SendTo(const void* buf, int len, uint16_t port);

    // Takes one waiting datagram without blocking: its length (0 for an empty
    // datagram), RECEIVE_LOST when it did not fit in len bytes, RECEIVE_NONE
    // when nothing was waiting or on error.
    int ReceiveFromHelper(void* buf, int len);

    void ShutDownSend();
    void Close();

protected:
    // Data has arrived (called from the event loop). Must take what is
    // waiting: the notifier fires again for as long as data remains.
    virtual void OnReceive(int errorCode);

private:
    kvnet::UdpSocket m_socket;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};

}  // namespace platform
