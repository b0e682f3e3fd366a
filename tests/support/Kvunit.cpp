/*
 * Starts kvunit under the segment prefix taken from the environment, with its output going to
 * files in a fresh temporary directory. It then reads the JSON-lines log that kvunit writes there
 * bit by bit, parsing each complete line into a KvunitEvent and keeping every event seen so far,
 * so that later filters see the whole history. Start spawns with the log on and polls that log
 * until a ready event appears; Stop and Reap end and collect the process, and the destructor
 * removes the directory's files. Run is the one-shot path without a log. ComputerSocket stands
 * apart: a UDP socket bound to port 3001 that sends to port 3000 and reports each datagram with
 * its source, destination address and kernel receive time.
 */
#include "tests/support/Kvunit.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/support/Process.h"

namespace kvtest {

// ---- the log -------------------------------------------------------------

namespace {

// Reads a JSON string starting at its opening quote; \u escapes below 0x100
// become that byte, since kvunit escapes raw bytes that way.
bool ParseString(const std::string& s, size_t& i, std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    out.clear();
    while (i < s.size()) {
        const char c = s[i++];
        if (c == '"') return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= s.size()) return false;
        const char e = s[i++];
        switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                if (i + 4 > s.size()) return false;
                unsigned v = 0;
                for (int k = 0; k < 4; ++k) {
                    const char h = s[i++];
                    v <<= 4;
                    if (h >= '0' && h <= '9')
                        v |= unsigned(h - '0');
                    else if (h >= 'a' && h <= 'f')
                        v |= unsigned(h - 'a' + 10);
                    else if (h >= 'A' && h <= 'F')
                        v |= unsigned(h - 'A' + 10);
                    else
                        return false;
                }
                if (v > 0xFF) return false;  // kvunit never writes one
                out += char(v);
                break;
            }
            default:
                return false;
        }
    }
    // Reached only when the text ends before the closing quote.
    return false;
}

// Only spaces and tabs are skipped, so a carriage return left at a line's end makes
// ParseKvunitEvent fail.
void SkipBlanks(const std::string& s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

}  // namespace

// Accepts one flat object whose keys are strings and whose values are strings or bare tokens, with
// nothing but blanks after the closing brace; out is untouched on failure because the fields are
// built in a local first. Example: {"event":"ready","t":1.5} gives event=ready and t=1.5.
bool ParseKvunitEvent(const std::string& line, KvunitEvent& out) {
    KvunitEvent e;
    size_t i = 0;
    SkipBlanks(line, i);
    if (i >= line.size() || line[i++] != '{') return false;
    SkipBlanks(line, i);
    // An empty object {} is valid and yields no fields.
    if (i < line.size() && line[i] == '}') {
        ++i;
    } else {
        for (;;) {
            std::string key, value;
            SkipBlanks(line, i);
            if (!ParseString(line, i, key)) return false;
            SkipBlanks(line, i);
            if (i >= line.size() || line[i++] != ':') return false;
            SkipBlanks(line, i);
            if (i < line.size() && line[i] == '"') {
                if (!ParseString(line, i, value)) return false;
            } else {
                // A bare value such as a number, true or null runs to the next comma, closing
                // brace or space and is kept as written; one starting with { or [ is refused, so
                // any nesting fails the line.
                const size_t start = i;
                while (i < line.size() && line[i] != ',' && line[i] != '}' && line[i] != ' ') ++i;
                value = line.substr(start, i - start);
                if (value.empty() || value[0] == '{' || value[0] == '[') return false;
            }
            // A repeated key keeps its last value.
            e.fields[key] = value;
            SkipBlanks(line, i);
            if (i >= line.size()) return false;
            const char c = line[i++];
            if (c == '}') break;
            if (c != ',') return false;
        }
    }
    SkipBlanks(line, i);
    // Any text after the object fails the whole line.
    if (i != line.size()) return false;
    out = std::move(e);
    return true;
}

std::string KvunitEvent::Get(const std::string& key) const {
    const auto it = fields.find(key);
    return it == fields.end() ? "" : it->second;
}

// atof of an empty string is 0, so an event without t reads as time 0.
double KvunitEvent::t() const { return std::atof(Get("t").c_str()); }

long long KvunitEvent::Number(const std::string& key) const { return std::atoll(Get(key).c_str()); }

// Two hex digits make each byte, and an odd trailing digit is dropped: "0a3bf" gives {0x0A, 0x3B}.
std::vector<uint8_t> KvunitEvent::Bytes() const {
    const std::string hex = Get("hex");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}

// ---- the process ---------------------------------------------------------

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SleepMs(int ms) {
    // Splits ms into whole seconds and nanoseconds: 1500 gives {1, 500000000}.
    const timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

}  // namespace

Kvunit::Kvunit(std::vector<std::string> args, int segment)
    : m_args(std::move(args)), m_segment(segment) {}

// Stopping first means the process no longer writes the files when they are unlinked; rmdir
// succeeds only once the three known files are gone.
Kvunit::~Kvunit() {
    Stop(SIGTERM);
    if (!m_dir.empty()) {
        for (const char* name : {"/log.jsonl", "/out.txt", "/err.txt"})
            unlink((m_dir + name).c_str());
        rmdir(m_dir.c_str());
    }
}

bool Kvunit::Spawn(bool withLog) {
    // Segment 2 reads KV_SEGMENT2; any other value, including 1, reads KV_SEGMENT.
    const char* var = m_segment == 2 ? "KV_SEGMENT2" : "KV_SEGMENT";
    const char* prefix = std::getenv(var);
    if (!prefix || !*prefix) {
        // Never start a simulator on this machine's own network.
        m_error = std::string(var) + " is not set: run this test through scripts/netns-run";
        return false;
    }
    const char* binary = std::getenv("KVUNIT");
    if (!binary || !*binary) {
        m_error = "KVUNIT (the path of kvunit) is not set";
        return false;
    }
    // mkdtemp replaces the XXXXXX in place, so the template must be a writable array.
    char dir[] = "/tmp/kvunit-XXXXXX";
    if (!mkdtemp(dir)) {
        m_error = std::string("mkdtemp: ") + std::strerror(errno);
        return false;
    }
    m_dir = dir;

    // The segment variable's whitespace-separated words come first. For a value "a b", argv starts
    // a, b, then the KVUNIT path, kvunit's own arguments and, with a log, --log-json and its path.
    std::vector<std::string> argv;
    std::istringstream words(prefix);
    for (std::string w; words >> w;) argv.push_back(w);
    argv.push_back(binary);
    argv.insert(argv.end(), m_args.begin(), m_args.end());
    if (withLog) {
        argv.push_back("--log-json");
        argv.push_back(m_dir + "/log.jsonl");
    }
    // cargv points into argv, which stays alive in the child until exec.
    const std::vector<char*> cargv = CStrings(argv);
    const std::string outPath = m_dir + "/out.txt", errPath = m_dir + "/err.txt";

    // Flushes stdio so the child does not start with copies of output the test still holds in its
    // buffers.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child sends its standard output and error into files that the parent reads later
        // through Stdout and Stderr. Exit 126 marks a failed redirect and 127 a failed exec, whose
        // message lands in err.txt.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        execvp(cargv[0], cargv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", cargv[0], std::strerror(errno));
        _exit(127);
    }
    if (pid < 0) {
        m_error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    m_pid = pid;
    return true;
}

// The exit status as Stop() gives it; -2 while it still runs after timeoutMs.
int Kvunit::Reap(int timeoutMs) {
    // Polls with WNOHANG every 5 ms instead of blocking, so the wait can give up; a timeoutMs of 0
    // checks only once. A waitpid error other than EINTR forgets the pid and returns -1 without
    // setting m_status.
    if (m_pid <= 0) return -1;
    int status = 0;
    for (int waited = 0;; waited += 5) {
        const pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) break;
        if (r < 0 && errno != EINTR) {
            m_pid = -1;
            return -1;
        }
        if (waited >= timeoutMs) return -2;
        SleepMs(5);
    }
    // Clearing m_pid makes later Stop calls return the saved m_status instead of signalling a pid
    // that has been reaped.
    m_pid = -1;
    m_status = ExitCode(status);
    return m_status;
}

// Reap(0) both checks and, when the process has ended, reaps it and records m_status.
bool Kvunit::Running() { return m_pid > 0 && Reap(0) == -2; }

bool Kvunit::Start(int timeoutMs) {
    // A call on a process that is already running does nothing more.
    if (m_pid > 0) return true;
    if (!Spawn(true)) return false;
    // Checks for the ready event every 10 ms. An early exit is reported with its status and
    // stderr, and a timeout kills the process.
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        if (!Events("ready").empty()) return true;
        if (!Running()) {
            m_error = "kvunit ended before it was ready (status " + std::to_string(m_status) +
                      "): " + Stderr();
            return false;
        }
        SleepMs(10);
    }
    m_error = "kvunit was not ready within " + std::to_string(timeoutMs) + " ms: " + Stderr();
    Stop(SIGKILL);
    return false;
}

// Reads only what was appended since m_readOffset, and an incomplete last line waits in m_partial
// for its newline: new text "a\nb" parses a and keeps b. Each event is appended to m_events once,
// and filtering runs over all of them, so repeated calls return earlier matches again.
std::vector<KvunitEvent> Kvunit::Events(const std::string& event, const std::string& kind) {
    if (!m_dir.empty()) {
        std::ifstream in(m_dir + "/log.jsonl", std::ios::binary);
        if (in) {
            in.seekg(m_readOffset);
            std::ostringstream more;
            more << in.rdbuf();
            const std::string text = more.str();
            m_readOffset += long(text.size());
            m_partial += text;
            size_t start = 0;
            for (size_t nl; (nl = m_partial.find('\n', start)) != std::string::npos;
                 start = nl + 1) {
                const std::string line = m_partial.substr(start, nl - start);
                KvunitEvent e;
                if (!ParseKvunitEvent(line, e)) {
                    // Kept, so a test can see that a line was broken.
                    e.fields = {{"event", "unparsed"}, {"line", line}};
                }
                m_events.push_back(std::move(e));
            }
            // Drops the consumed lines; what remains has no newline yet.
            m_partial.erase(0, start);
        }
    }
    std::vector<KvunitEvent> found;
    for (const KvunitEvent& e : m_events)
        if ((event.empty() || e.event() == event) && (kind.empty() || e.kind() == kind))
            found.push_back(e);
    return found;
}

// Returns as soon as count events match or the deadline passes, so on a timeout the result holds
// fewer than count.
std::vector<KvunitEvent> Kvunit::WaitForEvents(const std::string& event, const std::string& kind,
                                               size_t count, int timeoutMs) {
    for (int waited = 0;; waited += 5) {
        auto found = Events(event, kind);
        if (found.size() >= count || waited >= timeoutMs) return found;
        SleepMs(5);
    }
}

// A process still running 5 s after sig gets SIGKILL and is waited on for up to 5 s more; a
// process that already ended returns its stored status.
int Kvunit::Stop(int sig) {
    if (m_pid <= 0) return m_status;
    kill(m_pid, sig);
    int status = Reap(5000);
    if (status == -2) {  // it did not honour sig
        kill(m_pid, SIGKILL);
        status = Reap(5000);
    }
    return status;
}

std::string Kvunit::Stdout() const { return m_dir.empty() ? "" : ReadFile(m_dir + "/out.txt"); }
std::string Kvunit::Stderr() const { return m_dir.empty() ? "" : ReadFile(m_dir + "/err.txt"); }

// No log is asked for, since the process only runs to its end; a run still going after timeoutMs
// is killed and reported as 128 + SIGKILL.
KvunitResult Kvunit::Run(const std::vector<std::string>& args, int timeoutMs, int segment) {
    KvunitResult r;
    Kvunit k(args, segment);
    if (!k.Spawn(false)) {
        r.err = k.error();
        return r;
    }
    r.exitCode = k.Reap(timeoutMs);
    if (r.exitCode == -2) r.exitCode = k.Stop(SIGKILL);
    r.out = k.Stdout();
    r.err = k.Stderr();
    return r;
}

// ---- the computer's socket -----------------------------------------------

ComputerSocket::ComputerSocket() {
    if (!std::getenv("KV_SEGMENT")) {
        m_error = "not inside scripts/netns-run (KV_SEGMENT is not set): no socket opened";
        return;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_error = std::string("socket: ") + std::strerror(errno);
        return;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    // 1,000 small datagrams take about 1 MB of kernel memory; FORCE passes
    // the system's cap, which the namespace's root may do.
    const int size = 8 << 20;
    // 8 << 20 is 8 MiB. When the forced size is refused, the plain option still asks for it,
    // within the system cap.
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // This end is port 3001, while sends go to port 3000.
    local.sin_port = htons(3001);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        m_error = std::string("bind 3001: ") + std::strerror(errno);
        close(fd);
        return;
    }
    m_fd = fd;
}

ComputerSocket::~ComputerSocket() {
    if (m_fd >= 0) close(m_fd);
}

// Uses CLOCK_REALTIME because SO_TIMESTAMPNS reports receive times on that clock, so values of at
// from either source can be compared.
double ComputerSocket::Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

bool ComputerSocket::Broadcast(const std::vector<uint8_t>& bytes) {
    return SendTo(bytes, "255.255.255.255");
}

bool ComputerSocket::SendTo(const std::vector<uint8_t>& bytes, const std::string& address) {
    if (m_fd < 0) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(3000);
    // Text that is not a dotted IPv4 address fails before anything is sent, and a short send
    // counts as a failure.
    if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return false;
    return sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                  sizeof to) == ssize_t(bytes.size());
}

// Waits in poll, retrying on EINTR, then reads one datagram without blocking; a timeoutMs of 0
// only checks. A timeout or an error gives nullopt.
std::optional<ComputerSocket::Arrival> ComputerSocket::Receive(int timeoutMs) {
    if (m_fd < 0) return std::nullopt;
    pollfd p{m_fd, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r <= 0) return std::nullopt;

    Arrival a;
    // 65536 bytes holds any UDP payload; the vector is then cut to the length received.
    a.bytes.resize(65536);
    sockaddr_in from{};
    iovec iov{a.bytes.data(), a.bytes.size()};
    alignas(cmsghdr) char control[256];
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = recvmsg(m_fd, &msg, MSG_DONTWAIT);
    if (n < 0) return std::nullopt;
    a.bytes.resize(size_t(n));
    // The read time holds until a kernel timestamp in the control data, if there is one, replaces
    // it.
    a.at = Now();
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    a.from = std::string(text) + ":" + std::to_string(ntohs(from.sin_port));
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            // memcpy copies out of CMSG_DATA because that data need not be aligned for the struct.
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            inet_ntop(AF_INET, &info.ipi_addr, text, sizeof text);
            a.to = text;
        } else if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            timespec ts;
            std::memcpy(&ts, CMSG_DATA(c), sizeof ts);
            a.at = double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
        }
    }
    return a;
}

// The deadline is fixed at the start, so each Receive waits only for the time left. With 1000 ms
// and a first arrival after 300 ms, the next wait is about 700 ms. A Receive that times out ends
// the loop with what has come.
std::vector<ComputerSocket::Arrival> ComputerSocket::ReceiveMany(size_t count, int timeoutMs) {
    std::vector<Arrival> got;
    const double end = Now() + timeoutMs / 1000.0;
    while (got.size() < count) {
        const int left = int((end - Now()) * 1000);
        if (left <= 0) break;
        auto a = Receive(left);
        if (!a) break;
        got.push_back(std::move(*a));
    }
    return got;
}

}  // namespace kvtest
