/*
 * Checks two system reports. ALARM_SYS_STATUS needs 44 data bytes: a time and ten signed 32-bit
 * values. ALARM_SYS_REPORT needs 108 bytes and reads a 32-bit mask at offset 0. Each of the mask's
 * bits 0 to 18 adds one item from a fixed offset, and every item but bit 18's ends in a comma.
 */
#include <gtest/gtest.h>

#include "alarmtext/event_text.h"
#include "record_builder.h"

using namespace zal::alarmtext;

// Data offsets are written literally so a wrong layout cannot hide behind a
// structure shared with the code under test. Times assume TZ=UTC.

TEST(SysStatus, ShortDataIsALengthError) {
    auto r     = NewRecord(ALARM_KIND_DATA13, ALARM_SYS_STATUS);
    // 40 is four bytes short of the time and ten values.
    r->dataLen = 40;
    EXPECT_EQ(EventText(*r), "系统状态报告长度错误(40)");
}

TEST(SysStatus, ListsTimeAndTheTenValuesInOrder) {
    auto r     = NewRecord(ALARM_KIND_DATA13, ALARM_SYS_STATUS);
    r->dataLen = 44;
    PutData(*r, 0, std::uint32_t{1700000000});
    const std::int32_t values[] = {-1, 2, 3, 4, 5, 6, 7, 8, 9, -10};
    for (int i = 0; i < 10; ++i) PutData(*r, 4 + 4 * i, values[i]);
    EXPECT_EQ(EventText(*r), "2023-11-14 22:13:20, -1, 负载(2, 3, 4), 内存(5, 6, 7), 分区(8, 9), -10");
    // 0xFFFFFFF0 is -16 as a signed time.
    PutData(*r, 0, std::uint32_t{0xFFFFFFF0});
    EXPECT_EQ(EventText(*r), "无效时间(-16), -1, 负载(2, 3, 4), 内存(5, 6, 7), 分区(8, 9), -10");
}

class SysReport : public ::testing::Test {
protected:
    std::unique_ptr<AlarmRcvInfo> r = NewRecord(ALARM_KIND_DATA13, ALARM_SYS_REPORT);
    // 108 is the shortest accepted length, and 107 fails below.
    void SetUp() override { r->dataLen = 108; }
    std::string Text(std::uint32_t mask) {
        PutData(*r, 0, mask);
        return EventText(*r);
    }
};

TEST_F(SysReport, ShortDataIsALengthError) {
    r->dataLen = 107;
    EXPECT_EQ(Text(0x7FFFF), "系统状态报告长度错误(107)");
}

TEST_F(SysReport, SingleItems) {
    PutData(*r, 24, std::int32_t{3});
    EXPECT_EQ(Text(0x4), "1分钟内平均负载: 3,");
    EXPECT_EQ(Text(0), "");
    EXPECT_EQ(Text(0xFFF80000u), ""); // bits without an item
    // Byte 63 at 1 marks the card present. The remaining size at 92 is a uint64 in KB, so 2048
    // shows as 2.0 M.
    PutData(*r, 63, std::uint8_t{1});
    PutData(*r, 92, std::uint64_t{2048});
    EXPECT_EQ(Text(0x40000), "SD卡剩余容量: 2.0 M");
}

TEST_F(SysReport, AllItemsInTheirOrder) {
    PutData(*r, 16, std::uint32_t{1700000000});
    PutData(*r, 20, std::uint32_t{3600});
    PutData(*r, 24, std::int32_t{3});
    PutData(*r, 28, std::int32_t{-2});
    PutData(*r, 32, std::int32_t{10});
    PutData(*r, 36, std::int32_t{1073741824});
    PutData(*r, 40, std::int32_t{1572864});
    PutData(*r, 44, std::int32_t{1023});
    PutData(*r, 48, std::int32_t{512000});
    PutData(*r, 52, std::int32_t{-2048}); // widened with its sign: a huge size
    PutData(*r, 56, std::int32_t{123});
    PutData(*r, 60, std::uint8_t{1});
    PutData(*r, 61, std::uint8_t{2});
    PutData(*r, 62, std::uint8_t{250});
    PutData(*r, 63, std::uint8_t{1});
    PutData(*r, 64, std::uint16_t{65535});
    PutData(*r, 80, std::uint32_t{1600000000});
    PutData(*r, 84, std::uint64_t{31250000});
    PutData(*r, 92, std::uint64_t{2048});
    // Boot time is the value at 16 less the one at 20. The memory values at 36 to 52 are divided
    // by 1024 into KB, so 1572864 gives 1.5 M and 1023 gives 0 KB. The -2048 shows as 2^44 G,
    // about 2^64 KB. The SD total at 84 is already KB, so 31250000 gives 29.8 G.
    EXPECT_EQ(Text(0x7FFFF), "系统当前时间: 2023-11-14 22:13:20,开机时间: 2023-11-14 21:13:20,"
                             "1分钟内平均负载: 3,5分钟内平均负载: -2,15分钟内平均负载: 10,"
                             "系统总内存: 1.0 G,空闲内存: 1.5 M,缓存内存: 0 KB,系统交换区: 500.0 KB,"
                             "剩余交换区: 17592186044416.0 G,系统进程数: 123,当前摄像机状态: 正常,"
                             "当前登陆用户数: 2,当前视频连接数: 250,当前码率: 65535kbps,SD卡在位,"
                             "SD卡最早录像时间:2020-09-13 12:26:40,SD卡总容量: 29.8 G,SD卡剩余容量: 2.0 M");
}

TEST_F(SysReport, SdCardAbsentAndCameraFault) {
    PutData(*r, 60, std::uint8_t{2});
    PutData(*r, 63, std::uint8_t{2});
    PutData(*r, 80, std::uint32_t{1600000000});
    PutData(*r, 92, std::uint64_t{2048});
    // Mask 0x74800 sets bits 11, 14, 16, 17 and 18. Byte 63 at 2 turns every SD item into the
    // absent text, although 80 and 92 hold values.
    EXPECT_EQ(Text(0x74800), "当前摄像机状态: 异常,SD卡不在位,SD卡最早录像时间:SD卡不在位,"
                             "SD卡总容量:SD卡不在位,SD卡剩余容量:SD卡不在位");
}

TEST_F(SysReport, SdCardWithoutRecording) {
    PutData(*r, 63, std::uint8_t{1});
    EXPECT_EQ(Text(0x10000), "SD卡最早录像时间:没有录像文件,");
}

TEST_F(SysReport, BootTimeUsesDeviceTimeEvenWithoutItsBitAndSurvivesNegatives) {
    PutData(*r, 16, std::uint32_t{1700000000});
    PutData(*r, 20, std::uint32_t{3600});
    // Bit 1 alone still reads the time at 16. 100 less 200 gives -100, and 0x80000000 is the most
    // negative 32-bit time.
    EXPECT_EQ(Text(0x2), "开机时间: 2023-11-14 21:13:20,");
    PutData(*r, 16, std::uint32_t{100});
    PutData(*r, 20, std::uint32_t{200});
    EXPECT_EQ(Text(0x2), "开机时间: 无效时间(-100),");
    PutData(*r, 63, std::uint8_t{1});
    PutData(*r, 80, std::uint32_t{0x80000000});
    EXPECT_EQ(Text(0x10000), "SD卡最早录像时间:无效时间(-2147483648),");
}
