#include "platform/AsyncSocket.h"

#include <sys/socket.h>
#include <unistd.h>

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
    if (m_socket.Open(port) != 0) return;
    m_socket.SetReceiveBuffer(RECEIVE_BUFFER_BYTES);

    // Without an event loop on this thread nobody announces arrivals; readers
    // then drain the socket themselves.
    if (QAbstractEventDispatcher::instance()) {
        m_pNotifier = std::make_unique<QSocketNotifier>(m_socket.Handle(), QSocketNotifier::Read);
        QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, m_pNotifier.get(),
                         [this] { OnReceive(0); });
    }
}

int AsyncSocket::SetSockOpt(int level, int option, const void* value, int len) {
    return m_socket.SetOption(level, option, value, socklen_t(len));
}

int AsyncSocket::SendTo(const void* buf, int len, uint16_t port) {
    return m_socket.SendBroadcast(buf, len, port);
}

int AsyncSocket::ReceiveFromHelper(void* buf, int len) { return m_socket.Receive(buf, len); }

void AsyncSocket::ShutDownSend() { m_socket.ShutDownSend(); }

void AsyncSocket::Close() {
    m_pNotifier.reset();  // before the descriptor goes, so it is never watched closed
    m_socket.Close();
}

void AsyncSocket::OnReceive(int) {}

}  // namespace platform
