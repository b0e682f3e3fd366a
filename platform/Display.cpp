/*
 * Checks whether a display can be reached by actually connecting to it. An X DISPLAY value is
 * parsed into a socket path, the local X socket for its number, or a TCP host and port. A Wayland
 * name is resolved against the runtime directory. Every connect is bounded by a timeout.
 * DisplayProbe reads the environment, getenv unless one is given, and tries the platforms in
 * QT_QPA_PLATFORM's order, keeping the socket that answered open until it is destroyed. The free
 * functions close their socket at once through Answered.
 */
#include "platform/Display.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// How long a TCP display may take to accept; a local socket answers at once.
constexpr int CONNECT_TIMEOUT_MS = 2000;

// The socket is switched to non-blocking so connect returns at once, usually with EINPROGRESS.
// poll then waits up to the timeout for it to become writable, and SO_ERROR tells whether the
// connection itself succeeded.
bool ConnectWithin(int fd, const sockaddr* address, socklen_t length) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    if (connect(fd, address, length) == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, CONNECT_TIMEOUT_MS) != 1) return false;
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// A Unix-domain socket at path; abstract: in the abstract namespace (the
// name without a file, as X servers on Linux also listen). The connected
// socket, or -1.
int ConnectUnix(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // The address is zeroed, so an abstract name keeps sun_path[0] as 0, and a path, being shorter
    // than sun_path, keeps a terminating NUL after it.
    if (path.empty() || path.size() + offset >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // An abstract name is counted to its last byte with no NUL; a path adds one byte for its NUL.
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                    path.size() + (abstract ? 0 : 1));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (ConnectWithin(fd, reinterpret_cast<const sockaddr*>(&address), length)) return fd;
    close(fd);
    return -1;
}

int ConnectTcp(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int connected = -1;
    // Each address getaddrinfo returns is tried in turn until one connects; each failed socket is
    // closed.
    for (addrinfo* a = found; a && connected < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (ConnectWithin(fd, a->ai_addr, a->ai_addrlen))
            connected = fd;
        else
            close(fd);
    }
    freeaddrinfo(found);
    return connected;
}

int X11Connect(const std::string& display) {
    // [host]:number[.screen], host "unix" or empty for this machine's socket,
    // a leading protocol ("tcp/host:n") allowed.
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return -1;
    std::string host = display.substr(0, colon);
    if (const std::size_t slash = host.find('/'); slash != std::string::npos && host[0] != '/')
        host = host.substr(slash + 1);
    const std::string rest = display.substr(colon + 1);
    char* end = nullptr;
    const long number = std::strtol(rest.c_str(), &end, 10);
    // The number must be present and made of digits, followed by nothing or a ".screen" suffix,
    // and must lie within bounds.
    if (rest.empty() || end == rest.c_str() || (*end != '\0' && *end != '.') || number < 0 ||
        number > 59535)
        return -1;
    if (!host.empty() && host[0] == '/') return ConnectUnix(host, false);  // a socket's path
    if (host.empty() || host == "unix") {
        // ":0" gives "/tmp/.X11-unix/X0", tried in the abstract namespace first and then as a
        // file.
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        const int fd = ConnectUnix(path, true);
        return fd >= 0 ? fd : ConnectUnix(path, false);
    }
    return ConnectTcp(host, 6000 + static_cast<int>(number));
}

int WaylandConnect(const std::string& wayland, const std::string& runtimeDir) {
    // Unset WAYLAND_DISPLAY means "wayland-0"; an absolute name is used as it stands, and any
    // other name needs XDG_RUNTIME_DIR.
    const std::string name = wayland.empty() ? "wayland-0" : wayland;
    if (name[0] == '/') return ConnectUnix(name, false);
    if (runtimeDir.empty()) return -1;
    return ConnectUnix(runtimeDir + "/" + name, false);
}

// Only whether a socket was made matters; it is closed at once.
bool Answered(int fd) {
    if (fd < 0) return false;
    close(fd);
    return true;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    // "xcb;;wayland" gives "xcb", "" and "wayland"; a trailing ';' gives an empty last piece.
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        pieces.push_back(text.substr(from, at - from));
    pieces.push_back(text.substr(from));
    return pieces;
}

}  // namespace

bool X11DisplayReachable(const std::string& display) { return Answered(X11Connect(display)); }

bool WaylandDisplayReachable(const std::string& wayland, const std::string& runtimeDir) {
    return Answered(WaylandConnect(wayland, runtimeDir));
}

DisplayProbe::DisplayProbe(const Environment& given) {
    // An unset variable reads as an empty string.
    const Environment env = given ? given : [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    auto x11 = [&] { return X11Connect(env("DISPLAY")); };
    auto wayland = [&] { return WaylandConnect(env("WAYLAND_DISPLAY"), env("XDG_RUNTIME_DIR")); };
    const std::string platforms = env("QT_QPA_PLATFORM");
    // Unset, Qt takes Wayland in a Wayland session and X11 otherwise, the
    // one after the other: either will do.
    if (platforms.empty()) {
        m_fd = x11();
        if (m_fd < 0) m_fd = wayland();
        m_reachable = m_fd >= 0;
        return;
    }
    // The first entry that connects wins; empty entries are passed over. A failed entry leaves
    // m_fd at -1, so a later connection overwrites nothing open.
    for (const std::string& entry : Split(platforms, ';')) {
        const std::string name = entry.substr(0, entry.find(':'));  // "xcb:option"
        if (name == "xcb") {
            m_fd = x11();
        } else if (name.rfind("wayland", 0) == 0) {
            m_fd = wayland();
        } else if (!name.empty()) {
            m_reachable = true;  // offscreen, vnc, eglfs...: no display of ours to try
            return;
        }
        if (m_fd >= 0) {
            m_reachable = true;
            return;
        }
    }
}

DisplayProbe::~DisplayProbe() {
    if (m_fd >= 0) close(m_fd);
}

// The temporary probe closes its connection at the end of this statement.
bool DisplayReachable(const Environment& env) { return DisplayProbe(env).Reachable(); }

}  // namespace platform
