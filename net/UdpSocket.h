#pragma once
// A POSIX IPv4 UDP socket: bind, broadcast once through every card, and
// receive one datagram at a time, with where it came from, the address it was
// sent to and the card it arrived on. No Qt: the wizard's platform layer,
// kvctl and kvunit share it.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/Cards.h"

namespace kvnet {

// What ReceiveFrom tells about one datagram besides its bytes.
struct Arrival {
    sockaddr_in from{};
    in_addr to{};       // the packet's destination: 255.255.255.255 or our own address
    unsigned card = 0;  // index of the card it arrived on; 0 when not reported
    // Datagrams the kernel dropped for this socket (a full receive buffer)
    // before this one was queued; 0 until the first drop.
    uint32_t dropped = 0;
};

class UdpSocket {
public:
    // Receive: nothing was waiting, or the socket failed.
    static constexpr int RECEIVE_NONE = -1;
    // Receive: a datagram longer than the buffer was taken and lost.
    static constexpr int RECEIVE_LOST = -2;

    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds a UDP socket to port on every local address (port 0: any free
    // one). Returns 0, or the errno of what failed, with no socket kept.
    // No SO_REUSEADDR: a second socket on the same port must fail to bind
    // rather than silently share (and steal) the datagrams.
    int Open(uint16_t port, bool nonBlocking = true);
    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }
    void ShutDownSend();
    void Close();

    int SetOption(int level, int option, const void* value, socklen_t len);
    bool AllowBroadcast();
    // Asks for bytes of receive buffer (force: beyond net.core.rmem_max, which
    // needs CAP_NET_ADMIN; falls back to the capped request without it).
    // Returns what the kernel granted, as it reports it (about twice the request).
    int SetReceiveBuffer(int bytes, bool force = false);
    int ReceiveBuffer() const;
    // Makes ReceiveFrom report each datagram's destination, card and the
    // kernel's drop count.
    bool ReportArrivals();
    // Datagrams the kernel has dropped for this socket so far (a full receive
    // buffer), whether or not a datagram has come since to report them.
    uint32_t Drops() const;

    // Sends one datagram to port on 255.255.255.255, once through each card
    // (IP_PKTINFO names the card and its address). Returns len when it left
    // through at least one card, -1 otherwise.
    int SendBroadcast(const void* buf, int len, uint16_t port, const std::vector<Card>& cards);
    // The same through every card of BroadcastCards(); when there is none,
    // the routing table decides where the one copy goes.
    int SendBroadcast(const void* buf, int len, uint16_t port);
    // One datagram to one address; len, or -1.
    int SendTo(const void* buf, int len, const sockaddr_in& to);

    // Takes one waiting datagram without blocking: its length (0 for an empty
    // datagram), RECEIVE_LOST when it did not fit in len bytes, RECEIVE_NONE
    // when nothing was waiting or on error.
    int Receive(void* buf, int len);
    // Takes one waiting datagram without blocking and reports its full
    // length, even when only the first len bytes fitted in buf; RECEIVE_NONE
    // when nothing was waiting or on error. Fills arrival.
    int ReceiveFrom(void* buf, int len, Arrival& arrival);
    // Takes up to count waiting datagrams with one system call, so a burst
    // of replies is read at a fraction of the cost: datagram i lands in
    // buffers + i * slotSize, its full length in lengths[i] (more than
    // slotSize when it was cut), the rest in arrivals[i] as ReceiveFrom
    // reports it. Returns how many were taken, 0 when nothing was waiting.
    int ReceiveBatch(uint8_t* buffers, int slotSize, int count, int* lengths, Arrival* arrivals);

private:
    int m_fd = -1;
};

// "cannot listen on UDP port 3001: Address already in use"
std::string OpenError(uint16_t port, int error);

// "10.77.0.2:3000"
std::string FormatEndpoint(const sockaddr_in& a);

}  // namespace kvnet
