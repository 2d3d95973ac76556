/*
 * Tests the builders of command records from argument text: the target, a bypass zone, eight
 * program-data bytes, the factory-reset mode and an alarm output. Each builder throws
 * ArgumentError on text it does not accept.
 */
#include <gtest/gtest.h>

#include "arguments.h"
#include "command_records.h"

using namespace zal::tools;

TEST(CommandRecords, Targets) {
    EXPECT_EQ(std::int32_t{TargetRecord("host").target}, TARGET_ALARM_HOST);
    EXPECT_EQ(std::int32_t{TargetRecord("module").target}, TARGET_M360);
    // "1" is taken for the module, but "2" is refused.
    EXPECT_EQ(std::int32_t{TargetRecord("1").target}, TARGET_M360);
    EXPECT_THROW(TargetRecord("panel"), ArgumentError);
    EXPECT_THROW(TargetRecord("2"), ArgumentError);
}

TEST(CommandRecords, BypassZoneRangeDependsOnTheTarget) {
    // Host zones go up to 16 and module zones to 8, and the error names the module's range.
    const BypassPara host = BypassRecord("host", "16");
    EXPECT_EQ(host.target, 0);
    EXPECT_EQ(host.zone, 16);
    const BypassPara module = BypassRecord("module", "8");
    EXPECT_EQ(module.target, 1);
    EXPECT_EQ(module.zone, 8);
    try {
        BypassRecord("module", "9");
        FAIL();
    } catch (const ArgumentError &e) {
        EXPECT_STREQ(e.what(), "zone on the module: '9' is not a number in the range 1-8");
    }
    EXPECT_THROW(BypassRecord("host", "0"), ArgumentError);
    EXPECT_THROW(BypassRecord("host", "17"), ArgumentError);
}

TEST(CommandRecords, ProgramDataNeedsEightBytes) {
    // Exactly eight values of 0-255 are needed; the reserved bytes come out zero.
    const ProgramDataPara p = ProgramDataRecord({"0", "1", "2", "3", "4", "5", "6", "255"});
    EXPECT_EQ(p.data[7], 255);
    EXPECT_EQ(p.reserved[0], 0);
    EXPECT_EQ(p.reserved[1], 0);
    EXPECT_THROW(ProgramDataRecord({"1", "2"}), ArgumentError);
    EXPECT_THROW(ProgramDataRecord({"0", "1", "2", "3", "4", "5", "6", "256"}), ArgumentError);
}

TEST(CommandRecords, FactoryResetAndOutput) {
    // True gives reset mode 0, false gives mode 1.
    EXPECT_EQ(std::int32_t{FactoryResetRecord(true).resetMode}, 0);
    EXPECT_EQ(std::int32_t{FactoryResetRecord(false).resetMode}, 1);
    // Channels 1-16; "on" gives action 1, "off" action 0, and other words are refused.
    const AlarmOutputPara o = AlarmOutputRecord("16", "on");
    EXPECT_EQ(o.channel, 16);
    EXPECT_EQ(o.action, 1);
    EXPECT_EQ(AlarmOutputRecord("1", "off").action, 0);
    EXPECT_THROW(AlarmOutputRecord("17", "on"), ArgumentError);
    EXPECT_THROW(AlarmOutputRecord("1", "toggle"), ArgumentError);
}
