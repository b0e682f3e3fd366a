/*
 * Reads simulated units from a text stream. LoadUnits pulls bytes through ReadLine, which enforces
 * the line and file bounds, skips comments and blank lines, and passes each remaining line to
 * ParseUnitLine. ParseUnitLine splits the line into six blank-separated fields, converts them with
 * ParseBytes, ParseTypes and ParsePorts, and builds the unit with MakeUnit. The first failure
 * stops the load with "line N:" in front of the reason, and file text shown in messages passes
 * through Quote. out changes only once the whole stream is accepted.
 */
#include "sim/UnitFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "sim/Options.h"

namespace kvsim {

namespace {

// A field of the file as a message quotes it: in single quotes, every byte
// outside printable ASCII (and the quote and backslash) as \xHH.
std::string Quote(const std::string& bytes) {
    std::string out = "'";
    for (unsigned char c : bytes) {
        // For example, a tab becomes \x09 and a single quote becomes \x27. hex holds the four
        // characters plus the NUL.
        if (c < 0x20 || c > 0x7E || c == '\'' || c == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "'";
}

enum class LineRead { Line, End, TooLong };

// One line without its newline, kept only up to MAX_LINE_LEN bytes;
// consumed counts every byte taken from the stream.
LineRead ReadLine(std::streambuf& in, std::string& line, size_t& consumed) {
    line.clear();
    // Bytes are taken one at a time from the buffer, so no more than MAX_LINE_LEN bytes of a line
    // are ever stored.
    for (int c; (c = in.sbumpc()) != std::char_traits<char>::eof();) {
        ++consumed;
        if (c == '\n') return LineRead::Line;
        // The newline test comes first, so a line of exactly MAX_LINE_LEN bytes is accepted. Only
        // a further non-newline byte makes it TooLong.
        if (line.size() == MAX_LINE_LEN) return LineRead::TooLong;
        line += char(c);
    }
    // A last line without a newline still counts. An empty remainder means the stream has ended.
    return line.empty() ? LineRead::End : LineRead::Line;
}

// Strict decimal: digits only, no sign, no blanks, at most max.
bool ParseNumber(const std::string& text, unsigned long max, unsigned long& out) {
    // Leading zeros count toward the ten digits, so "04001" is accepted as 4001.
    if (text.empty() || text.size() > 10) return false;
    unsigned long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + unsigned(c - '0');
    }
    if (v > max) return false;
    out = v;
    return true;
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    // getline drops a trailing empty field, so one is added back. This makes "4." split into "4"
    // and "", and the empty part then fails ParseNumber.
    if (!text.empty() && text.back() == sep) parts.push_back("");
    return parts;
}

bool ParseBytes(const std::string& text, char sep, size_t count, int base, uint8_t* out) {
    const auto parts = Split(text, sep);
    if (parts.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        const std::string& p = parts[i];
        if (base == 16) {
            if (p.size() != 2) return false;
            char* end = nullptr;
            const unsigned long v = std::strtoul(p.c_str(), &end, 16);
            // strtoul must consume both characters, and the first must be a hex digit. This
            // rejects " F", "+F" and "-F", which strtoul alone would accept.
            if (*end != '\0' || !std::isxdigit(static_cast<unsigned char>(p[0]))) return false;
            out[i] = uint8_t(v);
        } else {
            unsigned long v;
            if (!ParseNumber(p, 255, v)) return false;
            out[i] = uint8_t(v);
        }
    }
    return true;
}

// Four code characters, each a printable non-blank byte ("1A;0").
bool ParseTypes(const std::string& text, uint8_t* out) {
    if (text.size() != 4) return false;
    for (char c : text)
        if (c <= 0x20 || c >= 0x7F) return false;
    std::memcpy(out, text.data(), 4);
    return true;
}

// Four TCP ports separated by commas ("4001,4002,4003,4004").
bool ParsePorts(const std::string& text, uint16_t* out) {
    const auto parts = Split(text, ',');
    if (parts.size() != 4) return false;
    for (size_t k = 0; k < 4; ++k) {
        unsigned long v;
        if (!ParseNumber(parts[k], 65535, v)) return false;
        out[k] = uint16_t(v);
    }
    return true;
}

}  // namespace

bool ParseUnitLine(const std::string& line, SimUnit& out, std::string& error) {
    // Comments are stripped again here because ParseUnitLine may be called without LoadUnits.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> f;
    // Extraction splits on any whitespace, so tabs and a CRLF file's \r separate fields too.
    for (std::string word; in >> word;) f.push_back(word);
    if (f.size() != 6) {
        error = "expected 6 fields (MAC FIRMWARE IP NETMASK TYPES PORTS), found " +
                std::to_string(f.size());
        return false;
    }
    uint8_t mac[6], fw[2], ip[4], mask[4], types[4];
    uint16_t ports[4];
    if (!ParseBytes(f[0], ':', 6, 16, mac)) {
        error = "bad MAC address " + Quote(f[0]) + " (want six hex pairs like 00:0A:3B:F1:02:7C)";
        return false;
    }
    if (!ParseBytes(f[1], '.', 2, 10, fw)) {
        error = "bad firmware " + Quote(f[1]) + " (want MAJOR.MINOR, each 0..255)";
        return false;
    }
    if (!ParseBytes(f[2], '.', 4, 10, ip)) {
        error = "bad IP address " + Quote(f[2]);
        return false;
    }
    if (!ParseBytes(f[3], '.', 4, 10, mask)) {
        error = "bad netmask " + Quote(f[3]);
        return false;
    }
    if (!ParseTypes(f[4], types)) {
        error = "bad types " + Quote(f[4]) + " (want four code characters like 1A;0)";
        return false;
    }
    if (!ParsePorts(f[5], ports)) {
        error =
            "bad ports " + Quote(f[5]) + " (want four numbers 0..65535 like 4001,4002,4003,4004)";
        return false;
    }
    out = MakeUnit(mac, fw[0], fw[1], ip, mask, types, ports);
    return true;
}

bool LoadUnits(std::istream& in, std::vector<SimUnit>& out, std::string& error) {
    std::vector<SimUnit> units;
    std::set<std::string> macs;
    std::string line;
    size_t consumed = 0;
    std::streambuf* buf = in.rdbuf();
    // A stream without a buffer skips the loop and ends as "no units in the file".
    for (int number = 1; buf; ++number) {
        const LineRead r = ReadLine(*buf, line, consumed);
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (r == LineRead::TooLong)
            return fail("longer than " + std::to_string(MAX_LINE_LEN) + " bytes");
        // consumed includes every newline and is checked after each line. A file crossing 4 MiB
        // partway through a line is therefore blamed on that line.
        if (consumed > MAX_FILE_LEN)
            return fail("the file is longer than " + std::to_string(MAX_FILE_LEN) + " bytes");
        if (r == LineRead::End) break;

        const std::string content = line.substr(0, line.find('#'));
        // Lines holding only blanks, tabs or \r are skipped, which lets CRLF files have empty
        // lines.
        if (content.find_first_not_of(" \t\r") == std::string::npos) continue;
        SimUnit u;
        std::string why;
        if (!ParseUnitLine(content, u, why)) return fail(why);
        // MACs are compared as text formatted from the parsed bytes, so "0a" and "0A" in the file
        // collide.
        const std::string mac = kv::FormatMac(u.record.macAddress());
        if (!macs.insert(mac).second)
            return fail("MAC " + mac + " is already used by another unit");
        // The count is tested before each push, so exactly MAX_UNITS units load and the next unit
        // line fails.
        if (units.size() == size_t(MAX_UNITS))
            return fail("more than " + std::to_string(MAX_UNITS) + " units");
        units.push_back(std::move(u));
    }
    if (units.empty()) {
        error = "no units in the file";
        return false;
    }
    out = std::move(units);
    return true;
}

}  // namespace kvsim
