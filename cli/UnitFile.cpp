/*
 * Reads the units file for apply into FileRows, gathering every problem as a line-numbered message
 * instead of stopping at the first. ReadUnitFile strips a byte-order mark and picks JSON or CSV by
 * the first non-space character. Both readers reduce each unit to a map from column name to cell
 * text, which ReadRow parses into a MAC and Changes. After reading, a MAC repeated on another row
 * is an error too, and any error at all leaves the caller no rows.
 */
#include "cli/UnitFile.h"

#include <map>

#include "cli/Json.h"
#include "cli/Translate.h"
#include "cli/UnitTable.h"
#include "cli/Values.h"

namespace kvcli {

namespace {

// Exact match: CSV headings are lowercased before they get here, JSON field names are not, so a
// JSON "MAC" is unknown.
bool KnownColumn(const std::string& name) {
    for (const auto& c : UnitColumns())
        if (c == name) return true;
    return false;
}

std::string ColumnList() {
    std::string list;
    for (const auto& c : UnitColumns()) list += (list.empty() ? "" : ", ") + c;
    return list;
}

// One row's cells by column name; fills row or adds to errors.
void ReadRow(int line, const std::map<std::string, std::string>& cells, FileRow& row,
             std::vector<std::string>& errors) {
    // Keeps going after a bad cell so that one row reports all its faults; the row's fields then
    // hold whatever did parse.
    const std::string at = std::to_string(line);
    auto error = [&](const std::string& why) {
        errors.push_back(Tr("line {line}: {why}", {{"line", at}, {"why", why}}));
    };
    row.line = line;
    const auto mac = cells.find("mac");
    if (mac == cells.end() || Trimmed(mac->second).empty()) {
        error(Tr("no MAC address"));
    } else if (ParseMac(Trimmed(mac->second), row.mac)) {
        row.macRead = true;
    } else {
        error(NotMacMessage(mac->second));
    }
    for (const auto& [name, raw] : cells) {
        const std::string value = Trimmed(raw);
        // mac was read above; firmware and card are skipped whatever they hold.
        if (value.empty() || name == "mac" || name == "firmware" || name == "card") continue;
        if (name == "ip" || name == "netmask") {
            Quad q;
            if (!ParseQuad(value, q)) {
                error(Tr("{column} '{text}' is not an IPv4 address (a.b.c.d)",
                         {{"column", name}, {"text", raw}}));
            } else {
                (name == "ip" ? row.changes.ip : row.changes.netmask) = q;
            }
            continue;
        }
        // Every name left here passed KnownColumn, so it is port1..port4 or type1..type4, and its
        // last digit gives the slot: "type3" gives '3' - '1' = 2.
        const size_t k = size_t(name.back() - '1');  // port1..port4, type1..type4
        if (name.rfind("port", 0) == 0) {
            uint16_t port;
            // A result names the reason the text is no port; none means port was set.
            if (const auto why = ParseTcpPort(value, port)) {
                error(name + " '" + raw + "': " + *why);
            } else {
                row.changes.port[k] = port;
            }
        } else {
            uint8_t code;
            if (!ParseTypeCode(value, code)) {
                error(Tr("{column} '{text}' is no equipment type: give {choices}",
                         {{"column", name}, {"text", raw}, {"choices", TypeChoices()}}));
            } else {
                row.changes.type[k] = code;
            }
        }
    }
}

// Records of RFC 4180 CSV, each with the line it starts on. Quoted fields
// may hold commas, quotes ("") and line breaks.
struct CsvRecord {
    int line;
    std::vector<std::string> fields;
};

// Splits the whole text into records and fails only on a quoted field that runs to the end. For
// a,"b,""c""" the fields are a and b,"c". Text after a closing quote is appended to the same
// field, and a carriage return is dropped outside quotes, so CRLF files read like LF ones.
bool SplitCsv(const std::string& text, std::vector<CsvRecord>& records, std::string& error) {
    int line = 1;
    size_t i = 0;
    // A final newline starts no empty record, since the loop stops once i reaches the end; empty
    // text gives no records.
    while (i < text.size()) {
        CsvRecord rec{line, {}};
        std::string field;
        bool ended = false;
        while (!ended) {
            if (i < text.size() && text[i] == '"') {
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        error = Tr("line {line}: a quoted field does not end",
                                   {{"line", std::to_string(opened)}});
                        return false;
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        if (i < text.size() && text[i] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    // Counting line breaks inside quotes keeps the line numbers of later records
                    // true.
                    if (c == '\n') ++line;
                    field += c;
                }
            }
            while (i < text.size() && text[i] != ',' && text[i] != '\n') {
                if (text[i] != '\r') field += text[i];
                ++i;
            }
            rec.fields.push_back(std::move(field));
            field.clear();
            if (i >= text.size() || text[i] == '\n') {
                ended = true;
                if (i < text.size()) ++line;
            }
            // Steps over the comma or line break that ended the field; at the end of the text it
            // only passes the size.
            ++i;
        }
        records.push_back(std::move(rec));
    }
    return true;
}

// A row of nothing but commas or spaces, as a spreadsheet may leave behind.
bool Blank(const CsvRecord& r) {
    for (const auto& f : r.fields)
        if (!Trimmed(f).empty()) return false;
    return true;
}

void ReadCsv(const std::string& text, std::vector<FileRow>& rows,
             std::vector<std::string>& errors) {
    std::vector<CsvRecord> records;
    std::string error;
    if (!SplitCsv(text, records, error)) {
        errors.push_back(error);
        return;
    }
    std::vector<std::string> header;
    int headerLine = 0;
    for (const CsvRecord& rec : records) {
        // Blank rows and rows whose first cell starts with '#' are skipped before and after the
        // header; every record has at least one field, so fields[0] exists.
        if (Blank(rec) || Trimmed(rec.fields[0]).rfind('#', 0) == 0) continue;
        if (header.empty()) {
            headerLine = rec.line;
            for (const std::string& f : rec.fields) {
                const std::string name = Lower(Trimmed(f));
                if (!KnownColumn(name)) {
                    errors.push_back(
                        Tr("line {line}: unknown column '{name}' (the columns are "
                           "{columns})",
                           {{"line", std::to_string(rec.line)},
                            {"name", f},
                            {"columns", ColumnList()}}));
                } else {
                    for (const auto& h : header)
                        if (h == name)
                            errors.push_back(
                                Tr("line {line}: column '{name}' appears twice",
                                   {{"line", std::to_string(rec.line)}, {"name", name}}));
                }
                header.push_back(name);
            }
            bool hasMac = false;
            for (const auto& h : header) hasMac = hasMac || h == "mac";
            if (!hasMac)
                errors.push_back(Tr("line {line}: the header has no 'mac' column",
                                    {{"line", std::to_string(rec.line)}}));
            // A header with any fault ends the reading, since its rows could not be matched to
            // columns.
            if (!errors.empty()) return;
            continue;
        }
        // A row of the wrong width is reported and skipped, and the rows after it are still
        // checked.
        if (rec.fields.size() != header.size()) {
            errors.push_back(
                Tr("line {line}: {n} fields, but the header (line {header}) has "
                   "{columns}",
                   {{"line", std::to_string(rec.line)},
                    {"n", std::to_string(rec.fields.size())},
                    {"header", std::to_string(headerLine)},
                    {"columns", std::to_string(header.size())}}));
            continue;
        }
        std::map<std::string, std::string> cells;
        for (size_t i = 0; i < header.size(); ++i) cells[header[i]] = rec.fields[i];
        FileRow row;
        ReadRow(rec.line, cells, row, errors);
        // Pushed even if ReadRow found errors: ReadUnitFile drops every row once any error exists,
        // and a row with a readable MAC still takes part in the duplicate check.
        rows.push_back(row);
    }
}

void ReadJson(const std::string& text, std::vector<FileRow>& rows,
              std::vector<std::string>& errors) {
    JsonValue doc;
    std::string error;
    if (!ParseJson(text, doc, error)) {
        errors.push_back(error);
        return;
    }
    if (doc.type != JsonValue::ARRAY) {
        errors.push_back(
            Tr("line {line}: a JSON file of units is an array of objects", {{"line", "1"}}));
        return;
    }
    for (const JsonValue& item : doc.items) {
        const std::string at = std::to_string(item.line);
        if (item.type != JsonValue::OBJECT) {
            errors.push_back(Tr("line {line}: each unit is a JSON object", {{"line", at}}));
            continue;
        }
        std::map<std::string, std::string> cells;
        bool good = true;
        for (const auto& [name, value] : item.members) {
            if (!KnownColumn(name)) {
                errors.push_back(
                    Tr("line {line}: unknown field '{name}' (the fields are "
                       "{columns})",
                       {{"line", at}, {"name", name}, {"columns", ColumnList()}}));
                good = false;
            } else if (cells.count(name)) {
                errors.push_back(Tr("line {line}: field '{name}' appears twice",
                                    {{"line", at}, {"name", name}}));
                good = false;
            } else if (value.type == JsonValue::STRING || value.type == JsonValue::NUMBER) {
                cells[name] = value.text;
            } else if (value.type != JsonValue::NUL) {
                errors.push_back(
                    Tr("line {line}: field '{name}' holds neither a string nor a "
                       "number",
                       {{"line", at}, {"name", name}}));
                good = false;
            }
        }
        // An object with a bad field yields no row, so its MAC is not checked for duplicates.
        if (!good) continue;
        FileRow row;
        ReadRow(item.line, cells, row, errors);
        rows.push_back(row);
    }
}

}  // namespace

bool ReadUnitFile(const std::string& given, std::vector<FileRow>& rows,
                  std::vector<std::string>& errors) {
    // A spreadsheet may start its CSV with a byte-order mark.
    const std::string text = given.rfind("\xEF\xBB\xBF", 0) == 0 ? given.substr(3) : given;
    std::vector<FileRow> read;
    const size_t first = text.find_first_not_of(" \t\r\n");
    // A lone object goes to ReadJson too, which reports that the file must be an array.
    if (first != std::string::npos && (text[first] == '[' || text[first] == '{')) {
        ReadJson(text, read, errors);
    } else {
        ReadCsv(text, read, errors);
    }
    // Only when nothing else went wrong: an empty file, a CSV with just a header, or "[]".
    if (errors.empty() && read.empty()) errors.push_back(Tr("no units in the file"));
    // The same unit twice would be configured twice, the second undoing the first.
    std::map<Mac, int> seen;
    for (const FileRow& row : read) {
        if (!row.macRead) continue;  // its own error says why
        const auto [it, fresh] = seen.emplace(row.mac, row.line);
        if (!fresh)
            errors.push_back(Tr("line {line}: {mac} is already on line {first}",
                                {{"line", std::to_string(row.line)},
                                 {"mac", MacText(row.mac)},
                                 {"first", std::to_string(it->second)}}));
    }
    // No partial result: one error anywhere empties rows, even rows that read well.
    if (!errors.empty()) {
        rows.clear();
        return false;
    }
    rows = std::move(read);
    return true;
}

}  // namespace kvcli
