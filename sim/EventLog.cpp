/*
 * Writes each simulator event twice, as a readable line on the text stream and as one flat JSON
 * object a line on the JSON stream; either stream may be absent. Every public method formats its
 * event's fields for both outputs: Text for the first, and for the second a Line built key by key
 * and then ended by WriteTo. The JSON "t" is seconds on the monotonic clock since the EventLog was
 * constructed, so wall-clock changes do not move it. Failed sends and dropped answers go to stderr
 * instead of the text stream.
 */
#include "sim/EventLog.h"

#include <time.h>

#include "wire/Protocol.h"

namespace kvsim {

namespace {

// Seconds as one double, e.g. 12 s and 250000000 ns give 12.25; only differences from m_start
// reach the log.
double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// A user name or password as a quoted C-like literal, so that a newline or a
// control byte in it cannot break or forge a line of the text log.
std::string Quoted(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c > 0x7E) {
            // Four characters plus the terminator, upper-case hex: a name "a\nb" is logged as
            // "a\x0Ab", on one line.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The MAC is read at reply::MAC_ADDRESS only when all of it lies within len; a shorter datagram
// gives "", which Sent leaves out of the text line but still writes as "mac":"".
std::string MacIn(const uint8_t* data, size_t len) {
    using namespace kv;
    return len >= size_t(reply::MAC_ADDRESS + MAC_LEN) ? FormatMac(data + reply::MAC_ADDRESS) : "";
}

}  // namespace

std::string JsonEscape(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\' || c < 0x20 || c > 0x7E) {
            // Six characters plus the terminator.
            char esc[7];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
    return out;
}

// Two lower-case digits a byte, high nibble first: {0x4B, 0x0A} gives "4b0a", and len 0 gives "".
std::string HexBytes(const uint8_t* data, size_t len) {
    static const char digits[] = "0123456789abcdef";
    std::string out(2 * len, '0');
    for (size_t i = 0; i < len; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

// Builds one JSON object and writes it, with its newline, in one go.
class EventLog::Line {
public:
    // The object is left open so Str and Num can append ",key:value" pairs. The time has six
    // decimals (1.5 s gives "t":1.500000). The event name goes in unescaped, as do the keys later;
    // only values pass through JsonEscape.
    Line(double t, const char* event) {
        char head[64];
        std::snprintf(head, sizeof head, "{\"t\":%.6f,\"event\":\"%s\"", t, event);
        m_text = head;
    }
    Line& Str(const char* key, const std::string& value) {
        m_text += std::string(",\"") + key + "\":\"" + JsonEscape(value) + "\"";
        return *this;
    }
    Line& Num(const char* key, long long value) {
        m_text += std::string(",\"") + key + "\":" + std::to_string(value);
        return *this;
    }
    // With a null stream nothing is appended or written. The closing brace and newline are added
    // here, so one WriteTo finishes a Line; the flush lets a reader of the file see each line as
    // soon as its event happens.
    void WriteTo(FILE* f) {
        if (!f) return;
        m_text += "}\n";
        std::fwrite(m_text.data(), 1, m_text.size(), f);
        std::fflush(f);
    }

private:
    std::string m_text;
};

// Neither stream is owned. The start time fixed here is what every "t" is measured from.
EventLog::EventLog(FILE* text, FILE* json) : m_text(text), m_json(json), m_start(Now()) {}

// The text stream is not flushed here, unlike the JSON one in Line::WriteTo.
void EventLog::Text(const std::string& line) {
    if (!m_text) return;
    std::fputs(line.c_str(), m_text);
    std::fputc('\n', m_text);
}

// With one unit the text reads "ready: 1 unit listening on UDP port 3000, answering by broadcast";
// any other count takes "units".
void EventLog::Ready(int port, size_t units, bool unicast, size_t queueLimit) {
    const char* to = unicast ? "unicast" : "broadcast";
    Text("ready: " + std::to_string(units) + (units == 1 ? " unit" : " units") +
         " listening on UDP port " + std::to_string(port) + ", answering by " + to);
    Line(Now() - m_start, "ready")
        .Num("port", port)
        .Num("units", (long long)units)
        .Str("reply_to", to)
        .Num("queue_limit", (long long)queueLimit)
        .WriteTo(m_json);
}

// hex covers only the first kept bytes, while len is the datagram's full length, so hex can have
// fewer than 2*len digits.
void EventLog::Received(const std::string& from, const std::string& to, const uint8_t* data,
                        size_t kept, size_t len, const std::string& kind) {
    Text("recv " + from + " -> " + to + " " + kind + " (" + std::to_string(len) + " bytes)");
    Line(Now() - m_start, "recv")
        .Str("from", from)
        .Str("to", to)
        .Num("len", (long long)len)
        .Str("kind", kind)
        .Str("hex", HexBytes(data, kept))
        .WriteTo(m_json);
}

void EventLog::Ignored(const std::string& from, const std::string& kind, size_t len,
                       const std::string& reason, const std::string& mac) {
    // The JSON keeps the reason code itself; the text gets a sentence for the three known codes
    // and shows any other reason as it stands.
    std::string why = reason;
    if (reason == "unknown-mac") why = "no unit has MAC " + mac;
    if (reason == "bad-length") why = "wrong length for " + kind;
    if (reason == "unknown-magic") why = "neither a request nor a command";
    Text("ignore " + from + " " + kind + " (" + std::to_string(len) + " bytes): " + why);
    Line l(Now() - m_start, "ignore");
    l.Str("from", from).Str("kind", kind).Num("len", (long long)len).Str("reason", reason);
    // The mac field is present in the JSON only when a MAC was given.
    if (!mac.empty()) l.Str("mac", mac);
    l.WriteTo(m_json);
}

void EventLog::AppliedNetwork(const SimUnit& u) {
    const kv::DeviceRecord& r = u.record;
    const std::string mac = kv::FormatMac(r.macAddress());
    const std::string ip = kv::FormatDottedQuad(r.ipAddress());
    const std::string mask = kv::FormatDottedQuad(r.netmask());
    Text("apply KVS " + mac + " ip " + ip + " mask " + mask + " types " + FormatTypes(r) +
         " ports " + FormatPorts(r));
    // The JSON carries the raw port-type code bytes straight from the record, escaped by Str,
    // while the text line uses FormatTypes.
    const std::string types(reinterpret_cast<const char*>(&r.bytes[kv::reply::PORT_TYPE]),
                            kv::SERIAL_PORT_COUNT);
    Line(Now() - m_start, "apply")
        .Str("kind", "KVS")
        .Str("mac", mac)
        .Str("ip", ip)
        .Str("netmask", mask)
        .Str("types", types)
        .Str("ports", FormatPorts(r))
        .WriteTo(m_json);
}

void EventLog::AppliedWireless(const SimUnit& u) {
    const std::string mac = kv::FormatMac(u.record.macAddress());
    const std::string connection(1, char(u.connection));
    // Only the codes '0', '1' and '2' get a meaning; any other byte is shown quoted, with no
    // meaning after it.
    const char* meaning = u.connection == '1'   ? " (Wireless)"
                          : u.connection == '2' ? " (Ethernet)"
                          : u.connection == '0' ? " (none)"
                                                : "";
    // The text quotes with Quoted and the JSON escapes with JsonEscape, so the exact bytes of user
    // and password can be recovered from either log.
    Text("apply KVI " + mac + " connection " + Quoted(connection) + meaning + " user " +
         Quoted(u.userName) + " password " + Quoted(u.password));
    Line(Now() - m_start, "apply")
        .Str("kind", "KVI")
        .Str("mac", mac)
        .Str("connection", connection)
        .Str("user", u.userName)
        .Str("password", u.password)
        .WriteTo(m_json);
}

void EventLog::Sent(const std::string& kind, const std::string& to, const uint8_t* data,
                    size_t len) {
    const std::string mac = MacIn(data, len);
    std::string line = "send " + kind;
    if (!mac.empty()) line += " " + mac;
    // The byte count appears in the text only when the length differs from RECORD_LEN, e.g. for a
    // cut-short reply.
    if (len != size_t(kv::RECORD_LEN)) line += " (" + std::to_string(len) + " bytes)";
    Text(line + " -> " + to);
    Line(Now() - m_start, "send")
        .Str("kind", kind)
        .Str("to", to)
        .Str("mac", mac)
        .Num("len", (long long)len)
        .Str("hex", HexBytes(data, len))
        .WriteTo(m_json);
}

void EventLog::SendFailed(const std::string& kind, const std::string& to,
                          const std::string& reason) {
    // Always on stderr: a reply that never left must not pass unnoticed, even with --quiet.
    std::fprintf(stderr, "kvunit: send %s -> %s failed: %s\n", kind.c_str(), to.c_str(),
                 reason.c_str());
    // Nothing goes to the text stream; the JSON still records the failure, as event "error".
    Line(Now() - m_start, "error")
        .Str("what", "send")
        .Str("kind", kind)
        .Str("to", to)
        .Str("reason", reason)
        .WriteTo(m_json);
}

void EventLog::Dropped(const std::string& kind, size_t limit, unsigned long long dropped) {
    // Always on stderr, like a failed send: answers that never leave must not
    // pass unnoticed, even with --quiet.
    std::fprintf(stderr,
                 "kvunit: %s dropped: %zu answers are already waiting; %llu dropped so far\n",
                 kind.c_str(), limit, dropped);
    // Only stderr and the JSON carry the drop, with the running total of dropped answers.
    Line(Now() - m_start, "drop")
        .Str("kind", kind)
        .Num("limit", (long long)limit)
        .Num("dropped", (long long)dropped)
        .WriteTo(m_json);
}

void EventLog::Stopped(const char* signal, unsigned long long dropped) {
    std::string line = std::string("stop (") + signal + ")";
    // The text mentions drops only when there were any; the JSON always has the count, 0 included.
    if (dropped) line += ", " + std::to_string(dropped) + " answers dropped";
    Text(line);
    Line(Now() - m_start, "stop")
        .Str("signal", signal)
        .Num("dropped", (long long)dropped)
        .WriteTo(m_json);
}

}  // namespace kvsim
