/*
 * Turns found units into text. UnitFields renders one unit as strings in UnitColumns' order, and
 * every writer builds on it: CSV and JSON by pairing the two lists, the table by picking fields
 * out by position. WriteUnits only dispatches on the format. Adding or moving a column therefore
 * moves the positions WriteTable relies on and changes what apply reads back.
 */
#include "cli/UnitTable.h"

#include <algorithm>

#include "cli/Json.h"
#include "cli/Translate.h"
#include "wire/Names.h"

namespace kvcli {

const std::vector<FormatName>& FormatNames() {
    static const std::vector<FormatName> names = {{"table", Format::TABLE},
                                                  {"csv", Format::CSV},
                                                  {"json", Format::JSON},
                                                  {"jsonl", Format::JSONL}};
    return names;
}

const std::vector<std::string>& UnitColumns() {
    static const std::vector<std::string> columns = {
        "mac",   "firmware", "ip",    "netmask", "port1", "type1", "port2",
        "type2", "port3",    "type3", "port4",   "type4", "card"};
    return columns;
}

std::vector<std::string> UnitFields(const FoundUnit& unit) {
    const kv::DeviceRecord& r = unit.record;
    // Positions matter: mac, firmware, ip and netmask take 0 to 3, port k and its type then 4 + 2k
    // and 5 + 2k, and the card comes last.
    std::vector<std::string> f = {
        kv::FormatMac(r.macAddress()), kv::FormatFirmware(r.fwMajor(), r.fwMinor()),
        kv::FormatDottedQuad(r.ipAddress()), kv::FormatDottedQuad(r.netmask())};
    for (int k = 0; k < kv::SERIAL_PORT_COUNT; ++k) {
        f.push_back(std::to_string(r.tcpPort(k)));
        f.push_back(kv::TypeText(r.portTypeCode(k)));
    }
    f.push_back(unit.card);
    return f;
}

// A quote inside is doubled, so say "hi", x becomes "say ""hi"", x"; text with none of the four
// characters is returned as it is.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

namespace {

void WriteCsv(FILE* out, const std::vector<FoundUnit>& units) {
    auto line = [out](const std::vector<std::string>& fields) {
        std::string text;
        for (size_t i = 0; i < fields.size(); ++i) text += (i ? "," : "") + CsvField(fields[i]);
        std::fprintf(out, "%s\n", text.c_str());
    };
    line(UnitColumns());
    for (const FoundUnit& u : units) line(UnitFields(u));
}

void WriteJson(FILE* out, const std::vector<FoundUnit>& units) {
    std::fprintf(out, "[");
    for (size_t u = 0; u < units.size(); ++u)
        std::fprintf(out, "%s%s", u ? ",\n  " : "\n  ", UnitJson(units[u]).c_str());
    // An empty list is "[]"; otherwise each object sits on its own line indented by two spaces,
    // with commas ending all but the last.
    std::fprintf(out, units.empty() ? "]\n" : "\n]\n");
}

// One object a line, the objects of the array: a reader of lines takes each unit whole.
void WriteJsonLines(FILE* out, const std::vector<FoundUnit>& units) {
    for (const FoundUnit& u : units) std::fprintf(out, "%s\n", UnitJson(u).c_str());
}

// One line per serial port; the unit's own columns on its first line only.
// The headings are for people, in their language; the values are the CSV's,
// equipment names included, so that what the table shows can be typed back.
void WriteTable(FILE* out, const std::vector<FoundUnit>& units) {
    // No units means no output at all, not even the headings.
    if (units.empty()) return;
    const std::vector<std::string> head = {
        TrC("table heading", "MAC"),        TrC("table heading", "FIRMWARE"),
        TrC("table heading", "IP ADDRESS"), TrC("table heading", "NETMASK"),
        TrC("table heading", "CARD"),       TrC("table heading", "PORT"),
        TrC("table heading", "TCP"),        TrC("table heading", "EQUIPMENT")};
    std::vector<std::vector<std::string>> rows = {head};
    for (const FoundUnit& u : units) {
        const auto f = UnitFields(u);
        for (int k = 0; k < kv::SERIAL_PORT_COUNT; ++k) {
            const bool first = k == 0;
            // The card, the last field, is shown fifth, before the port columns; f[4 + 2k] and f[5
            // + 2k] are port k's TCP port and equipment.
            rows.push_back({first ? f[0] : "", first ? f[1] : "", first ? f[2] : "",
                            first ? f[3] : "", first ? f[12] : "", std::to_string(k + 1),
                            f[size_t(4 + 2 * k)], f[size_t(5 + 2 * k)]});
        }
    }
    std::vector<size_t> width(head.size(), 0);
    // In characters, not bytes: a heading may hold an accented letter.
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], TextWidth(row[i]));
    for (const auto& row : rows) {
        std::string text;
        for (size_t i = 0; i < row.size(); ++i) {
            text += row[i];
            // Two spaces beyond the widest cell of the column: a width of 10 and "eth0" give 8
            // spaces. The last column gets none, so lines end without trailing blanks.
            if (i + 1 < row.size()) text += std::string(width[i] - TextWidth(row[i]) + 2, ' ');
        }
        std::fprintf(out, "%s\n", text.c_str());
    }
}

}  // namespace

// Matches port1 to port4 only; the type columns hold names and stay strings.
bool IsNumberColumn(const std::string& name) { return name.rfind("port", 0) == 0; }

std::string UnitJson(const FoundUnit& unit, const std::string& before, const std::string& after) {
    const auto& columns = UnitColumns();
    const auto fields = UnitFields(unit);
    std::string text = "{" + before;
    for (size_t i = 0; i < columns.size(); ++i) {
        text += (i ? ", " : "") + JsonString(columns[i]) + ": ";
        // A port is written bare, as the decimal text UnitFields made; every other field goes
        // through JsonString.
        text += IsNumberColumn(columns[i]) ? fields[i] : JsonString(fields[i]);
    }
    return text + after + "}";
}

void WriteUnits(FILE* out, Format format, const std::vector<FoundUnit>& units) {
    switch (format) {
        case Format::CSV:
            WriteCsv(out, units);
            break;
        case Format::JSON:
            WriteJson(out, units);
            break;
        case Format::JSONL:
            WriteJsonLines(out, units);
            break;
        case Format::TABLE:
            WriteTable(out, units);
            break;
    }
}

}  // namespace kvcli
