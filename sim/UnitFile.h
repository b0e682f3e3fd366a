#pragma once
// Units read from a text file, one a line:
//   MAC FIRMWARE IP NETMASK TYPES PORTS
//   00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004
// Fields are separated by blanks or tabs; '#' starts a comment; blank lines
// are skipped. TYPES is four code characters (any printable ASCII but '#'),
// PORTS four numbers 0..65535 separated by commas.
#include <istream>
#include <string>
#include <vector>

#include "sim/SimUnit.h"

namespace kvsim {

// False with a reason ("bad IP address '1.2.3'") when the line is not a unit.
bool ParseUnitLine(const std::string& line, SimUnit& out, std::string& error);

// Every unit of the stream. On failure error reads "line N: reason"; a MAC
// that appears twice and a stream without units are failures too, since a
// command must name exactly one unit.
bool LoadUnits(std::istream& in, std::vector<SimUnit>& out, std::string& error);

}  // namespace kvsim
