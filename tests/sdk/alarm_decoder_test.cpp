/*
 * Tests the alarm datagram decoder. Dgram builds a datagram byte by byte in little-endian order,
 * Decode passes it to DecodeAlarmDatagram and expects success, and each test then checks the
 * fields of the resulting CompactAlarm. The cases cover how the layout word at 16 and the kind
 * byte at 11 choose a layout, the channel mask rule, and how time, flags, group and data length
 * are taken for each kind. They also cover how short and long datagrams are handled and how
 * ExpandAlarm copies the result into a full AlarmRcvInfo. The fixture sets TZ to UTC so calendar
 * times convert to fixed epoch seconds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "alarm_decoder.h"

namespace {

using zal::CompactAlarm;

// A standard-layout datagram: layout word 1 at 16, data from 40.
struct Dgram {
    // Starts with 40 zero bytes so every header field exists; payload bytes go after offset 40.
    std::vector<uint8_t> b = std::vector<uint8_t>(40, 0);
    Dgram() { Put32(16, 1); }
    // Grows the buffer with zeros before writing, so a write past the end, such as at 44..48 in
    // LayoutSelection, lengthens the datagram.
    Dgram &Put8(size_t at, uint8_t v) {
        Grow(at + 1);
        b[at] = v;
        return *this;
    }
    // Little-endian: Put16(38, 12) stores 0x0C at 38 and 0x00 at 39.
    Dgram &Put16(size_t at, uint16_t v) {
        Put8(at, uint8_t(v));
        return Put8(at + 1, uint8_t(v >> 8));
    }
    // Put32(16, 1) writes 01 00 00 00 at 16..19, which is the layout word the constructor sets.
    Dgram &Put32(size_t at, uint32_t v) {
        Put16(at, uint16_t(v));
        return Put16(at + 2, uint16_t(v >> 16));
    }
    Dgram &Kind(uint8_t k) { return Put8(11, k); }
    Dgram &Code(uint32_t c) { return Put32(0, c); }
    Dgram &Channel(uint32_t c) { return Put32(4, c); }
    // Resizes to exactly 40 + n bytes and fills any new bytes with fill, so it also cuts off
    // anything written beyond that length.
    Dgram &Data(size_t n, uint8_t fill) {
        b.resize(40 + n, fill);
        return *this;
    }
    void Grow(size_t n) {
        if (b.size() < n) b.resize(n, 0);
    }
};

// The default now of 1000 is the time of receipt, which only kind 11 uses. EXPECT_TRUE records a
// failure but still returns out.
CompactAlarm Decode(const std::vector<uint8_t> &bytes, uint32_t now = 1000) {
    CompactAlarm out;
    EXPECT_TRUE(zal::DecodeAlarmDatagram(bytes.data(), bytes.size(), now, out));
    return out;
}

class AlarmDecoder : public ::testing::Test {
protected:
    // Calendar conversion depends on the local zone, so forcing UTC makes the expected epoch
    // seconds independent of the host.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

// Each case is checked twice: through the decoder with kind 1, and through ChannelFromMask
// directly. Both paths must give the same channel for the same word.
TEST_F(AlarmDecoder, MaskRule) {
    struct Case {
        uint32_t value;
        int32_t channel;
    } cases[] = {{0, 0},          {0x0001, 1},      {0x0006, 2},      {0x8000, 16},
                 {0x8001, 32769}, {0xFFFF0000u, 0}, {0x80000000u, 0}, {0xFFFFFFFFu, 1}};
    for (auto c : cases) {
        // The unary plus turns the field into a plain arithmetic value, so EXPECT_EQ compares it
        // and prints it as a number.
        EXPECT_EQ(c.channel, +Decode(Dgram().Kind(1).Channel(c.value).b).head.channel) << c.value;
        EXPECT_EQ(c.channel, zal::ChannelFromMask(int32_t(c.value)));
    }
}

TEST_F(AlarmDecoder, LayoutSelection) {
    // A zero layout word means the calendar layout even for kind 11.
    Dgram cal = Dgram().Kind(11).Code(0x2105).Channel(4).Put32(16, 0);
    // Calendar fields: device IP at 20 (stored bytes 7F 00 00 01), device number at 24, year at
    // 28, month at 32, day at 36, then hour, minute and second at 40, 44 and 48.
    cal.Put32(20, 0x0100007F)
        .Put32(24, 9)
        .Put32(28, 2015)
        .Put32(32, 3)
        .Put32(36, 14)
        .Put32(40, 1)
        .Put32(44, 2)
        .Put32(48, 3);
    CompactAlarm a = Decode(cal.b);
    EXPECT_EQ(0, +a.head.kind);
    EXPECT_EQ(0x2105u, +a.head.code);
    // Channel 4 as sent comes out as 3.
    EXPECT_EQ(3, +a.head.channel);
    EXPECT_EQ(1426294923u, +a.head.time); // 2015-03-14 01:02:03 UTC
    EXPECT_EQ(9, +a.head.deviceNo);
    EXPECT_EQ(0, std::memcmp(a.head.deviceIp, "\x7f\x00\x00\x01", 4));
    // The calendar layout carries no data even though bytes follow offset 40.
    EXPECT_EQ(0, a.dataCount);

    // Kind byte 0 with a non-zero layout word is calendar too; so is kind 3.
    EXPECT_EQ(0, +Decode(Dgram().Kind(0).b).head.kind);
    EXPECT_EQ(0, +Decode(Dgram().Kind(3).Put32(16, 0).b).head.kind);
}

// Year, month and day of 0x7FFFFFFF cannot be converted, so the time field holds all ones.
TEST_F(AlarmDecoder, CalendarConversionFailureStoresAllOnes) {
    Dgram cal = Dgram().Put32(16, 0).Put32(28, 0x7FFFFFFF).Put32(32, 0x7FFFFFFF).Put32(36, 0x7FFFFFFF);
    EXPECT_EQ(0xFFFFFFFFu, +Decode(cal.b).head.time);
}

// For these kind bytes the decoder returns false.
TEST_F(AlarmDecoder, KindsWithoutADecodingYieldNothing) {
    for (uint8_t kind : {2, 5, 10, 12, 14, 24, 28, 255}) {
        CompactAlarm out;
        auto d = Dgram().Kind(kind).b;
        EXPECT_FALSE(zal::DecodeAlarmDatagram(d.data(), d.size(), 0, out)) << int(kind);
    }
}

// Kind 4 follows the mask rule, so 0x10 becomes 5. The length at 36, the flags byte 0xFF at 9 and
// the eight data bytes are all dropped, and the time of 0 stays 0.
TEST_F(AlarmDecoder, MaskKindsKeepTimeAsSentAndCarryNoData) {
    CompactAlarm a =
        Decode(Dgram().Kind(4).Code(0x2106).Channel(0x10).Put32(32, 0).Put32(36, 8).Put8(9, 0xFF).Data(8, 0x55).b);
    EXPECT_EQ(4, +a.head.kind);
    EXPECT_EQ(5, +a.head.channel);
    EXPECT_EQ(0u, +a.head.time);
    EXPECT_EQ(0u, +a.head.dataLen);
    EXPECT_EQ(0, +a.head.flags);
    EXPECT_EQ(0, a.dataCount);
}

TEST_F(AlarmDecoder, KindElevenTakesTheTimeOfReceiptAndCapsData) {
    // Kind 11 takes its time from the now argument (777), keeps the channel raw, reads the length
    // at 36 (1000) and reads flags 0x88 as a signed -120. Data is cut to 472 bytes, which is 512
    // minus the 40-byte head.
    CompactAlarm a = Decode(Dgram().Kind(11).Channel(0x00050000).Put32(36, 1000).Put8(9, 0x88).Data(472, 0x5A).b, 777);
    EXPECT_EQ(11, +a.head.kind);
    EXPECT_EQ(0x00050000, +a.head.channel); // as sent, not through the mask rule
    EXPECT_EQ(777u, +a.head.time);
    EXPECT_EQ(1000u, +a.head.dataLen);
    EXPECT_EQ(-120, +a.head.flags);
    EXPECT_EQ(472, a.dataCount);
    EXPECT_EQ(0, +a.head.group);
}

// A flags byte of 0x02 at 9 selects the 32-bit length at 36; otherwise the 16-bit length at 38 is
// used.
TEST_F(AlarmDecoder, DataKindsChooseTheLengthFormByFlagBit1) {
    // Bytes 36..39 = 30 00 00 00: the 16-bit form at 38 is 0, the 32-bit form 48.
    Dgram d = Dgram().Kind(13).Put32(36, 48).Data(60, 0x11);
    EXPECT_EQ(0u, +Decode(d.b).head.dataLen);
    EXPECT_EQ(0, Decode(d.b).dataCount);
    d.Put8(9, 0x02);
    CompactAlarm a = Decode(d.b);
    EXPECT_EQ(48u, +a.head.dataLen);
    EXPECT_EQ(48, a.dataCount);
    EXPECT_EQ(2, +a.head.flags);
    // The 16-bit form with flag bit 1 clear.
    a = Decode(Dgram().Kind(25).Put16(38, 12).Put8(10, 0xFE).Put32(28, 0xCAFE).Data(20, 1).b);
    EXPECT_EQ(12u, +a.head.dataLen);
    EXPECT_EQ(12, a.dataCount);
    EXPECT_EQ(-2, +a.head.group);
    EXPECT_EQ(0xCAFEu, +a.head.extra);
    EXPECT_EQ(0u, +a.head.time); // 0 stays 0 outside kind 11
}

TEST_F(AlarmDecoder, DataBeyondTheDatagramIsNotInvented) {
    // dataLen keeps the sent 100000, but dataCount counts only the 10 bytes that are present.
    CompactAlarm a = Decode(Dgram().Kind(26).Put8(9, 2).Put32(36, 100000).Data(10, 0x77).b);
    EXPECT_EQ(100000u, +a.head.dataLen);
    EXPECT_EQ(10, a.dataCount);
}

// Only kind 27 with code 0x211D or 0x2112 moves the channel value to port and leaves channel 0.
// Another code, or kind 13, keeps it as the channel.
TEST_F(AlarmDecoder, NetworkEventsOfKind27UsePort) {
    struct Case {
        uint8_t kind;
        uint32_t code;
        int32_t channel, port;
    } cases[] = {{27, 0x211D, 0, 2}, {27, 0x2112, 0, 2}, {27, 0x2115, 2, 0}, {13, 0x211D, 2, 0}};
    for (auto c : cases) {
        CompactAlarm a = Decode(Dgram().Kind(c.kind).Code(c.code).Channel(2).b);
        EXPECT_EQ(c.channel, +a.head.channel) << int(c.kind) << " " << c.code;
        EXPECT_EQ(c.port, +a.head.port) << int(c.kind) << " " << c.code;
    }
}

TEST_F(AlarmDecoder, ShortDatagramsReadAsZeroAndLongOnesAreCut) {
    // Only the kind byte: the layout word is missing, so calendar layout.
    uint8_t tiny[12] = {};
    // At 12 bytes, the layout word at 16..19 lies past the end and reads as zero, so the calendar
    // layout applies.
    tiny[11]         = 13;
    CompactAlarm a;
    ASSERT_TRUE(zal::DecodeAlarmDatagram(tiny, sizeof tiny, 0, a));
    EXPECT_EQ(0, +a.head.kind);
    // A 600-byte datagram counts with its first 512 bytes.
    a = Decode(Dgram().Kind(11).Put32(36, 1000).Data(560, 3).b);
    EXPECT_EQ(472, a.dataCount);
}

TEST_F(AlarmDecoder, ExpandWritesTheWholeRecord) {
    CompactAlarm a = Decode(Dgram().Kind(11).Code(0x2125).Put32(36, 3).Data(3, 0x39).b);
    auto record    = std::make_unique<AlarmRcvInfo>();
    // Pre-filling with 0xEE shows that ExpandAlarm zeroes the unused data tail rather than leaving
    // old bytes there.
    std::memset(record.get(), 0xEE, sizeof(AlarmRcvInfo));
    zal::ExpandAlarm(a, *record);
    EXPECT_EQ(11, +record->kind);
    EXPECT_EQ(0x2125u, +record->code);
    EXPECT_EQ(3u, +record->dataLen);
    EXPECT_EQ(0x39, record->data[2]);
    for (size_t i = 3; i < ALARM_DATA_SIZE; ++i) ASSERT_EQ(0, record->data[i]) << i;
}

} // namespace
