#pragma once
// Whether the display a Qt program would open can be reached at all, tried
// by connecting to it (not only by reading the variables: DISPLAY can name
// a display that is gone, as after an SSH session that forwarded it).

#include <functional>
#include <string>

namespace platform {

// The environment the probe reads; getenv by default.
using Environment = std::function<std::string(const char* name)>;

// True when one of the window systems Qt would use answers a connection:
// the X display named by DISPLAY (a local socket, or TCP port 6000 + n on
// its host) or the Wayland compositor's socket (WAYLAND_DISPLAY, else
// wayland-0, in XDG_RUNTIME_DIR). QT_QPA_PLATFORM narrows the choice to
// the platforms it lists; one that needs no display of these (offscreen,
// for instance) counts as reachable.
bool DisplayReachable(const Environment& env = {});

// The same probe, holding the connection it made until it is destroyed. An
// X server resets itself when its last client leaves, and turns the next
// connection away while it does: a program that may be a server's only
// client (under xinit or xvfb-run) keeps the probe until its own
// connection is made, so the server never sees its clients drop to none.
class DisplayProbe {
public:
    explicit DisplayProbe(const Environment& env = {});
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    bool Reachable() const { return m_reachable; }

private:
    int m_fd = -1;
    bool m_reachable = false;
};

// The two tries on their own. display: DISPLAY's value; wayland: the
// socket's name or path; runtimeDir: XDG_RUNTIME_DIR's value.
bool X11DisplayReachable(const std::string& display);
bool WaylandDisplayReachable(const std::string& wayland, const std::string& runtimeDir);

}  // namespace platform
