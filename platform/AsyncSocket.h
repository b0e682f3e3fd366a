#pragma once
// A non-blocking IPv4 UDP socket whose arrivals are announced on the thread
// that created it, through that thread's Qt event loop.
#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace platform {

// True when this process can create an IPv4 UDP socket.
bool InitSocketLayer();

class AsyncSocket {
public:
    // ReceiveFromHelper: nothing was waiting, or the socket failed.
    static constexpr int RECEIVE_NONE = -1;
    // ReceiveFromHelper: a datagram longer than the buffer was taken and lost.
    static constexpr int RECEIVE_LOST = -2;

    AsyncSocket();
    virtual ~AsyncSocket();
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // Binds a UDP socket to port on every local address. On failure no socket
    // is kept, so nothing is sent or received; IsBound() tells which.
    void Create(uint16_t port);
    bool IsBound() const { return m_hSocket >= 0; }
    int Handle() const { return m_hSocket; }

    int SetSockOpt(int level, int option, const void* value, int len);

    // Sends one datagram to port on 255.255.255.255. Returns len when it left
    // through at least one interface, -1 otherwise.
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
    int m_hSocket = -1;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};

}  // namespace platform
