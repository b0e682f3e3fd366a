// The names shown for code bytes: the wizard's list entries for the codes it
// sends, the exact byte for every other code.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "wire/Codes.h"
#include "wire/Names.h"

namespace {

TEST(Names, TypeAndConnectionTexts) {
    const auto& types = kv::DeviceTypeNames();
    struct Case {
        uint8_t code;
        std::string type;
        std::string connection;
    };
    const Case cases[] = {
        {'1', types[0], "Wireless"},
        {'2', types[1], "Ethernet"},
        {'9', types[8], "0x39"},
        {'A', types[9], "0x41"},
        {';', types[10], "0x3B"},
        // ':' is read as entry 9 by the wizard, but it is not the code it sends.
        {':', "0x3A", "0x3A"},
        {'0', "0x30", "0x30"},  // nothing chosen
        {'3', types[2], "0x33"},
        {0x00, "0x00", "0x00"},
        {0xFF, "0xFF", "0xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv::TypeText(c.code), c.type) << int(c.code);
        EXPECT_EQ(kv::ConnectionText(c.code), c.connection) << int(c.code);
    }
}

// Exactly the eleven codes the wizard sends have names, each its own entry.
TEST(Names, EveryListEntryHasOneCode) {
    std::set<std::string> named;
    for (int b = 0; b < 256; ++b) {
        const uint8_t code = uint8_t(b);
        EXPECT_EQ(kv::IsListCode(code), kv::TypeText(code).rfind("0x", 0) != 0) << b;
        if (kv::IsListCode(code)) {
            EXPECT_EQ(kv::PortTypeCodeFromIndex(kv::PortTypeIndexFromCode(code)), code) << b;
            named.insert(kv::TypeText(code));
        }
    }
    const auto& types = kv::DeviceTypeNames();
    EXPECT_EQ(named, std::set<std::string>(types.begin(), types.end()));
}

}  // namespace
