#include <gtest/gtest.h>

#include <set>

#include "alarmtext/event_table.h"
#include "alarmtext/event_text.h"
#include "record_builder.h"

using namespace zal::alarmtext;

TEST(EventTable, CodesAreUniqueSoEveryRowIsReachable) {
    std::set<std::uint32_t> codes;
    for (const EventEntry &e : EventTable()) {
        EXPECT_TRUE(codes.insert(e.code).second) << std::hex << e.code;
        EXPECT_STREQ(EventTableText(e.code), e.text);
    }
    EXPECT_EQ(codes.size(), 73u);
}

TEST(EventText, TableTexts) {
    const struct {
        std::uint32_t code;
        const char *text;
    } cases[] = {
        {0x2101, "报警主机旁路"},
        {0x2109, "通讯失效"},
        {0x2112, "IP冲突"},
        {0x2115, "视频丢失"},
        {0x2119, "控制6750系列录像机本身"},
        {0x211D, "网络断开"},
        {0x2123, "ATM机器2/4通道切换"},
        {0x2125, "卡号报警"},
        {0x2131, "警报清除"},
        {0x2147, "智能(音频报警)"},
        {0x2149, "gps设备超出限制图"},
        {0x2155, "SD卡故障"},
        {0x6020, "人脸识别报警"},
        {0x2210, "清晰度异常"},
        {0x2231, "清晰度异常"},
        {0x2216, "PTZ失控"},
        {0x2235, "镜头篡改"},
        {0x2158, "音频丢失"},
    };
    for (const auto &c : cases) {
        auto r = NewRecord(ALARM_KIND_DATA13, c.code);
        EXPECT_EQ(EventText(*r), c.text) << std::hex << c.code;
    }
}

TEST(EventText, UnknownCodesShowTheCodeInDecimal) {
    const struct {
        std::uint32_t code;
        const char *text;
    } cases[] = {
        {9999, "未知类型(9999)"},
        {0x2002, "未知类型(8194)"},  // between the report codes
        {0x2103, "未知类型(8451)"},  // a gap in the table
        {0, "未知类型(0)"},
        {0xFFFFFFFF, "未知类型(-1)"},
    };
    for (const auto &c : cases) {
        auto r = NewRecord(ALARM_KIND_MASK1, c.code);
        EXPECT_EQ(EventText(*r), c.text);
    }
}

TEST(EventText, NetworkPortEventsOfKind27DependOnTheMode) {
    using M = PortDisplayMode;
    const struct {
        M mode;
        std::uint32_t code;
        std::int32_t port;
        const char *text;
    } cases[] = {
        {M::Unknown, ALARM_NET_DOWN, 1, "未知类型(8477)"},
        {M::Unknown, ALARM_IP_CONFLICT, 2, "未知类型(8466)"},
        {M::TableText, ALARM_NET_DOWN, 2, "网络断开"},
        {M::TableText, ALARM_IP_CONFLICT, 0, "IP冲突"},
        {M::WithLan, ALARM_NET_DOWN, 1, "网络断开(LAN1)"},
        {M::WithLan, ALARM_NET_DOWN, 2, "网络断开(LAN2)"},
        {M::WithLan, ALARM_NET_DOWN, 3, "网络断开(LAN1,LAN2)"},
        {M::WithLan, ALARM_IP_CONFLICT, 1, "IP冲突(LAN1)"},
        {M::WithLan, ALARM_IP_CONFLICT, 3, "IP冲突"},
        {M::WithLan, ALARM_NET_DOWN, 0, "未知类型(8477)"},
        {M::WithLan, ALARM_IP_CONFLICT, 4, "未知类型(8466)"},
        {static_cast<M>(7), ALARM_NET_DOWN, 1, "未知类型(8477)"},
    };
    for (const auto &c : cases) {
        auto r = NewRecord(ALARM_KIND_NETWORK, c.code);
        r->port = c.port;
        EXPECT_EQ(EventText(*r, c.mode), c.text)
            << "mode " << int(c.mode) << " code " << c.code << " port " << c.port;
    }
}

TEST(EventText, NetworkCodesOfOtherKindsUseTheTable) {
    auto r = NewRecord(ALARM_KIND_DATA13, ALARM_NET_DOWN);
    r->channel = 2;
    EXPECT_EQ(EventText(*r), "网络断开");
    r->kind = ALARM_KIND_CALENDAR;
    r->code = ALARM_IP_CONFLICT;
    EXPECT_EQ(EventText(*r, PortDisplayMode::WithLan), "IP冲突");
}

TEST(EventText, OtherCodesOfKind27UseTheTable) {
    auto r = NewRecord(ALARM_KIND_NETWORK, 0x2115);
    EXPECT_EQ(EventText(*r), "视频丢失");
}

TEST(CardNumber, TextFollowsWhenLongerThanFourBytes) {
    auto r = NewRecord(ALARM_KIND_DATA13, ALARM_CARD_NUMBER);
    std::memcpy(r->data, "12345678", 9);
    r->dataLen = 4;
    EXPECT_EQ(EventText(*r), "卡号报警");
    r->dataLen = 9;
    EXPECT_EQ(EventText(*r), "卡号报警12345678");
}

TEST(CardNumber, ReadsAtMostThirtyTwoBytes) {
    auto r = NewRecord(ALARM_KIND_DATA13, ALARM_CARD_NUMBER);
    r->dataLen = 100;
    std::memset(r->data, 'A', 40);
    EXPECT_EQ(EventText(*r), "卡号报警" + std::string(32, 'A'));
}

TEST(CardNumber, EmptyAndNonAsciiBytes) {
    auto r = NewRecord(ALARM_KIND_DATA13, ALARM_CARD_NUMBER);
    r->dataLen = 5;
    EXPECT_EQ(EventText(*r), "卡号报警");
    const std::uint8_t bytes[] = {'7', 0xB0, '8', 0};
    std::memcpy(r->data, bytes, sizeof bytes);
    EXPECT_EQ(EventText(*r), "卡号报警7\xEF\xBF\xBD" "8");
}
