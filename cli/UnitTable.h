#pragma once
// The units found, written as a table for people or as CSV, JSON or JSON
// lines for scripts. CSV and JSON share one set of field names, which kvctl
// apply reads back; they are part of kvctl's interface (kvctl --help,
// kvctl(1)).
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Scanner.h"

namespace kvcli {

enum class Format { TABLE, CSV, JSON, JSONL };

struct FormatName {
    const char* name;  // as --format takes it
    Format format;
};
// Every value of --format: the parser and the shell completions read them here.
const std::vector<FormatName>& FormatNames();

// mac, firmware, ip, netmask, port1, type1, ... port4, type4, card
const std::vector<std::string>& UnitColumns();

// One unit's fields, in the order of UnitColumns().
std::vector<std::string> UnitFields(const FoundUnit& unit);

void WriteUnits(FILE* out, Format format, const std::vector<FoundUnit>& units);

// The unit as the JSON object of scan's array, braces included:
// {"mac": "00:0A:3B:F1:02:7C", "firmware": "4.12", ..., "card": "eth0"}.
// Ports are numbers. before and after are written ahead of the unit's
// fields and behind them, each "" or members with a trailing or leading ", ".
std::string UnitJson(const FoundUnit& unit, const std::string& before = "",
                     const std::string& after = "");

// Whether the column holds a number in JSON (the TCP ports).
bool IsNumberColumn(const std::string& name);

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

}  // namespace kvcli
