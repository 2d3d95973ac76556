/*
 * Checks time and size formatting under UTC. Times are 32-bit values read as signed, and sizes are
 * KB counts shown in KB, M or G with one decimal.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "alarmtext/size_text.h"
#include "alarmtext/time_text.h"

using namespace zal::alarmtext;

// All expectations assume TZ=UTC (set by the test's environment).

TEST(TimeText, FormatsLocalTimeWithPaddedFields) {
    EXPECT_EQ(TimeText(0), "1970-01-01 00:00:00");
    EXPECT_EQ(TimeText(1700000000), "2023-11-14 22:13:20");
    EXPECT_EQ(TimeText(1704067205), "2024-01-01 00:00:05");
    EXPECT_EQ(TimeText(0x7FFFFFFF), "2038-01-19 03:14:07");
}

TEST(TimeText, NegativeAsSigned32HasNoLocalForm) {
    // Values from 0x80000000 up are negative as signed 32 bits, and ReportTimeText shows that
    // signed number instead.
    EXPECT_EQ(TimeText(0x80000000u), std::nullopt);
    EXPECT_EQ(TimeText(0xFFFFFFFFu), std::nullopt);
    EXPECT_EQ(ReportTimeText(0xFFFFFFFFu), "无效时间(-1)");
    EXPECT_EQ(ReportTimeText(0x80000000u), "无效时间(-2147483648)");
    EXPECT_EQ(ReportTimeText(0), "1970-01-01 00:00:00");
}

TEST(TimeText, AlarmTimeFallsBackToNowForZeroAndNegative) {
    const std::time_t now = 1700000000;
    // Zero and negative times fall back to the given now, while 5 is used as a real time.
    EXPECT_EQ(AlarmTimeText(0, now), "2023-11-14 22:13:20");
    EXPECT_EQ(AlarmTimeText(0xFFFFFFFFu, now), "2023-11-14 22:13:20");
    EXPECT_EQ(AlarmTimeText(5, now), "1970-01-01 00:00:05");
}

TEST(SizeText, UnitsAndOneDecimal) {
    const struct {
        std::uint64_t kb;
        const char *text;
    } cases[] = {
        {0, "0 KB"},
        {1, "1.0 KB"},
        {500, "500.0 KB"},
        {1023, "1023.0 KB"},
        {1024, "1.0 M"},
        {1536, "1.5 M"},
        {1048575, "1024.0 M"},
        {1048576, "1.0 G"},
        {3145728, "3.0 G"},
        // The quotient goes through single precision: 2^24 + 1 is not a float.
        {(std::uint64_t{1} << 44) + 1048576, "16777216.0 G"},
        {UINT64_MAX, "17592186044416.0 G"},
    };
    // 1048575 KB is just under 1 G and rounds to 1024.0 M. UINT64_MAX KB is about 2^44 G.
    for (const auto &c : cases) EXPECT_EQ(SizeText(c.kb), c.text) << c.kb;
}
