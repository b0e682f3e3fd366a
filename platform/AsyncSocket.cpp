#include "platform/AsyncSocket.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

namespace platform {

namespace {

// A search may be answered by hundreds of units within a few milliseconds;
// the default queue (about 200 KiB, only a few hundred small datagrams once
// the kernel's per-datagram overhead is counted) would drop part of that
// burst before the event loop gets round to draining it. The kernel may still cap
// this at net.core.rmem_max.
constexpr int RECEIVE_BUFFER_BYTES = 1 << 20;

sockaddr_in BroadcastAddress(uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    return to;
}

// The interface index of a getifaddrs entry; alias labels ("eth0:1") name
// their device before the colon.
unsigned InterfaceIndex(const char* label) {
    std::string name(label);
    if (const auto colon = name.find(':'); colon != std::string::npos) name.resize(colon);
    return if_nametoindex(name.c_str());
}

bool SendThrough(int fd, const void* buf, int len, const sockaddr_in& to, unsigned ifindex,
                 in_addr local) {
    iovec iov{const_cast<void*>(buf), size_t(len)};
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
    info.ipi_ifindex = int(ifindex);
    info.ipi_spec_dst = local;
    std::memcpy(CMSG_DATA(cm), &info, sizeof info);
    return sendmsg(fd, &msg, MSG_NOSIGNAL) == len;
}

}  // namespace

bool InitSocketLayer() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    close(fd);
    return true;
}

AsyncSocket::AsyncSocket() = default;

AsyncSocket::~AsyncSocket() { Close(); }

void AsyncSocket::Create(uint16_t port) {
    Close();
    // No SO_REUSEADDR: a second socket on the same port must fail to bind
    // rather than silently share (and steal) the replies.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return;
    }
    m_hSocket = fd;
    SetSockOpt(SOL_SOCKET, SO_RCVBUF, &RECEIVE_BUFFER_BYTES, sizeof RECEIVE_BUFFER_BYTES);

    // Without an event loop on this thread nobody announces arrivals; readers
    // then drain the socket themselves.
    if (QAbstractEventDispatcher::instance()) {
        m_pNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, m_pNotifier.get(),
                         [this] { OnReceive(0); });
    }
}

int AsyncSocket::SetSockOpt(int level, int option, const void* value, int len) {
    if (m_hSocket < 0) return -1;
    return setsockopt(m_hSocket, level, option, value, socklen_t(len));
}

int AsyncSocket::SendTo(const void* buf, int len, uint16_t port) {
    if (m_hSocket < 0 || len < 0) return -1;
    const sockaddr_in to = BroadcastAddress(port);

    // Linux sends 255.255.255.255 out of the default-route interface only, so
    // a unit cabled to another card would never hear us: send once through
    // every interface that can broadcast, each with its own source address.
    bool tried = false, sent = false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        std::vector<unsigned> done;  // an interface with several addresses gets one copy
        for (const ifaddrs* a = list; a; a = a->ifa_next) {
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
            const unsigned flags = a->ifa_flags;
            if (!(flags & IFF_UP) || !(flags & IFF_BROADCAST) || (flags & IFF_LOOPBACK)) continue;
            const unsigned index = InterfaceIndex(a->ifa_name);
            if (index == 0) continue;
            bool seen = false;
            for (unsigned d : done) seen = seen || d == index;
            if (seen) continue;
            done.push_back(index);
            tried = true;
            const auto* addr = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            if (SendThrough(m_hSocket, buf, len, to, index, addr->sin_addr)) sent = true;
        }
        freeifaddrs(list);
    }
    if (!tried) {
        sent = sendto(m_hSocket, buf, size_t(len), MSG_NOSIGNAL,
                      reinterpret_cast<const sockaddr*>(&to), sizeof to) == len;
    }
    return sent ? len : -1;
}

int AsyncSocket::ReceiveFromHelper(void* buf, int len) {
    if (m_hSocket < 0 || len < 0) return RECEIVE_NONE;
    // MSG_TRUNC makes recv report the datagram's real length, so one that did
    // not fit is told apart from one that filled the buffer exactly.
    ssize_t n;
    do {
        n = recv(m_hSocket, buf, size_t(len), MSG_DONTWAIT | MSG_TRUNC);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return RECEIVE_NONE;
    if (n > len) return RECEIVE_LOST;
    return int(n);
}

void AsyncSocket::ShutDownSend() {
    // An unconnected UDP socket answers ENOTCONN, but the kernel still marks
    // the send direction shut.
    if (m_hSocket >= 0) shutdown(m_hSocket, SHUT_WR);
}

void AsyncSocket::Close() {
    m_pNotifier.reset();  // before the descriptor goes, so it is never watched closed
    if (m_hSocket >= 0) {
        close(m_hSocket);
        m_hSocket = -1;
    }
}

void AsyncSocket::OnReceive(int) {}

}  // namespace platform
