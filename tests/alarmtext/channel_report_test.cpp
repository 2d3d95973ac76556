/*
 * Checks the text of ALARM_REC_STATUS reports: a signed 32-bit count at data offset 0, then
 * 20-byte entries, one per listed channel. The tests pin how many entries count, group and
 * declared length allow, and that a length too short for them lists only whole entries and ends in
 * a length error.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "alarmtext/event_text.h"
#include "record_builder.h"

using namespace zal::alarmtext;

namespace {

// The count goes at offset 0, and callers place entries from offset 4.
std::unique_ptr<AlarmRcvInfo> RecStatus(std::int32_t count, std::int8_t group, std::uint32_t dataLen) {
    auto r     = NewRecord(ALARM_KIND_DATA13, ALARM_REC_STATUS);
    r->group   = group;
    r->dataLen = dataLen;
    PutData(*r, 0, count);
    return r;
}

// Channel numbers listed by a report, in order.
std::vector<int> Channels(const std::string &text) {
    std::vector<int> out;
    const std::string mark = "通道(";
    // The search resumes one byte past each mark, and strtol reads the decimal right after it.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        out.push_back(static_cast<int>(std::strtol(text.c_str() + at + mark.size(), nullptr, 10)));
    }
    return out;
}

// Inclusive, and empty when first exceeds last.
std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int c = first; c <= last; ++c) out.push_back(c);
    return out;
}

// The size check comes first so the compare offset cannot wrap.
bool EndsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

TEST(RecStatus, ShortDataIsALengthError) {
    // Three bytes cannot hold the 4-byte count, so no total is shown.
    auto r = RecStatus(0, 0, 3);
    EXPECT_EQ(EventText(*r), "通道录像状态报告 长度错误(3)");
}

TEST(RecStatus, EntryText) {
    // 24 bytes hold the count and one entry, and group 1 numbers its first channel 17. The byte 4
    // at offset 8 is expected as 5.
    auto r = RecStatus(17, 1, 24);
    PutData(*r, 4, std::uint32_t{0xBEEF});
    PutData(*r, 8, std::int8_t{4});
    PutData(*r, 9, std::int8_t{-1});
    PutData(*r, 10, std::int8_t{2});
    PutData(*r, 11, std::int8_t{3});
    PutData(*r, 14, std::int16_t{-5});
    PutData(*r, 16, std::uint32_t{1700000000});
    PutData(*r, 20, std::uint32_t{0xFFFFFFFF});
    EXPECT_EQ(EventText(*r), "总数(17) 通道(17): 0xbeef, 质5, 盘-1, 组2, 辨3, 码-5, "
                             "时间(2023-11-14 22:13:20, 无效时间(-1)); ");
}

// Whole entries are (dataLen - 4) / 20, so 84 gives 4 and 64 gives 3. Group 0 lists at most 16,
// and too few whole entries for the count adds the length error.
TEST(RecStatus, EntryCountFromGroupAndLength) {
    const struct {
        std::int32_t count;
        std::int8_t group;
        std::uint32_t dataLen;
        std::vector<int> channels;
        const char *tail;
    } cases[] = {
        {20, 1, 84, Range(17, 20), "; "},
        {20, 0, 64, Range(1, 3), "; 长度错误(64)"},
        {20, 0, 1000, Range(1, 16), "; "}, // group 0 holds at most 16
        {3, 0, 1000, Range(1, 3), "; "},
        {0, 0, 1000, {}, "总数(0) "},
        {20, -1, 1000, {}, "总数(20) "},
        {-1, 0, 1000, Range(1, 16), "; "}, // count taken as unsigned: 16
        {20, 0, 23, {}, "总数(20) 长度错误(23)"},
        // More blocks than channels: the negative count runs until the data ends.
        {5, 1, 64, Range(17, 19), "; 长度错误(64)"},
    };
    for (const auto &c : cases) {
        auto r                 = RecStatus(c.count, c.group, c.dataLen);
        const std::string text = EventText(*r);
        EXPECT_EQ(Channels(text), c.channels) << text;
        EXPECT_TRUE(EndsWith(text, c.tail)) << text;
    }
}

// A declared length beyond the record must not walk past the data area.
TEST(RecStatus, StopsAtTheEndOfTheDataArea) {
    auto r                 = RecStatus(5, 1, 0xFFFFFFFF);
    const std::string text = EventText(*r);
    // 13107 whole entries fit in 262144 bytes after the count.
    const std::vector<int> channels = Channels(text);
    ASSERT_FALSE(channels.empty());
    EXPECT_EQ(channels.size(), 13107u);
    // Channels start after group 1's 16, so the last is 16 + 13107 = 13123.
    EXPECT_EQ(channels.back(), 16 + 13107);
    EXPECT_TRUE(EndsWith(text, "; 长度错误(4294967295)")) << text.substr(text.size() - 80);
}
