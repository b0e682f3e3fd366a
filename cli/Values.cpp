/*
 * Parses and formats the text values kvctl takes from its command line and files: MAC and dotted
 * IPv4 addresses, TCP ports, equipment type codes, seconds, and UTF-8 text narrowed to Latin-1
 * bytes. Each parser checks the whole text first and writes its output only on success, so a
 * failed call leaves the caller's value as it was. Messages for people go through Tr, and
 * ParseTcpPort uses the shared wire messages so that its words match the wizard's. HexDigit is the
 * one helper shared by ParseMac and ParseTypeCode.
 */
#include "cli/Values.h"

#include <cstdio>
#include <cstdlib>

#include "cli/Translate.h"
#include "wire/Codes.h"
#include "wire/Messages.h"
#include "wire/Names.h"
#include "wire/Protocol.h"

namespace kvcli {

namespace {

// Gives 0-15 for a hex digit in either case, or -1 for any other character; callers test for -1
// before combining two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string Trimmed(const std::string& s) {
    const size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    // The length runs from begin to one past the last non-blank: for "  ab " begin is 2 and the
    // last non-blank is 3, so substr(2, 2) gives "ab".
    return s.substr(begin, s.find_last_not_of(" \t") + 1 - begin);
}

bool ParseMac(const std::string& text, Mac& out) {
    // 17 is six two-digit bytes plus five separators. The character after the first byte fixes the
    // separator, and every later one must match it, so "00:0A-3B:F1:02:7C" fails.
    if (text.size() != 17) return false;
    const char separator = text[2];
    if (separator != ':' && separator != '-') return false;
    Mac mac{};
    for (size_t i = 0; i < 6; ++i) {
        const size_t at = 3 * i;
        if (i > 0 && text[at - 1] != separator) return false;
        const int hi = HexDigit(text[at]), lo = HexDigit(text[at + 1]);
        if (hi < 0 || lo < 0) return false;
        // "0A" gives 0 * 16 + 10 = 10.
        mac[i] = uint8_t(hi * 16 + lo);
    }
    out = mac;
    return true;
}

std::string NotMacMessage(const std::string& text) {
    return Tr("'{text}' is not a MAC address (six hexadecimal bytes: 00:0A:3B:F1:02:7C)",
              {{"text", text}});
}

bool ParseQuad(const std::string& text, Quad& out) {
    Quad q{};
    size_t i = 0;
    for (int field = 0; field < 4; ++field) {
        if (field > 0) {
            if (i >= text.size() || text[i] != '.') return false;
            ++i;
        }
        const size_t start = i;
        unsigned value = 0;
        // A field takes at most three digits, so "1234.0.0.1" stops at 123 and then fails for want
        // of a dot. "256" fails the range test. Leading zeros are taken, so "010" reads as 10.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 3)
            value = value * 10 + unsigned(text[i++] - '0');
        if (i == start || value > 255) return false;
        q[size_t(field)] = uint8_t(value);
    }
    // Trailing text, such as a fifth field, fails here.
    if (i != text.size()) return false;
    out = q;
    return true;
}

std::optional<std::string> ParseTcpPort(const std::string& text, uint16_t& out) {
    const std::string digits = Trimmed(text);
    uint64_t value = 0;
    bool number = !digits.empty();
    for (const char c : digits) {
        // Accumulation stops once value passes 0xFFFFFFFF, so no string of digits can overflow
        // uint64_t. Such a number is reported as not a whole number rather than as out of range:
        // "4294967296" gets the first message, "70000" the range message.
        if (c < '0' || c > '9' || value > 0xFFFFFFFFu) {
            number = false;
            break;
        }
        value = value * 10 + uint64_t(c - '0');
    }
    if (!number || value > 0xFFFFFFFFu)
        return TrShared(kv::MESSAGES_CONTEXT, kv::WHOLE_NUMBER_MESSAGE);
    if (value < 1 || value > 65535)
        return kv::RangeMessage(1, 65535, TrShared(kv::MESSAGES_CONTEXT, kv::RANGE_MESSAGE));
    out = uint16_t(value);
    return std::nullopt;
}

bool ParseTypeCode(const std::string& given, uint8_t& code) {
    const std::string text = Trimmed(given);
    if (text.size() == 1) {
        char c = text[0];
        // '0' stands for "none" and is checked apart from IsListCode. A lower-case 'a' becomes the
        // 'A' the unit reports. No single character ever reaches the name list.
        if (c == 'a') c = 'A';
        if (c == '0' || kv::IsListCode(uint8_t(c))) {
            code = uint8_t(c);
            return true;
        }
        return false;
    }
    // The 0xNN form takes any byte, including codes outside the list: "0x3B" gives 3 * 16 + 11 =
    // 59.
    if (text.size() == 4 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const int hi = HexDigit(text[2]), lo = HexDigit(text[3]);
        if (hi < 0 || lo < 0) return false;
        code = uint8_t(hi * 16 + lo);
        return true;
    }
    // Names are compared after ASCII lower-casing, and the list position is turned into a code by
    // PortTypeCodeFromIndex.
    const auto& names = kv::DeviceTypeNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (Lower(names[i]) == Lower(text)) {
            code = kv::PortTypeCodeFromIndex(int(i));
            return true;
        }
    }
    return false;
}

std::string TypeChoices() {
    //: The names are given in English, as the list in kvctl --help shows them.
    return Tr(
        "a name from the wizard's list (see kvctl --help), a code 1-9, A, ; or 0 (none), "
        "or 0xNN");
}

bool ParseSeconds(const std::string& text, double min, double max, double& out) {
    // Only digits and at most one dot, up to 12 characters, so strtod never sees a sign, an
    // exponent, "inf" or "nan". ".5" and "5." pass, while "." alone fails for want of a digit.
    if (text.empty() || text.size() > 12) return false;
    bool dot = false, digit = false;
    for (const char c : text) {
        if (c == '.' && !dot) {
            dot = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    if (!digit) return false;
    const double v = std::strtod(text.c_str(), nullptr);
    if (!(v >= min && v <= max)) return false;
    out = v;
    return true;
}

std::string FormatSeconds(double s) {
    char text[32];
    // One decimal place, so a value finer than a tenth is shown rounded.
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

bool Latin1FromUtf8(const std::string& utf8, std::string& latin1, std::string& why) {
    std::string bytes;
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t c = uint8_t(utf8[i]);
        if (c < 0x80) {
            bytes += char(c);
            ++i;
            continue;
        }
        // A two-byte sequence 0xC2/0xC3 + continuation holds U+0080..U+00FF;
        // every longer or higher one lies outside Latin-1.
        if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() &&
            (uint8_t(utf8[i + 1]) & 0xC0) == 0x80) {
            // "é" is C3 A9: (0x03 << 6) | 0x29 = 0xE9.
            bytes += char(((c & 0x03) << 6) | (uint8_t(utf8[i + 1]) & 0x3F));
            i += 2;
            continue;
        }
        // Any other lead byte: its length is taken from the lead byte and its continuation bytes
        // are checked, telling a character beyond Latin-1 apart from bytes that are not UTF-8.
        // Lead bytes 0x80-0xC1 and 0xF5-0xFF give len 0 and count as not UTF-8.
        size_t len = 0;
        if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4;
        bool valid = len > 0 && i + len <= utf8.size();
        for (size_t k = 1; valid && k < len; ++k) valid = (uint8_t(utf8[i + k]) & 0xC0) == 0x80;
        // bytes.size() + 1 is the character's position, because each earlier character gave one
        // byte. i + 1 is the byte's position in the input.
        why = valid ? Tr("character {n} lies outside Latin-1, the 8-bit characters a unit takes",
                         {{"n", std::to_string(bytes.size() + 1)}})
                    : Tr("it is not UTF-8 text (byte {n})", {{"n", std::to_string(i + 1)}});
        return false;
    }
    // latin1 is replaced only here, after the whole text has converted.
    latin1 = std::move(bytes);
    return true;
}

std::string HexBytes(const uint8_t* data, size_t len) {
    std::string text;
    char hex[4];
    for (size_t i = 0; i < len; ++i) {
        // The first byte is written without a leading blank. The 4-byte buffer holds " XX" and its
        // terminator.
        std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", data[i]);
        text += hex;
    }
    return text;
}

}  // namespace kvcli
