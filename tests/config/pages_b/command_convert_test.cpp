/*
 * Checks, without widgets, the functions that turn the command page's list positions, tick box and
 * text boxes into command records, and the one that reads a relay mask from a state record. Each
 * check compares a returned record's raw bytes with the expected layout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "config/command/command_convert.h"

namespace {

// Copies the record's whole object, so each expected Bytes must list every byte, for example four
// for a target record.
template <class Record> std::vector<std::uint8_t> BytesOf(const Record &record) {
    std::vector<std::uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

using Bytes = std::vector<std::uint8_t>;

TEST(CommandConvertTest, RecordsFromListPositions) {
    // The target position becomes the first byte, and the other bytes stay zero.
    EXPECT_EQ(BytesOf(TargetRecord(0)), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(BytesOf(TargetRecord(1)), (Bytes{1, 0, 0, 0}));

    struct Case {
        int target, zonePosition;
        Bytes bytes;
    };
    // The zone byte is the list position plus one, so position 15 becomes 0x10.
    for (const Case &c :
         {Case{0, 0, {0x00, 0x01}}, Case{0, 15, {0x00, 0x10}}, Case{1, 0, {0x01, 0x01}}, Case{1, 7, {0x01, 0x08}}})
        EXPECT_EQ(BytesOf(BypassRecord(c.target, c.zonePosition)), c.bytes) << c.target << " " << c.zonePosition;

    // The first byte is the channel position plus one and the second is the action position, so
    // (15, 1) gives {0x10, 0x01}.
    EXPECT_EQ(BytesOf(AlarmOutputRecord(15, 1)), (Bytes{0x10, 0x01}));
    EXPECT_EQ(BytesOf(AlarmOutputRecord(0, 0)), (Bytes{0x01, 0x00}));
}

TEST(CommandConvertTest, BypassZonesAreSixteenForTheAlarmHostAndEightForTheModule) {
    EXPECT_EQ(BypassZoneCount(0), 16);
    EXPECT_EQ(BypassZoneCount(1), 8);
}

// The byte is inverted: a ticked box sends 0 and an unticked one sends 1.
TEST(CommandConvertTest, FactoryResetSendsZeroWhenNetworkIsTicked) {
    EXPECT_EQ(BytesOf(FactoryResetRecord(true)), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(BytesOf(FactoryResetRecord(false)), (Bytes{1, 0, 0, 0}));
}

TEST(CommandConvertTest, ProgramByteIsTheLowByteOfTheDecimalText) {
    struct Case {
        const char *text;
        std::uint8_t value;
    };
    // Leading decimal digits are read and the low byte is kept. "300" is 0x12C, so it gives 44;
    // "12x" stops at the x and gives 12; "x12" has no leading digits and gives 0.
    for (const Case &c : {Case{"", 0}, Case{"0", 0}, Case{"7", 7}, Case{"007", 7}, Case{"255", 255}, Case{"256", 0},
                          Case{"300", 44}, Case{"12x", 12}, Case{"x12", 0}, Case{"99999999999", 0xFF}})
        EXPECT_EQ(ProgramByte(c.text), c.value) << c.text;
}

TEST(CommandConvertTest, ProgramDataKeepsTheBoxOrderAndZeroReservedBytes) {
    // The eight boxes fill the first eight bytes in order, with an empty box giving 0; the two
    // bytes after them stay zero.
    const std::array<std::string, kProgramBytes> texts{"1", "", "255", "0", "16", "128", "9", "42"};
    EXPECT_EQ(BytesOf(ProgramDataRecord(texts)), (Bytes{1, 0, 255, 0, 16, 128, 9, 42, 0, 0}));
}

TEST(CommandConvertTest, RelayMaskIsBigEndian) {
    struct Case {
        std::uint8_t high, low;
        std::uint16_t mask;
    };
    // The first byte is the high byte, so {0x01, 0x02} gives 0x0102.
    for (const Case &c :
         {Case{0x00, 0x01, 0x0001}, Case{0x01, 0x00, 0x0100}, Case{0x01, 0x02, 0x0102}, Case{0x80, 0x00, 0x8000}})
        EXPECT_EQ(RelayMask(RelayStatePara{{c.high, c.low}}), c.mask) << int(c.high) << " " << int(c.low);
}

} // namespace
