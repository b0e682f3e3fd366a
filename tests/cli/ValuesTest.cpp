// kvctl's values without a network: MACs, addresses, ports with the wizard's
// messages, equipment types both ways, and text for the units' 8-bit fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Args.h"
#include "cli/Values.h"
#include "wire/Messages.h"
#include "wire/Names.h"

namespace {

using namespace kvcli;

// Each case parses text into a Mac. Colons or hyphens are accepted, in upper or lower case, but
// only one kind of separator throughout, exactly six two-digit pairs, and no blanks.
TEST(Values, MacAddresses) {
    struct Case {
        const char* text;
        bool ok;
        Mac mac;
    };
    const Case cases[] = {
        {"00:0A:3B:F1:02:7C", true, {0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C}},
        {"00-0a-3b-f1-02-7c", true, {0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C}},
        {"FF:FF:FF:FF:FF:FF", true, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"00:0A:3B:F1:02", false, {}},
        {"00:0A:3B:F1:02:7C:00", false, {}},
        {"00:0A-3B:F1:02:7C", false, {}},  // mixed separators
        {"000A3BF1027C", false, {}},
        {"00:0G:3B:F1:02:7C", false, {}},
        {" 00:0A:3B:F1:02:7C", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // The output starts as 1..6 so that a refused parse which wrote anything would show:
        // ParseMac must leave it untouched on failure.
        Mac got{1, 2, 3, 4, 5, 6};
        EXPECT_EQ(ParseMac(c.text, got), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(got, c.mac) << c.text;
        } else {
            EXPECT_EQ(got, (Mac{1, 2, 3, 4, 5, 6})) << "left alone: " << c.text;
        }
    }
}

TEST(Values, DottedQuads) {
    struct Case {
        const char* text;
        bool ok;
        Quad quad;
    };
    const Case cases[] = {
        {"192.168.1.50", true, {192, 168, 1, 50}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"010.001.000.009", true, {10, 1, 0, 9}},
        {"256.1.1.1", false, {}},
        {"1.2.3", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1.2.3.4 ", false, {}},
        {"1..3.4", false, {}},
        {"1.2.3.1000", false, {}},
        {"a.b.c.d", false, {}},
        {"-1.2.3.4", false, {}},
    };
    for (const Case& c : cases) {
        // Only accepted text is compared here; unlike the MAC cases, refusals are not checked for
        // an untouched output. Leading zeros are read as decimal ("010" gives 10), each part must
        // be 0-255, and there must be exactly four parts with no blanks or signs.
        Quad got{};
        EXPECT_EQ(ParseQuad(c.text, got), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(got, c.quad) << c.text;
        }
    }
}

// The form's rules: digits only (blanks around allowed), then 1-65535, with
// the texts the wizard shows.
TEST(Values, TcpPortsWithTheWizardsMessages) {
    // There are two refusals. whole is for text that is no whole number; range is for a whole
    // number outside 1-65535. "4294967295" (2^32-1) still gets range, while "4294967296" gets
    // whole, so numbers beyond 32 bits count as not whole.
    const std::string whole = kv::WHOLE_NUMBER_MESSAGE, range = kv::RangeMessage(1, 65535);
    struct Case {
        const char* text;
        std::string message;  // "" when taken
        uint16_t port;
    };
    const Case cases[] = {
        {"1", "", 1},        {"65535", "", 65535},     {" 4001 ", "", 4001},     {"0", range, 0},
        {"65536", range, 0}, {"4294967295", range, 0}, {"4294967296", whole, 0}, {"-1", whole, 0},
        {"abc", whole, 0},   {"", whole, 0},           {"40 01", whole, 0},      {"0x10", whole, 0},
    };
    for (const Case& c : cases) {
        // The port starts at 7 and must still be 7 after a refusal. why is empty when the text is
        // taken and holds the message otherwise.
        uint16_t got = 7;
        const auto why = ParseTcpPort(c.text, got);
        EXPECT_EQ(why.value_or(""), c.message) << "'" << c.text << "'";
        EXPECT_EQ(got, c.message.empty() ? c.port : 7) << "'" << c.text << "'";
    }
}

// Every code byte written by scan reads back as the same byte, so a file
// restates a unit exactly; names are the wizard's, for the codes it sends.
TEST(Values, EveryTypeCodeSurvivesItsText) {
    // All 256 byte values are tried. TypeText gives either the wizard's name or hex such as
    // "0x3A", and ParseTypeCode must read each back to the same byte.
    for (int b = 0; b < 256; ++b) {
        const uint8_t code = uint8_t(b);
        uint8_t back = 0;
        ASSERT_TRUE(ParseTypeCode(kv::TypeText(code), back)) << b << " " << kv::TypeText(code);
        EXPECT_EQ(back, code) << kv::TypeText(code);
    }
    // The names list is indexed so that '1'-'9' are entries 0-8, 'A' is 9 and ';' is 10. ':' and
    // '0' have no name and fall back to hex, so they do not collide with 'A' on the way back.
    const auto& names = kv::DeviceTypeNames();
    EXPECT_EQ(kv::TypeText('1'), names[0]);
    EXPECT_EQ(kv::TypeText('A'), names[9]);
    EXPECT_EQ(kv::TypeText(';'), names[10]);
    EXPECT_EQ(kv::TypeText(':'), "0x3A") << "':' is read as entry 9 by the wizard but is not 'A'";
    EXPECT_EQ(kv::TypeText('0'), "0x30");
}

TEST(Values, TypesByNameCodeOrHex) {
    struct Case {
        const char* text;
        bool ok;
        uint8_t code;
    };
    // Names match ignoring case and surrounding blanks. '1'-'9', 'A' or 'a', ';' and '0' are
    // single-character codes, and "0x" with one or two hex digits gives any byte. A lone ':', 'B',
    // "10", "0x" with no digits, three hex digits or a partial name are refused.
    const Case cases[] = {
        {"Power control", true, '6'},
        {"  power CONTROL ", true, '6'},
        {"Digital CO2 probe", true, ';'},
        {"MVE Tec 2000/3000 LN2 freezer", true, 'A'},
        {"1", true, '1'},
        {"9", true, '9'},
        {"A", true, 'A'},
        {"a", true, 'A'},
        {";", true, ';'},
        {"0", true, '0'},
        {"0x3A", true, ':'},
        {"0xff", true, 0xFF},
        {":", false, 0},
        {"B", false, 0},
        {"10", false, 0},
        {"0x", false, 0},
        {"0x123", false, 0},
        {"Power", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        uint8_t got = 0;
        EXPECT_EQ(ParseTypeCode(c.text, got), c.ok) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(got, c.code) << "'" << c.text << "'";
        }
    }
}

// What the wizard would send for typed text (Latin-1), or a refusal that
// never quotes the text.
TEST(Values, TextForTheUnitsIsLatin1) {
    struct Case {
        std::string utf8;
        bool ok;
        std::string latin1;
    };
    // Code points up to U+00FF become one byte, for example C3 A9 (é) becomes E9. Anything above
    // that, and invalid, cut-short or overlong UTF-8, is refused.
    const Case cases[] = {
        {"plain", true, "plain"},
        {"", true, ""},
        {"caf\xC3\xA9", true, "caf\xE9"},
        {"\xC2\xA0\xC3\xBF", true, "\xA0\xFF"},
        {"\xE2\x82\xAC", false, ""},      // the euro sign
        {"\xF0\x9F\x99\x82", false, ""},  // beyond the basic plane
        {"\xE9t\xE9", false, ""},         // Latin-1 bytes, not UTF-8
        {"\xC3", false, ""},              // cut short
        {"\xC0\xA9", false, ""},          // overlong
    };
    for (const Case& c : cases) {
        // out starts as "old" to show that a refusal leaves it alone. The reason must be non-empty
        // and must never contain the input text.
        std::string out = "old", why;
        EXPECT_EQ(Latin1FromUtf8(c.utf8, out, why), c.ok) << c.utf8;
        if (c.ok) {
            EXPECT_EQ(out, c.latin1);
        } else {
            EXPECT_EQ(out, "old");
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(why.find(c.utf8), std::string::npos) << "the reason quotes the text";
        }
    }
}

// With bounds 0.1 and 600, plain decimals inside the range are taken. Values below or above it,
// negatives, exponents, an empty string, a lone dot, two dots, nan and inf are refused. HexBytes
// writes uppercase pairs separated by single spaces, and nothing for zero length.
TEST(Values, SecondsAndHex) {
    double s = 0;
    EXPECT_TRUE(ParseSeconds("2", 0.1, 600, s));
    EXPECT_EQ(s, 2.0);
    EXPECT_TRUE(ParseSeconds("0.5", 0.1, 600, s));
    EXPECT_EQ(s, 0.5);
    for (const char* bad : {"0", "0.05", "601", "-1", "1e3", "", ".", "1.2.3", "nan", "inf"})
        EXPECT_FALSE(ParseSeconds(bad, 0.1, 600, s)) << bad;
    const uint8_t bytes[] = {'K', 'V', 'S', 0x00, 0xFF};
    EXPECT_EQ(HexBytes(bytes, 5), "4B 56 53 00 FF");
    EXPECT_EQ(HexBytes(bytes, 0), "");
}

TEST(Args, OptionsAndPositionals) {
    // Each definition gives a name, whether the option takes a value and whether it may repeat.
    // --port may be given twice, --ip may not, and --dry-run takes no value.
    const std::vector<OptionDef> defs = {
        {"--ip", true, false}, {"--port", true, true}, {"--dry-run", false, false}};
    Args a;
    std::string error;
    ASSERT_TRUE(ParseArgs({"00:0A:3B:F1:02:7C", "--ip", "1.2.3.4", "--port=1=4001", "--dry-run",
                           "--port", "2=4002", "--", "--ip"},
                          defs, a, error))
        << error;
    // Both "--opt value" and "--opt=value" are read. "--" ends the options, so the "--ip" after it
    // is a positional.
    EXPECT_EQ(a.positional, (std::vector<std::string>{"00:0A:3B:F1:02:7C", "--ip"}));
    EXPECT_EQ(a.Value("--ip").value_or(""), "1.2.3.4");
    EXPECT_EQ(a.Values("--port"), (std::vector<std::string>{"1=4001", "2=4002"}));
    EXPECT_TRUE(a.Has("--dry-run"));
    EXPECT_FALSE(a.Value("--netmask").has_value());

    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    const Bad bads[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--ip"}, "option --ip needs a value"},
        {{"--dry-run=yes"}, "option --dry-run takes no value"},
        {{"--ip", "1.1.1.1", "--ip=2.2.2.2"}, "option --ip is given twice"},
        {{"-x"}, "unknown option '-x'"},
    };
    // On any error ParseArgs sets the message and leaves the Args it was given unchanged, so
    // "kept" survives. A single-dash "-x" is an unknown option.
    for (const Bad& b : bads) {
        Args untouched;
        untouched.positional = {"kept"};
        EXPECT_FALSE(ParseArgs(b.args, defs, untouched, error));
        EXPECT_EQ(error, b.error);
        EXPECT_EQ(untouched.positional, std::vector<std::string>{"kept"});
    }
}

}  // namespace
