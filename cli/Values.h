#pragma once
// The values kvctl reads from its command line and files, and writes back:
// MAC and IPv4 addresses, TCP ports with the wizard's messages, equipment
// types by name or code, durations, and 8-bit text for the units.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kvcli {

using Mac = std::array<uint8_t, 6>;
using Quad = std::array<uint8_t, 4>;

// ASCII letters made lower case; the rest as it is.
std::string Lower(std::string s);
// Without leading and trailing blanks and tabs.
std::string Trimmed(const std::string& s);

// "00:0A:3B:F1:02:7C" or with '-' between the bytes; either case.
bool ParseMac(const std::string& text, Mac& out);
// Why text is not a MAC address, for people.
std::string NotMacMessage(const std::string& text);
// Four decimal fields 0-255: "192.168.1.50".
bool ParseQuad(const std::string& text, Quad& out);

// A TCP port as the wizard's form reads it: digits only (blanks around are
// allowed), then 1-65535. nullopt when taken, otherwise the wizard's message
// (in the wizard's words in the user's language).
std::optional<std::string> ParseTcpPort(const std::string& text, uint16_t& out);

// An equipment type: its name in the wizard's list (any case), its code as
// the unit reports it ('1'..'9', 'A', ';', or '0' for none), or any code
// byte as 0xNN. False for anything else. Every text kv::TypeText
// (wire/Names.h) writes reads back as the same byte.
bool ParseTypeCode(const std::string& text, uint8_t& code);
// The one-line list of what ParseTypeCode takes, for messages.
std::string TypeChoices();

// Seconds as a decimal number ("2", "0.5") within [min, max].
bool ParseSeconds(const std::string& text, double min, double max, double& out);
// "2.5 s"
std::string FormatSeconds(double s);

// UTF-8 text as the units' 8-bit characters (Latin-1), as the wizard sends
// what was typed. False with the reason when a character lies outside
// Latin-1 or the text is not UTF-8; the reason never quotes the text.
bool Latin1FromUtf8(const std::string& utf8, std::string& latin1, std::string& why);

// "4B 56 53 C0 ..."
std::string HexBytes(const uint8_t* data, size_t len);

}  // namespace kvcli
