/*
 * Checks the event column: each table code with its exact text, unknown codes as signed decimals,
 * the two network port codes whose text depends on kind, port and display mode, and card-number
 * events that append a string from the data area.
 */
#include <gtest/gtest.h>

#include <set>

#include "alarmtext/event_table.h"
#include "alarmtext/event_text.h"
#include "record_builder.h"

using namespace zal::alarmtext;

namespace {

// One expected table entry: its code and exact text.
struct Row {
    std::uint32_t code;
    const char *text;
};

// The whole event table, written out: a swapped or mistyped text must show.
const Row kEventTable[] = {
    {0x2101, "报警主机旁路"},
    {0x2102, "报警主机内部报警"},
    {0x2104, "断网后延时上传"},
    {0x2105, "布防事件"},
    {0x2106, "撤防事件"},
    {0x2107, "故障通道上传"},
    {0x2108, "编程事件上传"},
    {0x2109, "通讯失效"},
    {0x2112, "IP冲突"},
    {0x2113, "报警输入"},
    {0x2114, "硬盘故障"},
    {0x2115, "视频丢失"},
    {0x2116, "报告正常"},
    {0x2117, "视频恢复"},
    {0x2118, "控制2208K"},
    {0x2119, "控制6750系列录像机本身"},
    {0x211A, "控制6750系列上的云台设备"},
    {0x211B, "遮挡报警"},
    {0x211C, "移动侦测"},
    {0x211D, "网络断开"},
    {0x211E, "风扇异常"},
    {0x211F, "时间异常"},
    {0x2120, "通道异常"},
    {0x2121, "硬盘满"},
    {0x2122, "无效的链接"},
    {0x2123, "ATM机器2/4通道切换"},
    {0x2124, "对讲"},
    {0x2125, "卡号报警"},
    {0x2126, "智能事件"},
    {0x2127, "死机"},
    {0x2129, "环境湿度报警"},
    {0x212A, "环境温度报警"},
    {0x212F, "设备异常"},
    {0x2130, "视频信号异常"},
    {0x2131, "警报清除"},
    {0x2150, "主板异常"},
    {0x2151, "温度异常"},
    {0x2152, "端子报警"},
    {0x2153, "非法本地访问"},
    {0x2154, "非法网络访问"},
    {0x2155, "SD卡故障"},
    {0x2156, "SD卡满"},
    {0x2157, "硬盘坏道"},
    {0x2132, "物品丢失"},
    {0x2133, "遗留物"},
    {0x2134, "周界保护"},
    {0x2135, "绊线"},
    {0x2136, "报警模块AC断电"},
    {0x2137, "电话线故障"},
    {0x2143, "人数统计"},
    {0x2145, "哨兵管控"},
    {0x2146, "斗殴"},
    {0x2147, "智能(音频报警)"},
    {0x2148, "磁盘未格式化"},
    {0x2149, "gps设备超出限制图"},
    {0x6020, "人脸识别报警"},
    {0x2201, "ATM看护"},
    {0x2202, "人员贴近"},
    {0x2203, "人员滞留"},
    {0x2210, "清晰度异常"},
    {0x2211, "亮度异常"},
    {0x2212, "噪声"},
    {0x2213, "偏色"},
    {0x2214, "信号缺失"},
    {0x2215, "画面冻结"},
    {0x2216, "PTZ失控"},
    {0x2217, "人为干扰"},
    {0x2218, "场景切换"},
    {0x2230, "镜头移位"},
    {0x2231, "清晰度异常"},
    {0x2232, "人脸检测"},
    {0x2235, "镜头篡改"},
    {0x2158, "音频丢失"},
};

} // namespace

// Multisets ignore order, since the table is not sorted, and count repeats, so a code listed twice
// in EventTable breaks the equality.
TEST(EventTable, HoldsExactlyTheseSeventyThreeCodes) {
    std::multiset<std::uint32_t> expected, table;
    for (const Row &row : kEventTable) expected.insert(row.code);
    for (const EventEntry &e : EventTable()) table.insert(e.code);
    EXPECT_EQ(expected.size(), 73u);
    EXPECT_EQ(table, expected); // also: no code twice, so every row is reachable
}

TEST(EventText, EveryTableCodeGivesItsText) {
    // Each code goes through both the table lookup and EventText on a zeroed DATA13 record.
    for (const Row &row : kEventTable) {
        EXPECT_STREQ(EventTableText(row.code), row.text) << std::hex << row.code;
        auto r = NewRecord(ALARM_KIND_DATA13, row.code);
        EXPECT_EQ(EventText(*r), row.text) << std::hex << row.code;
    }
}

TEST(EventText, UnknownCodesShowTheCodeInDecimal) {
    const struct {
        std::uint32_t code;
        const char *text;
    } cases[] = {
        {9999, "未知类型(9999)"},   {0x2002, "未知类型(8194)"}, // between the report codes
        {0x2103, "未知类型(8451)"},                             // a gap in the table
        {0, "未知类型(0)"},         {0xFFFFFFFF, "未知类型(-1)"},
    };
    for (const auto &c : cases) {
        // The code is read as signed 32 bits: 0xFFFFFFFF prints as -1, and 0x2103 as 8451.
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
        // Under WithLan the port is a mask: 1 and 2 add LAN1 or LAN2, and 3 adds both for
        // ALARM_NET_DOWN but none for ALARM_IP_CONFLICT. Ports 0 and 4, Unknown mode and the
        // out-of-range value 7 give the unknown-code text, while TableText ignores the port.
        auto r  = NewRecord(ALARM_KIND_NETWORK, c.code);
        r->port = c.port;
        EXPECT_EQ(EventText(*r, c.mode), c.text) << "mode " << int(c.mode) << " code " << c.code << " port " << c.port;
    }
}

TEST(EventText, NetworkCodesOfOtherKindsUseTheTable) {
    // The port treatment needs the network kind: DATA13 and CALENDAR records take the plain table
    // text, even under WithLan.
    auto r     = NewRecord(ALARM_KIND_DATA13, ALARM_NET_DOWN);
    r->channel = 2;
    EXPECT_EQ(EventText(*r), "网络断开");
    r->kind = ALARM_KIND_CALENDAR;
    r->code = ALARM_IP_CONFLICT;
    EXPECT_EQ(EventText(*r, PortDisplayMode::WithLan), "IP冲突");
}

TEST(EventText, OtherCodesOfKind27UseTheTable) {
    // The network kind does not change codes other than the two port codes.
    auto r = NewRecord(ALARM_KIND_NETWORK, 0x2115);
    EXPECT_EQ(EventText(*r), "视频丢失");
}

TEST(CardNumber, TextFollowsWhenLongerThanFourBytes) {
    // A string is appended only when dataLen exceeds 4. It is read from data offset 0 up to the
    // terminator copied with the digits.
    auto r = NewRecord(ALARM_KIND_DATA13, ALARM_CARD_NUMBER);
    std::memcpy(r->data, "12345678", 9);
    r->dataLen = 4;
    EXPECT_EQ(EventText(*r), "卡号报警");
    r->dataLen = 9;
    EXPECT_EQ(EventText(*r), "卡号报警12345678");
}

TEST(CardNumber, ReadsAtMostThirtyTwoBytes) {
    auto r     = NewRecord(ALARM_KIND_DATA13, ALARM_CARD_NUMBER);
    r->dataLen = 100;
    // Forty bytes with no terminator and dataLen 100: only 32 of them appear.
    std::memset(r->data, 'A', 40);
    EXPECT_EQ(EventText(*r), "卡号报警" + std::string(32, 'A'));
}

TEST(CardNumber, EmptyAndNonAsciiBytes) {
    auto r     = NewRecord(ALARM_KIND_DATA13, ALARM_CARD_NUMBER);
    // A zeroed data area yields no card text although dataLen is 5.
    r->dataLen = 5;
    EXPECT_EQ(EventText(*r), "卡号报警");
    const std::uint8_t bytes[] = {'7', 0xB0, '8', 0};
    // 0xB0 is not valid UTF-8 and becomes U+FFFD, bytes EF BF BD. Reading stops at the zero in the
    // fourth byte.
    std::memcpy(r->data, bytes, sizeof bytes);
    EXPECT_EQ(EventText(*r), "卡号报警7\xEF\xBF\xBD"
                             "8");
}
