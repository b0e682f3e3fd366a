// The files kvctl writes and reads back, without a network: the CSV and
// JSON of a scan, the apply file with its line numbers, the merge of a row
// with a unit's reply, and the wizard's port rules on the result.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Changes.h"
#include "cli/Doctor.h"
#include "cli/Json.h"
#include "cli/UnitFile.h"
#include "cli/UnitTable.h"
#include "tests/support/Replies.h"
#include "wire/Commands.h"

namespace {

using namespace kvcli;

// Sends the writer's output through a temporary file and reads all of it back, so tests compare
// the exact bytes kvctl would put in a file.
std::string Written(Format format, const std::vector<FoundUnit>& units) {
    FILE* f = std::tmpfile();
    WriteUnits(f, format, units);
    std::rewind(f);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
}

// Units whose every type code differs, including codes no list entry has.
std::vector<FoundUnit> OddUnits() {
    // Each row is copied over reply bytes 19-22, which makes every unit's codes differ; the rows
    // mix known codes with bytes such as ',', ';' and '"' that the CSV and JSON writers must carry
    // intact.
    const uint8_t codes[][4] = {
        {'1', 'A', ';', '0'}, {':', 0x00, 0xFF, '"'}, {'9', '5', ',', 0x04}};
    std::vector<FoundUnit> units;
    for (int i = 0; i < 3; ++i) {
        kvtest::Reply r = kvtest::UnitReply(i + 1);
        std::memcpy(&r[19], codes[i], 4);
        // Unit i+1 gets low byte i. For the first unit, 0 makes port1 0x0F00, the value the JSON
        // test expects.
        r[24] = uint8_t(i);  // port 1's low byte
        // The third unit's card name holds a comma, so its CSV field must be quoted.
        units.push_back({kv::DeviceRecord::FromBytes(r.data()), i == 2 ? "eth,1" : "kv0"});
    }
    return units;
}

// Read back whole, every row restates its unit byte for byte: the command
// built from it equals the reply's bytes 5-30.
TEST(UnitFiles, ScanOutputReadsBackToTheSameSettings) {
    const auto units = OddUnits();
    for (const Format format : {Format::CSV, Format::JSON}) {
        SCOPED_TRACE(format == Format::CSV ? "csv" : "json");
        std::vector<FileRow> rows;
        std::vector<std::string> errors;
        // A format that reads back without errors must give one row per unit, in the order they
        // were written.
        ASSERT_TRUE(ReadUnitFile(Written(format, units), rows, errors)) << errors.front();
        ASSERT_EQ(rows.size(), units.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(0, std::memcmp(rows[i].mac.data(), units[i].record.macAddress(), 6));
            // Line 1 holds the CSV header or the JSON's opening bracket.
            EXPECT_EQ(rows[i].line, int(i) + 2);
            // The row's changes are applied to the unit's own record. Since every field is
            // restated, a mismatch here means a field was written or read wrongly.
            const auto c = kv::BuildNetworkCommand(Merged(units[i].record, rows[i].changes));
            // The comparison skips the command's first three bytes and the reply's first five,
            // then runs to the end of the command.
            EXPECT_TRUE(std::equal(c.begin() + 3, c.end(), units[i].record.bytes.begin() + 5))
                << "row " << i;
            // Every field was restated, so nothing came from the unit.
            EXPECT_TRUE(rows[i].changes.ip && rows[i].changes.netmask);
            // Every one of the four ports and four types must count as given.
            for (size_t k = 0; k < 4; ++k)
                EXPECT_TRUE(rows[i].changes.port[k] && rows[i].changes.type[k]);
        }
    }
}

// An independent parser sees the fields with their documented names and kinds.
TEST(UnitFiles, JsonIsValidWithDocumentedFields) {
    const auto units = OddUnits();
    const std::string text = Written(Format::JSON, units);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text;
    ASSERT_TRUE(doc.isArray());
    const QJsonArray array = doc.array();
    ASSERT_EQ(array.size(), 3);
    const QJsonObject first = array[0].toObject();
    QStringList keys;
    // With equal key counts and every column present, the object can hold no extra key.
    for (const auto& c : UnitColumns()) keys << QString::fromStdString(c);
    EXPECT_EQ(first.keys().size(), keys.size());
    for (const QString& k : keys) EXPECT_TRUE(first.contains(k)) << k.toStdString();
    EXPECT_EQ(first["mac"].toString(), "00:0A:3B:00:00:01");
    EXPECT_EQ(first["firmware"].toString(), "4.12");
    EXPECT_EQ(first["ip"].toString(), "10.0.0.9");
    EXPECT_EQ(first["netmask"].toString(), "255.255.255.0");
    // Ports are JSON numbers, not strings.
    EXPECT_TRUE(first["port1"].isDouble());
    EXPECT_EQ(first["port1"].toInt(), 0x0F00);
    EXPECT_EQ(first["port4"].toInt(), 4004);
    EXPECT_EQ(first["type1"].toString(), "Digital temperature probe");
    // A code with no list entry is written as its hex value.
    EXPECT_EQ(first["type4"].toString(), "0x30");
    // The second unit's fourth code is the '"' byte from OddUnits, written as 0x22.
    EXPECT_EQ(array[1].toObject()["type4"].toString(), "0x22");
    EXPECT_EQ(array[2].toObject()["card"].toString(), "eth,1");
    EXPECT_EQ(Written(Format::JSON, {}), "[]\n");
}

TEST(UnitFiles, CsvHasAHeaderAndQuotesWhatNeedsIt) {
    const std::string text = Written(Format::CSV, OddUnits());
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "mac,firmware,ip,netmask,port1,type1,port2,type2,port3,type3,port4,type4,card");
    // The closing quote is followed directly by the line end, so card is the last column.
    EXPECT_NE(text.find(",\"eth,1\"\n"), std::string::npos) << text;
    // An empty list writes only the header line, newline included.
    EXPECT_EQ(Written(Format::CSV, {}), text.substr(0, text.find('\n') + 1));
    // An inner quote is doubled and the whole field is then quoted.
    EXPECT_EQ(CsvField("a\"b"), "\"a\"\"b\"");
}

// Cells left empty (or left out) keep the unit's own value.
TEST(UnitFiles, EmptyCellsAndMissingColumnsKeepTheUnitsValues) {
    // The CSV file starts with a byte-order mark and has a capitalised, space-padded header, a
    // blank line, a comment line and a CRLF ending, all of which the reader must accept. The JSON
    // file gives null for an unchanged cell and a card value that is ignored.
    const std::string files[] = {
        "\xEF\xBB\xBFMAC, port2 ,type4\n"
        "00:0A:3B:00:00:01,,\n"
        "\n"
        "# a comment\n"
        "00:0A:3B:00:00:02,4100,Power control\r\n",
        "[{\"mac\": \"00:0A:3B:00:00:01\", \"port2\": null},\n"
        " {\"mac\": \"00:0A:3B:00:00:02\",\n"
        "  \"port2\": 4100, \"type4\": \"6\", \"card\": \"ignored\"}]",
    };
    for (const std::string& file : files) {
        std::vector<FileRow> rows;
        std::vector<std::string> errors;
        ASSERT_TRUE(ReadUnitFile(file, rows, errors)) << errors.front();
        ASSERT_EQ(rows.size(), 2u);
        // Both rows are merged onto the same unit's record whatever their MAC, so only the changes
        // matter here.
        const kv::DeviceRecord unit = kv::DeviceRecord::FromBytes(kvtest::UnitReply(1).data());
        const kv::UnitSettings same = Merged(unit, rows[0].changes);
        EXPECT_EQ(kv::BuildNetworkCommand(same), kv::BuildNetworkCommand(kv::SettingsOf(unit)));
        const kv::UnitSettings edited = Merged(unit, rows[1].changes);
        EXPECT_EQ(edited.tcpPort[1], 4100);
        // The CSV's "Power control" and the JSON's "6" must both give code '6'.
        EXPECT_EQ(edited.typeCode[3], '6');
        EXPECT_EQ(Differences(edited, same),
                  "port2 4100 (not 4002), type4 Power control (not 0x30)");
        EXPECT_EQ(rows[1].line, file[0] == '[' ? 2 : 5);
    }
}

// Every bad row is named with its line, all at once, and no row is kept.
TEST(UnitFiles, BadRowsAreReportedWithTheirLines) {
    struct Case {
        std::string file;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"mac,ip,port1,type1\n"
         "00:0A:3B:00:00:01,10.0.0.1,4001,1\n"
         "00:0A:3B:00:00:0Z,10.0.0.2,4002,1\n"
         "00:0A:3B:00:00:03,10.0.0.300,70000,Toaster\n"
         "\"00:0A:3B:00:00:01\",,,\n"
         "00:0A:3B:00:00:04,1.2.3.4\n",
         {"line 3: '00:0A:3B:00:00:0Z' is not a MAC address",
          "line 4: ip '10.0.0.300' is not an IPv4 address",
          "line 4: port1 '70000': Enter a number between 1 and 65535.",
          "line 4: type1 'Toaster' is no equipment type",
          "line 6: 2 fields, but the header (line 1) has 4",
          "line 5: 00:0A:3B:00:00:01 is already on line 2"}},
        {"mac,prot1\n00:0A:3B:00:00:01,4001\n", {"line 1: unknown column 'prot1'"}},
        {"ip\n1.2.3.4\n", {"line 1: the header has no 'mac' column"}},
        {"mac,mac\n", {"line 1: column 'mac' appears twice"}},
        {"mac\n\"00:0A:3B:00:00:01\n", {"line 2: a quoted field does not end"}},
        {"mac,port1\n,4001\n", {"line 2: no MAC address"}},
        {"mac\n", {"no units in the file"}},
        {"", {"no units in the file"}},
        {"[]", {"no units in the file"}},
        {"[{\"mac\": \"00:0A:3B:00:00:01\", \"port1\": \"abc\"},\n"
         " {\"mac\": \"00:0A:3B:00:00:02\", \"porta\": 1},\n"
         " {\"mac\": \"00:0A:3B:00:00:03\", \"ip\": [1]},\n"
         " 7]",
         {"line 1: port1 'abc': Enter a whole number (digits only).",
          "line 2: unknown field 'porta'", "line 3: field 'ip' holds neither",
          "line 4: each unit is a JSON object"}},
        {"[{\"mac\": \"00:0A:3B:00:00:01\"},\n{\"mac\": 1", {"line 2, column 10: "}},
        {"{\"mac\": \"00:0A:3B:00:00:01\"}", {"line 1: a JSON file of units is an array"}},
        {"[" + std::string(100, '[') + std::string(100, ']') + "]", {"nested too deeply"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 60));
        // Starting with one row checks that a failed read also clears rows.
        std::vector<FileRow> rows(1);
        std::vector<std::string> errors;
        EXPECT_FALSE(ReadUnitFile(c.file, rows, errors));
        EXPECT_TRUE(rows.empty());
        // The counts must match, and each expected message must be found somewhere in the list;
        // order is not checked, so the line-6 field-count error may come before the line-5
        // duplicate.
        ASSERT_EQ(errors.size(), c.errors.size()) << (errors.empty() ? "" : errors.front());
        for (size_t i = 0; i < errors.size(); ++i) {
            bool found = false;
            for (const std::string& e : errors)
                found = found || e.find(c.errors[i]) != std::string::npos;
            EXPECT_TRUE(found) << c.errors[i];
        }
    }
}

TEST(Json, StringsAndEscapes) {
    JsonValue v;
    std::string error;
    // The raw string holds escaped quote, backslash, slash and newline, a BMP escape and a
    // surrogate pair, and a number whose text is kept as written.
    ASSERT_TRUE(ParseJson(R"(["a\"b\\c\/\n", "\u00e9\ud83d\ude42", -1.5e3, true, null])", v, error))
        << error;
    ASSERT_EQ(v.items.size(), 5u);
    EXPECT_EQ(v.items[0].text, "a\"b\\c/\n");
    EXPECT_EQ(v.items[1].text, "\xC3\xA9\xF0\x9F\x99\x82");
    EXPECT_EQ(v.items[2].text, "-1.5e3");
    EXPECT_TRUE(v.items[3].boolean);
    EXPECT_EQ(v.items[4].type, JsonValue::NUL);
    // The inputs refused are a trailing comma, a lone high surrogate, a raw newline inside a
    // string, a number with a leading zero and trailing letter, a missing colon, data after the
    // value, a cut-short literal and an unknown escape.
    for (const char* bad :
         {"[1,]", "[\"\\ud800\"]", "\"a\nb\"", "[01x]", "{\"a\" 1}", "[1] 2", "tru", "\"\\q\""})
        EXPECT_FALSE(ParseJson(bad, v, error)) << bad;
    // Text is written as text: UTF-8 as it is, control characters escaped,
    // and a byte that is not UTF-8 as U+FFFD, never as a character it was not.
    const std::pair<std::string, std::string> written[] = {
        {"a\"\\\x01\n\x1F\x7F", "\"a\\\"\\\\\\u0001\\n\\u001f\x7F\""},
        {"J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x99\x82",
         "\"J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x99\x82\""},
        {"\xE9t\xE9", "\"\xEF\xBF\xBDt\xEF\xBF\xBD\""},
        {"eth\xC3", "\"eth\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
    };
    for (const auto& [text, json] : written) EXPECT_EQ(JsonString(text), json) << text;
}

// A file that is not JSON is refused with the line and column where it
// stops being JSON, and without quoting what it holds.
TEST(Json, ErrorsNameTheLineAndColumn) {
    const std::pair<std::string, std::string> cases[] = {
        {"[1,]", "line 1, column 4: "},
        {"[\n  {\"mac\": \"x\",}\n]", "line 2, column 15: "},
        {"[\"a\nb\"]", "line 1, column 4: "},
        {"[1] 2", "line 1, column 5: "},
        {"[\n\n", "line 3, column 1: "},
        // Where the bytes stop being UTF-8: at the "t" that cannot follow 0xE9.
        {"[\"\xE9t\xE9\"]", "line 1, column 4: "},
        {"\n  [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", "line 2, column 35: nested too deeply"},
    };
    for (const auto& [text, where] : cases) {
        JsonValue v;
        std::string error;
        EXPECT_FALSE(ParseJson(text, v, error)) << text;
        // rfind with position 0 holds only when the message starts with the expected line and
        // column.
        EXPECT_EQ(error.rfind(where, 0), 0u) << text << "\n" << error;
        // The message may hold only printable ASCII and no "last read" text, so nothing of the
        // file's bytes is echoed back.
        EXPECT_EQ(error.find("last read"), std::string::npos) << error;
        for (const char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << error;
    }
    // Each value knows its line, the units' rows theirs.
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson("[\n  {\"a\": 1},\n\n  \"s\", 12\n, {}]", v, error)) << error;
    ASSERT_EQ(v.items.size(), 4u);
    EXPECT_EQ(v.items[0].line, 2);
    EXPECT_EQ(v.items[1].line, 4);
    EXPECT_EQ(v.items[2].line, 4);
    EXPECT_EQ(v.items[3].line, 5);
}

// A card's name is whatever bytes it was given: scan --format json carries a
// UTF-8 name as the same characters, and one that is not UTF-8 readably.
TEST(UnitFiles, JsonCarriesCardNamesAsText) {
    // The first card is valid UTF-8 and must come back unchanged. In the second, the 0xFF byte
    // becomes a replacement character while the 0x01 control byte survives through its escape.
    auto units = OddUnits();
    units[0].card = "lan-\xC3\xA9t\xC3\xA9";
    units[1].card = "eth\xFF\x01";
    const std::string text = Written(Format::JSON, units);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text;
    const QJsonArray array = doc.array();
    EXPECT_EQ(array[0].toObject()["card"].toString(), QString::fromUtf8("lan-\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(array[1].toObject()["card"].toString(), QString::fromUtf8("eth\xEF\xBF\xBD\x01"));
    // And kvctl apply reads it back.
    std::vector<FileRow> rows;
    std::vector<std::string> errors;
    // The same output must also be accepted by ReadUnitFile.
    EXPECT_TRUE(ReadUnitFile(text, rows, errors)) << errors.front();
}

TEST(PortRules, TheWizardsTextsInTheWizardsOrder) {
    const kv::DeviceRecord unit = kv::DeviceRecord::FromBytes(kvtest::UnitReply(1).data());
    struct Case {
        std::array<uint16_t, 4> ports;
        std::array<bool, 4> given;
        std::string message;  // "" when they pass
    };
    // 2999, 3001, 4999 and 5011 sit just outside 3000 and 5000-5010 and must pass. When two ports
    // break the rule, the lowest-numbered one is named.
    const Case cases[] = {
        {{4001, 4002, 4003, 4004}, {true, true, true, true}, ""},
        {{2999, 3001, 4999, 5011}, {true, true, true, true}, ""},
        {{3000, 4002, 4003, 4004},
         {true, false, false, false},
         "Tcp port number cannot be 3000 or 5000-5010. (port1 is 3000)"},
        {{4001, 5005, 4001, 4004},
         {true, true, true, true},
         "Tcp port number cannot be 3000 or 5000-5010. (port2 is 5005)"},
        {{3000, 3000, 4003, 4004},
         {true, true, true, true},
         "Tcp port number cannot be 3000 or 5000-5010. (port1 is 3000)"},
        {{4001, 4002, 4003, 5010},
         {false, false, false, false},
         "Tcp port number cannot be 3000 or 5000-5010. (port4 is 5010, as the unit reports it)"},
        {{4001, 4002, 4003, 4001},
         {true, true, true, true},
         "Tcp port# 1 duplicates with others. All port numbers must be unique. (port1 is 4001)"},
        {{4001, 4002, 4003, 4002},
         {true, true, true, true},
         "Tcp port# 2 duplicates with others. All port numbers must be unique. (port2 is 4002)"},
        {{4001, 4002, 4003, 4003},
         {true, true, true, false},
         "Tcp port# 3 duplicates with port# 4. All port numbers must be unique. (port3 is 4003)"},
        {{0, 4002, 4003, 4004}, {false, false, false, false}, "the unit reports TCP port 0"},
    };
    for (const Case& c : cases) {
        Changes changes;
        for (size_t k = 0; k < 4; ++k)
            if (c.given[k]) changes.port[k] = c.ports[k];
        kv::UnitSettings s = Merged(unit, changes);
        // After merging, every port is overwritten with the case's value, so a port that was not
        // given still carries the value the unit reports; the given flags only change how the
        // message names its source.
        for (size_t k = 0; k < 4; ++k) s.tcpPort[k] = c.ports[k];
        const auto why = PortRuleMessage(s, changes);
        if (c.message.empty()) {
            EXPECT_FALSE(why) << *why;
        } else {
            ASSERT_TRUE(why) << c.message;
            EXPECT_NE(why->find(c.message), std::string::npos) << *why;
        }
    }
}

TEST(Doctor, DefaultRouteFromTheRoutingTable) {
    // Only the kv0 row has an all-zero destination and mask, so it is the default route; the kv1
    // row is a subnet route.
    const std::string table =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "kv1\t00004E0A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        "kv0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
    EXPECT_EQ(DefaultRouteCard(table), "kv0");
    // With the default-route row cut off, or with no table at all, the result is empty.
    EXPECT_EQ(DefaultRouteCard(table.substr(0, table.rfind("kv0"))), "");
    EXPECT_EQ(DefaultRouteCard(""), "");
}

}  // namespace
