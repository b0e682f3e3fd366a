#pragma once
// What kvunit tells the world: one readable line per event on a text stream,
// and the same event as one flat JSON object per line for tests.
//
// JSON fields (every line has "t", seconds since start, and "event"):
//   ready   port, units, reply_to ("broadcast" | "unicast")
//   recv    from ("a.b.c.d:port"), len (the datagram's full length),
//           kind ("KVD" | "KVS" | "KVI" | "other"), hex (the bytes kept)
//   ignore  from, kind, len, reason ("bad-length" | "unknown-magic" |
//           "unknown-mac"), mac (for unknown-mac)
//   apply   kind "KVS": mac, ip, netmask, types (the four code bytes), ports
//           ("4001,4002,4003,4004"); kind "KVI": mac, connection (the code
//           byte), user, password
//   send    kind ("reply" | "ack" | "junk" | "foreign-ack"), to, mac (bytes
//           13-18 of the datagram, "" when shorter), len, hex
//   error   what ("send"), kind, to, reason
//   stop    signal ("SIGINT" | "SIGTERM")
// Strings are escaped so that any byte survives: control bytes, quotes,
// backslashes and bytes above 0x7E travel as \u00XX.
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

    void Ready(int port, size_t units, bool unicast);
    void Received(const std::string& from, const uint8_t* data, size_t kept, size_t len,
                  const std::string& kind);
    void Ignored(const std::string& from, const std::string& kind, size_t len,
                 const std::string& reason, const std::string& mac);
    void AppliedNetwork(const SimUnit& unit);
    void AppliedWireless(const SimUnit& unit);
    void Sent(const std::string& kind, const std::string& to, const uint8_t* data, size_t len);
    void SendFailed(const std::string& kind, const std::string& to, const std::string& reason);
    void Stopped(const char* signal);

private:
    class Line;
    void Text(const std::string& line);

    FILE* m_text;
    FILE* m_json;
    double m_start;
};

}  // namespace kvsim
