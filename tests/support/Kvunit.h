#pragma once
// Drives kvunit, the unit simulator, from a test running inside
// scripts/netns-run: starts it on a segment, reads its JSON event log, stops
// it. Also the computer's end of the wire for tests that talk to kvunit
// without the tool.
//
// kvunit's JSON log, event by event and field by field, is described in
// sim/EventLog.h beside the code that writes it. The tests spell the field
// names out themselves rather than share the writer's, so a misnamed field
// in the log fails them. --units N plays 00:0A:3B:00:00:01 to
// 00:0A:3B:00:00:N (hexadecimal).
#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kvtest {

struct KvunitEvent {
    // String values unescaped to their bytes; numbers as written.
    std::map<std::string, std::string> fields;

    std::string Get(const std::string& key) const;  // "" when absent
    std::string event() const { return Get("event"); }
    std::string kind() const { return Get("kind"); }
    double t() const;
    long long Number(const std::string& key) const;  // 0 when absent
    std::vector<uint8_t> Bytes() const;              // "hex" decoded
};

// One log line; false for anything but a flat JSON object.
bool ParseKvunitEvent(const std::string& line, KvunitEvent& out);

struct KvunitResult {
    int exitCode = -1;  // 128 + signal when killed
    std::string out;
    std::string err;
};

class Kvunit {
public:
    // args are kvunit's own (without --log-json, which the driver adds);
    // segment 1 runs it through $KV_SEGMENT, 2 through $KV_SEGMENT2.
    explicit Kvunit(std::vector<std::string> args, int segment = 1);
    ~Kvunit();  // stops it and removes its files
    Kvunit(const Kvunit&) = delete;
    Kvunit& operator=(const Kvunit&) = delete;

    // True once kvunit listens; otherwise error() says why (its stderr included).
    bool Start(int timeoutMs = 5000);
    const std::string& error() const { return m_error; }

    // Events logged so far; an empty filter matches everything.
    std::vector<KvunitEvent> Events(const std::string& event = "", const std::string& kind = "");
    // Waits until count events match (or timeoutMs passes); returns all that match.
    std::vector<KvunitEvent> WaitForEvents(const std::string& event, const std::string& kind,
                                           size_t count, int timeoutMs = 3000);

    // Sends sig and waits for the end: the exit status, 128 + signal when it
    // was killed (after 5 s it gets SIGKILL); when it had already ended, how
    // it ended; -1 when it never started.
    int Stop(int sig = SIGTERM);
    // False once the process has ended, however.
    bool Running();

    std::string Stdout() const;
    std::string Stderr() const;

    // Runs kvunit to its end (bad arguments, --help, a port already taken).
    static KvunitResult Run(const std::vector<std::string>& args, int timeoutMs = 5000,
                            int segment = 1);

private:
    bool Spawn(bool withLog);
    int Reap(int timeoutMs);

    std::vector<std::string> m_args;
    int m_segment;
    std::string m_dir;
    pid_t m_pid = -1;
    int m_status = -1;  // how it ended, once reaped
    std::string m_error;
    std::vector<KvunitEvent> m_events;
    std::string m_partial;  // an unfinished last line
    long m_readOffset = 0;
};

// The computer's end: UDP port 3001 on all addresses with broadcasting on,
// as the tool binds it, and a receive buffer that holds 1,000 replies.
// Refuses to open outside scripts/netns-run.
class ComputerSocket {
public:
    struct Arrival {
        std::vector<uint8_t> bytes;
        std::string from;  // "10.77.0.2:3000"
        std::string to;    // the packet's destination address: "255.255.255.255" or "10.77.0.1"
        double at = 0;     // kernel receive time, on the Now() clock
    };

    ComputerSocket();
    ~ComputerSocket();
    ComputerSocket(const ComputerSocket&) = delete;
    ComputerSocket& operator=(const ComputerSocket&) = delete;

    bool ok() const { return m_fd >= 0; }
    const std::string& error() const { return m_error; }

    // To port 3000 of 255.255.255.255.
    bool Broadcast(const std::vector<uint8_t>& bytes);
    // To port 3000 of address ("10.77.0.2", "10.77.0.255").
    bool SendTo(const std::vector<uint8_t>& bytes, const std::string& address);
    std::optional<Arrival> Receive(int timeoutMs);
    // Until count datagrams came or timeoutMs passed without reaching it.
    std::vector<Arrival> ReceiveMany(size_t count, int timeoutMs);

    static double Now();  // seconds, CLOCK_REALTIME like the receive times

private:
    int m_fd = -1;
    std::string m_error;
};

}  // namespace kvtest
