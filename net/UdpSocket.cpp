/*
 * Owns one IPv4 datagram socket descriptor, which is -1 whenever nothing is open; Open replaces
 * any earlier socket, and a move hands the descriptor over and leaves -1 behind. A broadcast goes
 * out as one sendmsg per card, each carrying an IP_PKTINFO message that picks the card and its
 * source address. The three receive calls never block and pass MSG_TRUNC, so they see a datagram's
 * real length. Destination, card and drop count reach an Arrival only after ReportArrivals has
 * turned those options on.
 */
#include "net/UdpSocket.h"

#include <linux/sock_diag.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kvnet {

namespace {

sockaddr_in BroadcastAddress(uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    return to;
}

// Sends one copy through one card and returns true only when the kernel took all len bytes; an
// interrupted call is retried.
bool SendThrough(int fd, const void* buf, int len, const sockaddr_in& to, const Card& card) {
    iovec iov{const_cast<void*>(buf), size_t(len)};
    // Aligned for cmsghdr, so CMSG_FIRSTHDR and CMSG_DATA address a properly aligned header, and
    // zero-filled so no stray bytes go out.
    alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr msg{};
    msg.msg_name = const_cast<sockaddr_in*>(&to);
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* cm = CMSG_FIRSTHDR(&msg);
    cm->cmsg_level = IPPROTO_IP;
    cm->cmsg_type = IP_PKTINFO;
    cm->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_ifindex = int(card.index);
    // ipi_spec_dst sets the source address the copy carries, so each card's copy leaves from that
    // card's own address.
    info.ipi_spec_dst = card.address;
    std::memcpy(CMSG_DATA(cm), &info, sizeof info);
    ssize_t sent;
    do {
        sent = sendmsg(fd, &msg, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == len;
}

// What IP_PKTINFO and SO_RXQ_OVFL leave beside each datagram.
constexpr size_t CONTROL_SPACE = CMSG_SPACE(sizeof(in_pktinfo)) + CMSG_SPACE(sizeof(uint32_t));

// Only fields whose control message is present are written, so the caller resets the Arrival
// first, and a missing message leaves its field at 0.
void ReadControl(msghdr& msg, Arrival& arrival) {
    for (cmsghdr* cm = CMSG_FIRSTHDR(&msg); cm; cm = CMSG_NXTHDR(&msg, cm)) {
        if (cm->cmsg_level == IPPROTO_IP && cm->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            std::memcpy(&info, CMSG_DATA(cm), sizeof info);
            arrival.to = info.ipi_addr;
            arrival.card = unsigned(info.ipi_ifindex);
        } else if (cm->cmsg_level == SOL_SOCKET && cm->cmsg_type == SO_RXQ_OVFL) {
            std::memcpy(&arrival.dropped, CMSG_DATA(cm), sizeof arrival.dropped);
        }
    }
}

}  // namespace

UdpSocket::~UdpSocket() { Close(); }

UdpSocket::UdpSocket(UdpSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    // Guards self-move: without it Close would shut our own descriptor and then take -1 from
    // ourselves.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

int UdpSocket::Open(uint16_t port, bool nonBlocking) {
    // Any earlier socket is closed first, so a failed Open leaves the object closed.
    Close();
    const int fd =
        socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0) return errno;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // errno is saved before close, which may overwrite it.
        const int err = errno;
        close(fd);
        return err;
    }
    m_fd = fd;
    return 0;
}

void UdpSocket::ShutDownSend() {
    // An unconnected UDP socket answers ENOTCONN, but the kernel still marks
    // the send direction shut.
    if (m_fd >= 0) shutdown(m_fd, SHUT_WR);
}

void UdpSocket::Close() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}

int UdpSocket::SetOption(int level, int option, const void* value, socklen_t len) {
    if (m_fd < 0) return -1;
    return setsockopt(m_fd, level, option, value, len);
}

bool UdpSocket::AllowBroadcast() {
    const int on = 1;
    return SetOption(SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
}

int UdpSocket::SetReceiveBuffer(int bytes, bool force) {
    // Without force, or when SO_RCVBUFFORCE is refused, the capped SO_RCVBUF request is made
    // instead; the result is what the kernel then reports.
    if (!force || SetOption(SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        SetOption(SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    return ReceiveBuffer();
}

int UdpSocket::ReceiveBuffer() const {
    int size = 0;
    socklen_t len = sizeof size;
    if (m_fd < 0 || getsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, &len) != 0) return 0;
    return size;
}

bool UdpSocket::ReportArrivals() {
    const int on = 1;
    const bool info = SetOption(IPPROTO_IP, IP_PKTINFO, &on, sizeof on) == 0;
    const bool drops = SetOption(SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on) == 0;
    // Both options are tried even when the first fails; true only when both were set.
    return info && drops;
}

uint32_t UdpSocket::Drops() const {
    uint32_t info[SK_MEMINFO_VARS] = {};
    socklen_t len = sizeof info;
    // The length check makes sure the kernel filled the drops slot; a shorter reply gives 0.
    if (m_fd < 0 || getsockopt(m_fd, SOL_SOCKET, SO_MEMINFO, info, &len) != 0 ||
        len < socklen_t(sizeof(uint32_t) * (SK_MEMINFO_DROPS + 1)))
        return 0;
    return info[SK_MEMINFO_DROPS];
}

int UdpSocket::SendBroadcast(const void* buf, int len, uint16_t port,
                             const std::vector<Card>& cards) {
    if (m_fd < 0 || len < 0) return -1;
    const sockaddr_in to = BroadcastAddress(port);
    bool sent = false;
    for (const Card& card : cards)
        if (SendThrough(m_fd, buf, len, to, card)) sent = true;
    return sent ? len : -1;
}

int UdpSocket::SendBroadcast(const void* buf, int len, uint16_t port) {
    if (m_fd < 0 || len < 0) return -1;
    // Linux sends 255.255.255.255 out of the default-route card only, so a
    // unit cabled to another card would never hear us: one copy goes through
    // every card that can broadcast, each from the card's own address.
    const std::vector<Card> cards = BroadcastCards();
    if (!cards.empty()) return SendBroadcast(buf, len, port, cards);
    // With no broadcast-capable card, the routing table picks the one card the single copy goes
    // through.
    return SendTo(buf, len, BroadcastAddress(port));
}

int UdpSocket::SendTo(const void* buf, int len, const sockaddr_in& to) {
    if (m_fd < 0 || len < 0) return -1;
    ssize_t sent;
    do {
        sent = sendto(m_fd, buf, size_t(len), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to),
                      sizeof to);
    } while (sent < 0 && errno == EINTR);
    // A partial send counts as failure.
    return sent == len ? len : -1;
}

int UdpSocket::Receive(void* buf, int len) {
    if (m_fd < 0 || len < 0) return RECEIVE_NONE;
    // MSG_TRUNC makes recv report the datagram's real length, so one that did
    // not fit is told apart from one that filled the buffer exactly.
    ssize_t n;
    do {
        n = recv(m_fd, buf, size_t(len), MSG_DONTWAIT | MSG_TRUNC);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return RECEIVE_NONE;
    // For example, with len 100 and a datagram of 150 bytes, recv copies 100 bytes and returns
    // 150, so the result is RECEIVE_LOST.
    if (n > len) return RECEIVE_LOST;
    return int(n);
}

int UdpSocket::ReceiveFrom(void* buf, int len, Arrival& arrival) {
    // Reset before anything else, so the caller sees zeros when nothing is waiting or when no
    // control message came.
    arrival = Arrival{};
    if (m_fd < 0 || len < 0) return RECEIVE_NONE;
    iovec iov{buf, size_t(len)};
    alignas(cmsghdr) unsigned char control[CONTROL_SPACE] = {};
    msghdr msg{};
    msg.msg_name = &arrival.from;
    msg.msg_namelen = sizeof arrival.from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n;
    do {
        n = recvmsg(m_fd, &msg, MSG_DONTWAIT | MSG_TRUNC);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return RECEIVE_NONE;
    ReadControl(msg, arrival);
    // The length may exceed len because of MSG_TRUNC; it is only clamped so that it fits in an
    // int.
    return n > 0x7FFFFFFF ? 0x7FFFFFFF : int(n);
}

int UdpSocket::ReceiveBatch(uint8_t* buffers, int slotSize, int count, int* lengths,
                            Arrival* arrivals) {
    if (m_fd < 0 || slotSize < 0 || count <= 0) return 0;
    constexpr int MAX_BATCH = 64;
    // The per-message arrays live on the stack and are sized by MAX_BATCH, so at most 64 datagrams
    // are taken per call whatever count asks for.
    if (count > MAX_BATCH) count = MAX_BATCH;
    mmsghdr msgs[MAX_BATCH] = {};
    iovec iovs[MAX_BATCH];
    alignas(cmsghdr) unsigned char control[MAX_BATCH][CONTROL_SPACE];
    for (int i = 0; i < count; ++i) {
        // All count slots are reset, not only those that end up filled.
        arrivals[i] = Arrival{};
        iovs[i] = {buffers + size_t(i) * size_t(slotSize), size_t(slotSize)};
        msghdr& m = msgs[i].msg_hdr;
        m.msg_name = &arrivals[i].from;
        m.msg_namelen = sizeof arrivals[i].from;
        m.msg_iov = &iovs[i];
        m.msg_iovlen = 1;
        m.msg_control = control[i];
        m.msg_controllen = CONTROL_SPACE;
    }
    int n;
    do {
        // MSG_DONTWAIT makes the call return at once with whatever is queued, up to count, so no
        // timeout is passed.
        n = recvmmsg(m_fd, msgs, unsigned(count), MSG_DONTWAIT | MSG_TRUNC, nullptr);
    } while (n < 0 && errno == EINTR);
    // An error and an empty queue both give 0, so lengths and arrivals are only meaningful for the
    // first n slots.
    if (n <= 0) return 0;
    for (int i = 0; i < n; ++i) {
        // msg_len is the full datagram length because of MSG_TRUNC, so a value above slotSize
        // marks a cut datagram.
        lengths[i] = msgs[i].msg_len > 0x7FFFFFFFu ? 0x7FFFFFFF : int(msgs[i].msg_len);
        ReadControl(msgs[i].msg_hdr, arrivals[i]);
    }
    return n;
}

std::string OpenError(uint16_t port, int error) {
    return "cannot listen on UDP port " + std::to_string(port) + ": " + std::strerror(error);
}

std::string FormatEndpoint(const sockaddr_in& a) {
    // ntohs turns the port back to host order before printing, after the address text from
    // FormatAddress.
    return FormatAddress(a.sin_addr) + ":" + std::to_string(ntohs(a.sin_port));
}

}  // namespace kvnet
