// Field encodings of the discovery reply and the record's identity rules.
#include <gtest/gtest.h>

#include <climits>

#include <vector>

#include "tests/support/Replies.h"
#include "wire/Codes.h"
#include "wire/DeviceRecord.h"
#include "wire/ReplyParser.h"

namespace {

// Checks the field encodings of the discovery reply and commands. Ports travel high byte first.
// Type codes are 0x31 plus the index, with -1 as 0x30 and 9 as 0x41, and decoding subtracts 0x31
// without clamping. Firmware, MAC and addresses print in fixed text forms. A helper-built reply is
// read field by field. Three concatenated replies go through ParseReplies to show that a repeated
// MAC keeps only its first reply, while a repeated IP under another MAC is a second unit.
TEST(TcpPort, MostSignificantByteFirstInEveryPortSlot) {
    kvtest::Reply r = kvtest::MakeReply({0, 1, 2, 3, 4, 5});
    // Traced: 0x1388 is 5000, 0x0001 is 1, 0xFFFF is 65535, and 0x0100 is 256. Read low byte
    // first, 256 would come out as 1.
    const uint8_t ports[8] = {0x13, 0x88, 0x00, 0x01, 0xFF, 0xFF, 0x01, 0x00};
    std::memcpy(&r[kv::reply::TCP_PORT], ports, 8);
    const kv::DeviceRecord rec = kv::DeviceRecord::FromBytes(r.data());
    EXPECT_EQ(rec.tcpPort(0), 5000);
    EXPECT_EQ(rec.tcpPort(1), 1);
    EXPECT_EQ(rec.tcpPort(2), 65535);
    EXPECT_EQ(rec.tcpPort(3), 256);

    uint8_t two[2];
    kv::EncodeTcpPort(two, 5000);
    EXPECT_EQ(two[0], 0x13);
    EXPECT_EQ(two[1], 0x88);
    // 0x12345 keeps its low 16 bits, 0x2345.
    kv::EncodeTcpPort(two, 0x12345);  // only the low 16 bits travel
    EXPECT_EQ(two[0], 0x23);
    EXPECT_EQ(two[1], 0x45);
}

TEST(PortTypeCode, EncodesIndexes) {
    struct Case {
        int index;
        uint8_t code;
    };
    // Indexes no list has give the low byte of 0x31 + index, without
    // overflowing on the way (the fuzzer's first finding).
    const Case cases[] = {{-1, 0x30},      {0, 0x31},       {1, 0x32},    {8, 0x39},
                          {9, 0x41},       {10, 0x3B},      {11, 0x3C},   {-50, 0xFF},
                          {INT_MAX, 0x30}, {INT_MIN, 0x31}, {0x100, 0x31}};
    // Worked: -50 plus 0x31 is -1, low byte 0xFF; INT_MAX's low byte 0xFF plus 0x31 leaves 0x30;
    // INT_MIN gives 0x31; 0x100 plus 0x31 is 0x131, low byte 0x31.
    for (const Case& c : cases) {
        EXPECT_EQ(kv::PortTypeCodeFromIndex(c.index), c.code) << "index " << c.index;
        // The connection byte follows the same rule, without the exception for 9.
        if (c.index != 9) {
            EXPECT_EQ(kv::ConnectionCodeFromIndex(c.index), c.code) << "index " << c.index;
        }
    }
}

TEST(PortTypeCode, DecodesWithoutRangeCheck) {
    struct Case {
        uint8_t code;
        int index;
    };
    const Case cases[] = {
        {0x30, -1},
        {0x31, 0},
        {0x39, 8},
        {0x3A, 9},
        {0x41, 9},
        {0x3B, 10},
        // Nothing is clamped: the form is left to cope with indexes outside the list.
        {0x3C, 11},
        {0x00, -0x31},
        {0xFF, 0xFF - 0x31},
    };
    for (const Case& c : cases) {
        // Decoding is the code minus 0x31, with 0x41 as its only exception. So 0x3A and 0x41 both
        // give 9, 0x00 gives -49 and 0xFF gives 206.
        EXPECT_EQ(kv::PortTypeIndexFromCode(c.code), c.index)
            << "code 0x" << std::hex << int(c.code);
    }
}

TEST(TextForms, FirmwareMacAndAddresses) {
    struct Case {
        uint8_t major, minor;
        const char* text;
    };
    const Case firmware[] = {
        {4, 12, "4.12"}, {1, 10, "1.10"}, {2, 0, "2.0"}, {255, 255, "255.255"}};
    // The minor number is not zero-padded: 2.0, not 2.00, while 1.10 keeps its zero because the
    // minor is ten.
    for (const Case& c : firmware) EXPECT_EQ(kv::FormatFirmware(c.major, c.minor), c.text);

    const uint8_t mac[6] = {0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C};
    // Upper-case hex pairs, leading zeros kept, joined by colons.
    EXPECT_EQ(kv::FormatMac(mac), "00:0A:3B:F1:02:7C");
    const uint8_t allOnes[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(kv::FormatMac(allOnes), "FF:FF:FF:FF:FF:FF");

    const uint8_t ip[4] = {192, 168, 1, 50};
    EXPECT_EQ(kv::FormatDottedQuad(ip), "192.168.1.50");
    // The first octet is the most significant byte: 192, 168, 1, 50 pack to 0xC0A80132.
    EXPECT_EQ(kv::PackAddress(ip), 0xC0A80132u);
    uint8_t back[4];
    kv::UnpackAddress(0xFFFFFF00u, back);
    EXPECT_EQ(kv::FormatDottedQuad(back), "255.255.255.0");
}

TEST(RecordFields, ReadAtTheirOffsets) {
    const kvtest::Reply r =
        kvtest::MakeReply({0x00, 0x0A, 0x3B, 0xF1, 0x02, 0x7C}, {192, 168, 0, 5});
    const kv::DeviceRecord rec = kv::DeviceRecord::FromBytes(r.data());
    EXPECT_EQ(kv::FormatFirmware(rec.fwMajor(), rec.fwMinor()), "4.12");
    EXPECT_EQ(kv::FormatDottedQuad(rec.ipAddress()), "192.168.0.5");
    EXPECT_EQ(kv::FormatDottedQuad(rec.netmask()), "255.255.255.0");
    EXPECT_EQ(kv::FormatMac(rec.macAddress()), "00:0A:3B:F1:02:7C");
    const int types[4] = {0, 9, 10, -1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(kv::PortTypeIndexFromCode(rec.portTypeCode(k)), types[k]) << "port " << k + 1;
        EXPECT_EQ(rec.tcpPort(k), 4001 + k) << "port " << k + 1;
    }
}

// The MAC address alone decides whether two replies are the same unit.
TEST(RecordIdentity, SameMacIsOneUnitWhateverElseDiffers) {
    const kvtest::Reply first = kvtest::MakeReply({0, 0x0A, 0x3B, 1, 2, 3}, {10, 0, 0, 1});
    const kvtest::Reply sameMac = kvtest::MakeReply({0, 0x0A, 0x3B, 1, 2, 3}, {10, 0, 0, 2});
    const kvtest::Reply sameIp = kvtest::MakeReply({0, 0x0A, 0x3B, 1, 2, 4}, {10, 0, 0, 1});

    std::vector<uint8_t> stream;
    kvtest::Append(stream, first);
    kvtest::Append(stream, sameMac);
    kvtest::Append(stream, sameIp);
    kv::DeviceRecordList found;
    // The second reply has the first one's MAC under another IP; the third has the first one's IP
    // under another MAC.
    EXPECT_EQ(kv::ParseReplies(stream.data(), int(stream.size()), found), 0);

    // The second reply is dropped as a repeat of the first unit, so two records remain.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->bytes, first) << "the first reply of a unit is the one kept";
    EXPECT_EQ(found[1]->bytes, sameIp);
}

}  // namespace
