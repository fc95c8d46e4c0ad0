/*
 * Checks the packet's text reads, number reads and writes over bytes held in memory, with no
 * socket involved. PacketOf turns a byte string into a packet ready to be read, and the tests look
 * both at what a call returns and at where it leaves pos. Each test destroys the packets it makes,
 * and only after the text read from them has been compared.
 */
#include "net/net_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A received packet holding exactly these bytes.
NetPacket* PacketOf(const std::string& bytes) {
    NetPacket* packet = NET_PacketCreate(bytes.size());
    std::memcpy(packet->data, bytes.data(), bytes.size());
    // The bytes are copied in without the write functions, so len is set by hand; the reads take
    // it as the end of the data.
    packet->len = bytes.size();
    return packet;
}

struct TextCase {
    const char* name;
    std::string bytes;
    bool printable;
    const char* expected; // null: the read fails
    std::uint32_t position_after;
};

// Inputs holding a zero byte give their length, since a string built from a bare literal stops at
// the first zero. The position counts bytes consumed, not characters returned: "Hi\t\xc8!\0"
// yields three characters but moves on by six.
const TextCase TEXT_CASES[] = {
    {"PlainText", std::string("abc\0rest", 8), false, "abc", 4},
    {"EmptyText", std::string("\0", 1), false, "", 1},
    {"NoZeroByteFailsAtTheEnd", "abc", false, nullptr, 3},
    {"NothingLeft", "", false, nullptr, 0},
    {"UnfilteredKeepsEveryByte", std::string("a\tb\xc8\0", 5), false, "a\tb\xc8", 5},
    {"TabAndHighByteDropped", std::string("Hi\t\xc8!\0", 6), true, "Hi!", 6},
    {"LineFeedKept", std::string("a\nb\r\x7f\x1f~\0", 8), true, "a\nb~", 8},
    {"PrintableWithoutZeroByteFails", "Hi\t", true, nullptr, 3},
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class PacketText : public testing::TestWithParam<TextCase> {};

TEST_P(PacketText, ReadsAsExpected) {
    const TextCase& c = GetParam();
    NetPacket* packet = PacketOf(c.bytes);
    const char* text = c.printable ? NET_PacketGetPrintableText(packet) : NET_PacketGetText(packet);
    if (c.expected == nullptr) {
        EXPECT_EQ(text, nullptr);
    } else {
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, c.expected);
    }
    // Checked after a failed read too: a text without its zero byte leaves the position at the
    // end.
    EXPECT_EQ(packet->pos, c.position_after);
    NET_PacketDestroy(packet);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacketText, testing::ValuesIn(TEXT_CASES),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PacketNumbers, ReadsAreBigEndianAndAFailedReadKeepsThePosition) {
    NetPacket* packet = PacketOf("\x12\x34\xfe\x7f\x01");
    unsigned value = 0;
    ASSERT_TRUE(NET_PacketGetU16(packet, &value));
    EXPECT_EQ(value, 0x1234u);
    ASSERT_TRUE(NET_PacketGetU8(packet, &value));
    EXPECT_EQ(value, 0xfeu);
    ASSERT_TRUE(NET_PacketGetU16(packet, &value));
    EXPECT_EQ(value, 0x7f01u);
    EXPECT_EQ(packet->pos, 5u);
    NET_PacketDestroy(packet);

    packet = PacketOf(std::string("\x00\x0e\x07", 3));
    packet->pos = 2;
    value = 99;
    // One byte is left and two are needed, so position and value stay as they were and the byte
    // can still be read alone.
    EXPECT_FALSE(NET_PacketGetU16(packet, &value));
    EXPECT_EQ(packet->pos, 2u);
    EXPECT_EQ(value, 99u);
    ASSERT_TRUE(NET_PacketGetU8(packet, &value));
    EXPECT_EQ(value, 7u);
    EXPECT_FALSE(NET_PacketGetU8(packet, &value));
    EXPECT_FALSE(NET_PacketGetU16(packet, &value));
    EXPECT_EQ(packet->pos, 3u);
    NET_PacketDestroy(packet);
}

TEST(PacketWrite, AppendsLowSixteenBitsAndGrowsAsNeeded) {
    NetPacket* packet = NET_PacketCreate(0);
    EXPECT_EQ(packet->alloced, 256u);
    EXPECT_EQ(packet->len, 0u);
    NET_PacketDestroy(packet);

    // A one-byte datagram that is written to must grow past twice its size.
    packet = PacketOf("\x01");
    // Only 0x2345 of 0x12345 is kept, stored as 23 45.
    NET_PacketPutU16(packet, 0x12345);
    NET_PacketPutU16(packet, 0x000d);
    ASSERT_EQ(packet->len, 5u);
    EXPECT_GE(packet->alloced, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(packet->data), packet->len),
              std::string("\x01\x23\x45\x00\x0d", 5));
    NET_PacketDestroy(packet);
}

} // namespace
