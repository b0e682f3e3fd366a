// The network/port and wireless commands, byte for byte, and the
// acknowledgement test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Replies.h"
#include "wire/Commands.h"

namespace {

// Checks the network and wireless commands against hand-written bytes, parses each back, and
// checks which replies count as an acknowledgement. The expected array shows the network command's
// layout: a "KVS" header, then IP, netmask, MAC, four port type codes and four ports high byte
// first, 29 bytes in all. The wireless command has a "KVI" header, the MAC at bytes 3 to 8, the
// connection code at byte 9, and two fixed-length text fields. MAC is both the address the
// commands carry and the one an acknowledgement must echo.
const uint8_t MAC[6] = {0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C};

// The types cover index 0, the exceptional 9, 10 and -1 (no type), and ports 4001 to 4004 give
// each port slot different bytes.
kv::NetworkSettings ExampleSettings() {
    kv::NetworkSettings s;
    const uint8_t ip[4] = {192, 168, 1, 50}, mask[4] = {255, 255, 255, 0};
    std::memcpy(s.ipAddress, ip, 4);
    std::memcpy(s.netmask, mask, 4);
    std::memcpy(s.macAddress, MAC, 6);
    const int types[4] = {0, 9, 10, -1};
    for (int k = 0; k < 4; ++k) {
        s.typeIndex[k] = types[k];
        s.tcpPort[k] = 4001 + k;
    }
    return s;
}

TEST(NetworkCommand, ExampleByteForByte) {
    // Index 0 encodes as 0x31, 9 as 0x41 (not 0x3A), 10 as 0x3B and -1 as 0x30; 4001 is 0x0FA1,
    // high byte first.
    const kv::NetworkCommand expected = {'K',  'V',  0x53,                    //
                                         0xC0, 0xA8, 0x01, 0x32,              // 192.168.1.50
                                         0xFF, 0xFF, 0xFF, 0x00,              // 255.255.255.0
                                         0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C,  // MAC
                                         0x31, 0x41, 0x3B, 0x30,  // types 0, 9, 10, none
                                         0x0F, 0xA1, 0x0F, 0xA2, 0x0F, 0xA3,
                                         0x0F, 0xA4};  // 4001..4004
    EXPECT_EQ(kv::BuildNetworkCommand(ExampleSettings()), expected);
}

// The unit's decoder must give back what the wizard meant.
TEST(NetworkCommand, DecodesWhatWasBuilt) {
    const kv::NetworkSettings in = ExampleSettings();
    const kv::NetworkCommand bytes = kv::BuildNetworkCommand(in);
    kv::NetworkSettings out;
    ASSERT_TRUE(kv::ParseNetworkCommand(bytes.data(), int(bytes.size()), out));
    EXPECT_EQ(0, std::memcmp(out.ipAddress, in.ipAddress, 4));
    EXPECT_EQ(0, std::memcmp(out.netmask, in.netmask, 4));
    EXPECT_EQ(0, std::memcmp(out.macAddress, in.macAddress, 6));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(out.typeIndex[k], in.typeIndex[k]) << "port " << k + 1;
        EXPECT_EQ(out.tcpPort[k], in.tcpPort[k]) << "port " << k + 1;
    }

    // One byte short must be refused, so the parser checks the length before it reads any field.
    EXPECT_FALSE(kv::ParseNetworkCommand(bytes.data(), int(bytes.size()) - 1, out));
    kv::NetworkCommand wrongMagic = bytes;
    // Byte 2 set to 'I' makes the header "KVI", the wireless command's, which the network parser
    // must refuse.
    wrongMagic[2] = 'I';
    EXPECT_FALSE(kv::ParseNetworkCommand(wrongMagic.data(), int(wrongMagic.size()), out));
}

// Restating a unit's settings gives its reply's bytes 5-30 back unchanged,
// whatever the type codes, and each field lands at its own offset.
TEST(NetworkCommand, FromAReplyRestatesItByteForByte) {
    // The second set holds codes the index encoding does not normally give, including ':' and
    // 0x00. They must come back unchanged, so the settings keep the raw code rather than an index.
    const uint8_t codeSets[][4] = {{'1', 'A', ';', '0'}, {':', 0x00, 0xFF, 'B'}};
    for (const auto& codes : codeSets) {
        kvtest::Reply reply = kvtest::UnitReply(7);
        // The reply holds the type codes at offset 19. The command has a three-byte header where
        // the reply has five bytes before the IP, so in the command they sit at 17.
        std::memcpy(&reply[19], codes, 4);
        const kv::DeviceRecord record = kv::DeviceRecord::FromBytes(reply.data());
        const kv::UnitSettings s = kv::SettingsOf(record);
        const kv::NetworkCommand c = kv::BuildNetworkCommand(s);
        EXPECT_EQ(std::string(c.begin(), c.begin() + 3), "KVS");
        // Command bytes 3 to 28 against reply bytes 5 to 30, 26 bytes each.
        EXPECT_TRUE(std::equal(c.begin() + 3, c.end(), reply.begin() + 5));

        kv::UnitSettings edited = s;
        edited.tcpPort[2] = 0x1234;
        edited.typeCode[3] = '5';
        edited.ipAddress[0] = 172;
        const kv::NetworkCommand e = kv::BuildNetworkCommand(edited);
        std::vector<int> changed;
        for (size_t i = 0; i < e.size(); ++i)
            if (e[i] != c[i]) changed.push_back(int(i));
        // Traced offsets: ipAddress[0] is at 3, the type codes start at 17 so slot 3 is at 20, and
        // the ports start at 21 so slot 2 takes 25 and 26.
        EXPECT_EQ(changed, (std::vector<int>{3, 20, 25, 26}));
        EXPECT_EQ(e[3], 172);
        EXPECT_EQ(e[20], '5');
        EXPECT_EQ(e[25], 0x12);
        EXPECT_EQ(e[26], 0x34);
    }
}

TEST(WirelessCommand, TextFields) {
    // Each text field is 30 bytes. Shorter text is padded with 0x04 and longer text is cut to 30,
    // e.g. 30 'a' plus 15 'b' keeps only the 'a's.
    const std::string fill4(30, '\x04');
    struct Case {
        std::string text;
        std::string field;
    };
    const Case cases[] = {
        {"", fill4},
        {" ", " " + std::string(29, '\x04')},
        {std::string(29, 'u'), std::string(29, 'u') + "\x04"},
        {std::string(30, 'u'), std::string(30, 'u')},
        {std::string(30, 'a') + std::string(15, 'b'), std::string(30, 'a')},
    };
    for (const Case& c : cases) {
        kv::WirelessSettings s;
        std::memcpy(s.macAddress, MAC, 6);
        s.userName = c.text;
        s.password = c.text;
        const kv::WirelessCommand cmd = kv::BuildWirelessCommand(s);
        const std::string user(cmd.begin() + kv::kvi::USER_NAME,
                               cmd.begin() + kv::kvi::USER_NAME + 30);
        const std::string pass(cmd.begin() + kv::kvi::PASSWORD,
                               cmd.begin() + kv::kvi::PASSWORD + 30);
        EXPECT_EQ(user, c.field) << "user name of " << c.text.size() << " characters";
        EXPECT_EQ(pass, c.field) << "password of " << c.text.size() << " characters";
    }
}

TEST(WirelessCommand, HeaderAndConnectionByte) {
    struct Case {
        int index;
        uint8_t code;
    };
    // The connection code is 0x31 plus the index, and -1 (none) gives 0x30.
    const Case cases[] = {{0, 0x31}, {1, 0x32}, {-1, 0x30}};
    for (const Case& c : cases) {
        kv::WirelessSettings s;
        std::memcpy(s.macAddress, MAC, 6);
        s.connectionIndex = c.index;
        s.userName = "user";
        s.password = "secret";
        const kv::WirelessCommand cmd = kv::BuildWirelessCommand(s);
        EXPECT_EQ(cmd[9], c.code) << "connection index " << c.index;
        EXPECT_EQ(std::string(cmd.begin(), cmd.begin() + 3), "KVI");
        EXPECT_EQ(0, std::memcmp(&cmd[3], MAC, 6));

        kv::WirelessSettings out;
        // Parsing the command must give back the index and both texts without the 0x04 fill.
        ASSERT_TRUE(kv::ParseWirelessCommand(cmd.data(), int(cmd.size()), out));
        EXPECT_EQ(out.connectionIndex, c.index);
        EXPECT_EQ(out.userName, "user");
        EXPECT_EQ(out.password, "secret");
    }
}

// What a user may type into the user name and password: printable Latin-1.
// The fill byte and every other control byte are not, nor DEL.
TEST(WirelessCommand, TextBytesArePrintableLatin1) {
    struct Case {
        uint8_t byte;
        bool text;
    };
    // Text bytes are 0x20 to 0x7E and 0xA0 to 0xFF. DEL (0x7F) and 0x80 to 0x9F are refused, as
    // are the C0 controls.
    const Case cases[] = {{0x00, false}, {0x04, false}, {0x09, false}, {0x1F, false}, {0x20, true},
                          {'a', true},   {'~', true},   {0x7F, false}, {0x80, false}, {0x9F, false},
                          {0xA0, true},  {0xE9, true},  {0xFF, true}};
    for (const Case& c : cases)
        EXPECT_EQ(kv::IsWirelessTextByte(c.byte), c.text) << std::hex << int(c.byte);
    // Every text byte survives the field: read back, it is still there.
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (kv::IsWirelessTextByte(uint8_t(b))) all += char(b);
    // Every accepted byte is sent in field-sized pieces, and the last piece may be shorter. Each
    // must read back whole, so the fill is stripped on reading and no text byte is mistaken for
    // it.
    for (std::size_t at = 0; at < all.size(); at += kv::WIRELESS_FIELD_LEN) {
        const std::string piece = all.substr(at, kv::WIRELESS_FIELD_LEN);
        uint8_t field[kv::WIRELESS_FIELD_LEN];
        kv::PutWirelessField(field, piece);
        EXPECT_EQ(kv::GetWirelessField(field), piece);
    }
}

TEST(Acknowledgement, NeedsMagicAndTheCommandsMac) {
    const kvtest::Reply right = kvtest::MakeReply({0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C});
    kvtest::Reply wrongMagic = right;
    // Only the third magic byte differs, so the whole magic must match, not just its "KV" start.
    wrongMagic[2] = 'S';
    kvtest::Reply lastMacByte = right;
    // Flipping the last MAC byte's low bit and the first byte's top bit shows that all six bytes
    // are compared, from end to end.
    lastMacByte[kv::reply::MAC_ADDRESS + 5] ^= 1;
    kvtest::Reply firstMacByte = right;
    firstMacByte[kv::reply::MAC_ADDRESS] ^= 0x80;
    kvtest::Reply otherFields = right;  // the new settings need not be echoed
    otherFields[kv::reply::IP_ADDRESS] = 1;
    otherFields[30] = 0xEE;

    struct Case {
        const char* name;
        const kvtest::Reply& reply;
        bool ack;
    };
    const Case cases[] = {
        {"right", right, true},
        {"right MAC, wrong magic", wrongMagic, false},
        {"right magic, wrong last MAC byte", lastMacByte, false},
        {"right magic, wrong first MAC byte", firstMacByte, false},
        {"other fields differ", otherFields, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::IsAcknowledgement(c.reply.data(), MAC), c.ack) << c.name;
}

}  // namespace
