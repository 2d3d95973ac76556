// Conversions of the "网络" page, without widgets.
#include <gtest/gtest.h>

#include <cstring>

#include "config/network/network_convert.h"

namespace {

// Bytes are written as lower-case hex with no padding: 0x0D gives "d" and 0x00 gives "0".
TEST(NetworkConvert, MacBytesShowAsLowerCaseHexWithoutLeadingZero) {
    const struct {
        std::uint8_t byte;
        const char *text;
    } cases[] = {{0x00, "0"}, {0x1A, "1a"}, {0x2B, "2b"}, {0x0D, "d"}, {0x4D, "4d"}, {0xFF, "ff"}};
    for (const auto &c : cases) EXPECT_EQ(MacByteText(c.byte), c.text) << int(c.byte);
}

// The first stored byte is the first octet, so 0xC0 0xA8 0x01 0x64 reads as 192.168.1.100.
TEST(NetworkConvert, AddressesAreFirstOctetFirstBothWays) {
    NetworkPara record{};
    const std::uint8_t ip[4] = {0xC0, 0xA8, 0x01, 0x64};
    std::memcpy(record.ip, ip, 4);
    EXPECT_EQ(OctetsOf(record.ip), (Ipv4Octets{192, 168, 1, 100}));
    // StoreOctets writes the four bytes in order; the zero-initialised record shows whether
    // anything after them changed.
    StoreOctets(record.remoteIp, {10, 0, 0, 7});
    EXPECT_EQ(record.remoteIp[0], 10);
    EXPECT_EQ(record.remoteIp[3], 7);
    EXPECT_EQ(record.remotePort, 0) << "nothing beyond the field";
}

// Leading zeros, a sign and surrounding spaces are accepted. Empty or blank text, characters among
// the digits, and values past int give no number.
TEST(NetworkConvert, PortTextIsANumberOnlyWhenItHoldsOne) {
    const struct {
        const char *text;
        std::optional<int> value;
    } cases[] = {
        {"3721", 3721}, {"00080", 80}, {" 42 ", 42}, {"+7", 7},   {"-1", -1},          {"", {}},
        {"   ", {}},    {"12a", {}},   {"a12", {}},  {"1 2", {}}, {"99999999999", {}}, // beyond int
    };
    for (const auto &c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
}

// Values are cut to their low 16 bits: 70000 − 65536 = 4464, and 50000 is 0xC350.
TEST(NetworkConvert, PortsAreTheLowSixteenBits) {
    EXPECT_EQ(PortOf(50000), 0xC350);
    EXPECT_EQ(PortOf(kPortMax), 0xFFFF);
    EXPECT_EQ(PortOf(70000), 4464);
}

} // namespace
