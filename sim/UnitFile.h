#pragma once
// Units read from a text file, one a line:
//   MAC FIRMWARE IP NETMASK TYPES PORTS
//   00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004
// Fields are separated by blanks or tabs; '#' starts a comment; blank lines
// are skipped. TYPES is four code characters (any printable ASCII but '#'),
// PORTS four numbers 0..65535 separated by commas.
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "sim/SimUnit.h"

namespace kvsim {

// A unit line is under 100 bytes; the bounds keep a file that is no unit
// file (/dev/zero, a binary) from being read into memory whole. 10,000
// units with long comments still fit.
constexpr size_t MAX_LINE_LEN = 1024;             // bytes of one line, without its newline
constexpr size_t MAX_FILE_LEN = size_t(4) << 20;  // bytes of the whole file

// False with a reason ("bad IP address '1.2.3'") when the line is not a unit.
bool ParseUnitLine(const std::string& line, SimUnit& out, std::string& error);

// Every unit of the stream. On failure error reads "line N: reason"; a MAC
// that appears twice and a stream without units are failures too, since a
// command must name exactly one unit, and so are a line or a file longer
// than the bounds above and more units than kvunit plays (MAX_UNITS).
// Whatever the reason quotes of the file is escaped (\xHH for every byte
// outside printable ASCII, and for quote and backslash), so a message never
// carries terminal control sequences and a NUL byte does not cut it short.
bool LoadUnits(std::istream& in, std::vector<SimUnit>& out, std::string& error);

}  // namespace kvsim
