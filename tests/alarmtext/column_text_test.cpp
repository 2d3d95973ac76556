/*
 * Checks the channel column and whole alarm rows. Terminal records list the set bits of the
 * channel's high 16 bits, other kinds print the signed channel with an IP mark, network port codes
 * leave the column empty, and rows add time, address and device number.
 */
#include <gtest/gtest.h>

#include "alarmtext/alarm_row.h"
#include "alarmtext/column_text.h"
#include "record_builder.h"

using namespace zal::alarmtext;

TEST(ChannelText, TerminalListOfKind11) {
    const struct {
        std::uint32_t channel;
        const char *text;
    } cases[] = {
        {0x00050000, "1, 3"}, {0x00040000, "3"},
        {0x0000FFFF, ""}, // low half is not a terminal mask
        {0x80000000, "16"},   {0xFFFF0000, "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16"},
    };
    for (const auto &c : cases) {
        // Bit 16 is terminal 1 and bit 31 is terminal 16, so 0x00050000 gives 1 and 3.
        auto r     = NewRecord(ALARM_KIND_TERMINAL, 0x2152);
        r->channel = static_cast<std::int32_t>(c.channel);
        r->flags   = ALARM_FLAG_IP_CHANNEL; // not used for terminals
        EXPECT_EQ(ChannelText(*r), c.text) << std::hex << c.channel;
    }
}

TEST(ChannelText, ChannelNumberWithIpMark) {
    const struct {
        std::uint8_t kind;
        std::int32_t channel;
        std::int32_t flags;
        const char *text;
    } cases[] = {
        {ALARM_KIND_DATA13, 7, ALARM_FLAG_IP_CHANNEL, "7(IP)"},
        {ALARM_KIND_DATA13, 7, 0, "7"},
        {ALARM_KIND_DATA13, 7, -120, "7(IP)"}, // flag byte 0x88, sign-extended
        {ALARM_KIND_MASK1, 32769, 0, "32769"},
        {ALARM_KIND_CALENDAR, 0, 0, "0"},
        {ALARM_KIND_NETWORK, -3, 0, "-3"},
    };
    for (const auto &c : cases) {
        // The channel prints as a signed 32-bit number, so 32769 stays positive and -3 keeps its
        // sign.
        auto r     = NewRecord(c.kind, 0x2115);
        r->channel = c.channel;
        r->flags   = c.flags;
        EXPECT_EQ(ChannelText(*r), c.text);
    }
}

TEST(ChannelText, EmptyForNetworkPortCodesOfAnyKind) {
    for (std::uint8_t kind : {ALARM_KIND_DATA13, ALARM_KIND_NETWORK, ALARM_KIND_TERMINAL}) {
        for (std::uint32_t code : {ALARM_IP_CONFLICT, ALARM_NET_DOWN}) {
            auto r     = NewRecord(kind, code);
            // A non-zero channel with bit 16 set shows that the code alone empties the column.
            r->channel = 0x00010002;
            EXPECT_EQ(ChannelText(*r), "") << int(kind) << " " << code;
        }
    }
}

TEST(HiddenRecord, NeedsFlagBit2AndDataByte162EqualToOne) {
    const struct {
        std::int32_t flags;
        std::uint8_t byte162;
        bool hidden;
    } cases[] = {
        {ALARM_FLAG_HIDDEN, 1, true},      {-4, 1, true}, // flag byte 0xFC
        {ALARM_FLAG_HIDDEN, 2, false},     {ALARM_FLAG_HIDDEN, 0, false},
        {ALARM_FLAG_IP_CHANNEL, 1, false},
    };
    for (const auto &c : cases) {
        // A record is hidden only with both the flag and a byte 162 of exactly 1. -4 counts
        // because its low byte 0xFC has bit 2 set.
        auto r       = NewRecord();
        r->flags     = c.flags;
        r->data[162] = c.byte162;
        EXPECT_EQ(IsHiddenRecord(*r), c.hidden) << c.flags << " " << int(c.byte162);
    }
}

TEST(AlarmRow, AllColumns) {
    auto r                   = NewRecord(ALARM_KIND_DATA13, 0x2115);
    const std::uint8_t ip[4] = {192, 168, 1, 200};
    std::memcpy(r->deviceIp, ip, 4);
    r->deviceNo        = -7;
    r->channel         = 2;
    r->time            = 1700000000;
    // The second argument stands in for a zero record time, as the network row shows. Here the
    // record's own time wins.
    const AlarmRow row = MakeAlarmRow(*r, 0);
    EXPECT_EQ(row.time, "2023-11-14 22:13:20");
    EXPECT_EQ(row.event, "视频丢失");
    // The address bytes print in memory order, and deviceNo keeps its sign.
    EXPECT_EQ(row.deviceIp, "192.168.1.200");
    EXPECT_EQ(row.deviceNo, "-7");
    EXPECT_EQ(row.channel, "2");

    r->time                = 0;
    r->kind                = ALARM_KIND_NETWORK;
    r->code                = ALARM_NET_DOWN;
    r->port                = 2;
    // With WithLan, port 2 names the second LAN, and this code empties the channel column.
    const AlarmRow network = MakeAlarmRow(*r, 1600000000, PortDisplayMode::WithLan);
    EXPECT_EQ(network.time, "2020-09-13 12:26:40");
    EXPECT_EQ(network.event, "网络断开(LAN2)");
    EXPECT_EQ(network.channel, "");
}
