#pragma once
// What kvunit tells the world: one readable line per event on a text stream,
// and the same event as one flat JSON object per line for tests.
//
// The JSON log has one flat object a line. Every line has "t" (seconds since
// kvunit started) and "event"; the other fields by event:
//   ready   port (3000), units (how many it plays), reply_to ("broadcast" |
//           "unicast"), queue_limit (most answers held back by a delay at once)
//   recv    one per datagram received: from ("10.77.0.1:3001"), to (where it
//           was sent: "255.255.255.255:3000" for a broadcast, the unit's
//           address for a datagram to one host), len (its full length), kind
//           ("KVD" | "KVS" | "KVI" | "other": its first three bytes), hex
//           (the bytes kept: at most 2048)
//   ignore  a datagram that did nothing: from, kind, len, reason ("bad-length"
//           | "unknown-magic" | "unknown-mac"), mac (with "unknown-mac")
//   apply   a command taken by a unit. kind "KVS": mac, ip, netmask ("a.b.c.d"),
//           types (the four code bytes, e.g. "1A;0"), ports
//           ("4001,4002,4003,4004"). kind "KVI": mac, connection (the code
//           byte: "1" Wireless, "2" Ethernet, "0" none), user, password
//           (exact bytes)
//   send    one per datagram sent: kind ("reply" | "ack" | "junk" | "stray" |
//           "foreign-ack"), to ("255.255.255.255:3001" or the sender's
//           address:3001), mac (bytes 13-18 of the datagram, "" when
//           shorter), len, hex
//   error   a send that failed: what ("send"), kind, to, reason
//   drop    an answer not sent because queue_limit answers were already
//           waiting: kind (as for send), limit, dropped (the count so far).
//           The first drop is logged, then at most one line a second.
//   stop    signal ("SIGINT" | "SIGTERM"), dropped (answers dropped in all),
//           the last line of a clean stop
// MACs are written "00:0A:3B:00:00:01" (upper case). Strings are escaped so
// that any byte survives: control bytes, quotes, backslashes and bytes above
// 0x7E travel as \u00XX.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/SimUnit.h"

namespace kvsim {

std::string JsonEscape(const std::string& bytes);
std::string HexBytes(const uint8_t* data, size_t len);

class EventLog {
public:
    // Either stream may be null; neither is owned.
    EventLog(FILE* text, FILE* json);

    void Ready(int port, size_t units, bool unicast, size_t queueLimit);
    void Received(const std::string& from, const std::string& to, const uint8_t* data, size_t kept,
                  size_t len, const std::string& kind);
    void Ignored(const std::string& from, const std::string& kind, size_t len,
                 const std::string& reason, const std::string& mac);
    void AppliedNetwork(const SimUnit& unit);
    void AppliedWireless(const SimUnit& unit);
    void Sent(const std::string& kind, const std::string& to, const uint8_t* data, size_t len);
    void SendFailed(const std::string& kind, const std::string& to, const std::string& reason);
    void Dropped(const std::string& kind, size_t limit, unsigned long long dropped);
    void Stopped(const char* signal, unsigned long long dropped);

private:
    class Line;
    void Text(const std::string& line);

    FILE* m_text;
    FILE* m_json;
    double m_start;
};

}  // namespace kvsim
