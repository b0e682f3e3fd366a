#pragma once
// The units found, written as a table for people or as CSV or JSON for
// scripts. CSV and JSON share one set of field names, which kvctl apply reads
// back; they are part of kvctl's interface (kvctl --help, kvctl(1)).
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Scanner.h"

namespace kvcli {

enum class Format { TABLE, CSV, JSON };

// mac, firmware, ip, netmask, port1, type1, ... port4, type4, card
const std::vector<std::string>& UnitColumns();

// One unit's fields, in the order of UnitColumns().
std::vector<std::string> UnitFields(const FoundUnit& unit);

void WriteUnits(FILE* out, Format format, const std::vector<FoundUnit>& units);

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

}  // namespace kvcli
