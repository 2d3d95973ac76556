// Conversions of the "报警" page, without widgets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "config/alarmhost/alarmhostset_convert.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies a fixed-size record field into a byte vector so whole fields can be compared with
// EXPECT_EQ.
template <std::size_t N> Bytes BytesOf(const std::uint8_t (&field)[N]) { return {field, field + N}; }

TEST(AlarmHostSetConvert, HostCodeShowsEachByteInDecimal) {
    const struct {
        Bytes code;
        const char *text;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5}, "012345"},
        {{1, 2, 12, 3, 4, 5}, "1212345"}, // a byte above 9 shows whole
        {{0, 0, 0, 0, 0, 255}, "00000255"},
    };
    // Each host code byte is written as its decimal number with no padding, so a byte of 12 adds
    // two characters and 255 adds three; {1,2,12,3,4,5} gives "1"+"2"+"12"+"3"+"4"+"5" =
    // "1212345".
    for (const auto &c : cases) {
        AlarmHostPara record{};
        std::memcpy(record.hostCode, c.code.data(), 6);
        EXPECT_EQ(HostCodeText(record), c.text);
    }
}

TEST(AlarmHostSetConvert, HostCodeStoresOneDigitValuePerByte) {
    AlarmHostPara record{};
    // Filling with 0xAA first shows that all six bytes are overwritten.
    std::memset(record.hostCode, 0xAA, sizeof record.hostCode);
    StoreHostCode(record, "012345");
    EXPECT_EQ(BytesOf(record.hostCode), Bytes({0, 1, 2, 3, 4, 5}));
    StoreHostCode(record, "98765432");
    EXPECT_EQ(BytesOf(record.hostCode), Bytes({9, 8, 7, 6, 5, 4})) << "six bytes at most";
    // operationCode follows hostCode, so a zero byte here shows the extra typed digits did not
    // spill into it.
    EXPECT_EQ(record.operationCode[0], 0) << "nothing beyond the field";
}

TEST(AlarmHostSetConvert, OperationCodeFillsWith7FAndShowsOnlyDigits) {
    const struct {
        const char *typed;
        Bytes bytes;
    } stored[] = {
        {"12345", {1, 2, 3, 4, 5, 0x7F, 0x7F, 0x7F}},
        {"", {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}},
        {"00000000", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"123456789", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    // Positions after the typed digits hold 0x7F, and digits past the eighth are dropped.
    for (const auto &c : stored) {
        AlarmHostPara record{};
        StoreOperationCode(record, c.typed);
        EXPECT_EQ(BytesOf(record.operationCode), c.bytes) << c.typed;
        EXPECT_EQ(record.alarmLink, 0) << "nothing beyond the field";
    }

    const struct {
        Bytes bytes;
        const char *text;
    } shown[] = {
        {{1, 2, 3, 4, 5, 0x7F, 0x7F, 0x7F}, "12345"},
        {{1, 0x7F, 2, 10, 3, 0xFF, 9, 0}, "12390"}, // only bytes 0-9 count, wherever they are
        {{0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}, ""},
    };
    // Reading skips any byte above 9, so {1,0x7F,2,10,3,0xFF,9,0} keeps only 1, 2, 3, 9, 0 and
    // gives "12390".
    for (const auto &c : shown) {
        AlarmHostPara record{};
        std::memcpy(record.operationCode, c.bytes.data(), 8);
        EXPECT_EQ(OperationCodeText(record), c.text);
    }
}

// inputNcMask holds one bit per terminal, a set bit meaning normally closed, so 0x81 marks
// terminals 0 and 7; zone values 1, 2, 3 show as positions 0 to 2 of kZoneTypes, and values 0, 4
// and 255 show as -1.
TEST(AlarmHostSetConvert, InputTerminalsMapBitsAndZoneTypes) {
    AlarmHostPara record{};
    record.inputNcMask          = 0x81;
    const std::uint8_t zones[8] = {1, 2, 3, 0, 4, 255, 1, 2};
    std::memcpy(record.zoneType, zones, sizeof zones);
    const struct {
        int terminal;
        InputTerminalView view;
    } shown[] = {
        {0, {kNormallyClosed, 0}}, {1, {kNormallyOpen, 1}},  {2, {kNormallyOpen, 2}},   {3, {kNormallyOpen, -1}},
        {4, {kNormallyOpen, -1}},  {5, {kNormallyOpen, -1}}, {7, {kNormallyClosed, 1}},
    };
    for (const auto &c : shown) EXPECT_EQ(ShownInputTerminal(record, c.terminal), c.view) << c.terminal;

    const struct {
        int terminal;
        InputTerminalView view;
        std::uint8_t mask;
        std::uint8_t zone;
    } stored[] = {
        {0, {kNormallyOpen, 2}, 0x80, 3},
        {3, {kNormallyClosed, 0}, 0x88, 1},
        {7, {-1, -1}, 0x08, 0}, // no selection: open, zone type not set
        {6, {kNormallyClosed, 1}, 0x48, 2},
    };
    // The cases run in order on one record, each changing one bit and one zone byte: terminal 0
    // open clears bit 0 (0x81 to 0x80), terminal 3 closed sets bit 3 (0x88), terminal 7 with no
    // selection clears bit 7 (0x08) and writes zone 0, and terminal 6 sets bit 6 (0x48).
    for (const auto &c : stored) {
        StoreInputTerminal(record, c.terminal, c.view);
        EXPECT_EQ(record.inputNcMask, c.mask) << c.terminal;
        EXPECT_EQ(record.zoneType[c.terminal], c.zone) << c.terminal;
    }
}

TEST(AlarmHostSetConvert, OutputDelayKeepsTheLowSixteenBits) {
    AlarmHostPara record{};
    StoreOutputDelay(record, 15, 3600);
    // 70000 does not fit sixteen bits, so only the low part is kept: 70000 - 65536 = 4464.
    StoreOutputDelay(record, 0, 70000);
    EXPECT_EQ(record.outputDelay[15], 3600);
    EXPECT_EQ(record.outputDelay[0], 4464);
    // Neighbouring entries are untouched.
    EXPECT_EQ(record.outputDelay[1], 0);
}

TEST(AlarmHostSetConvert, TypedNumbers) {
    const struct {
        const char *text;
        long value;
    } cases[] = {{"", 0}, {"0", 0}, {"0042", 42}, {"300", 300}, {"12a3", 12}, {"99999999999999", 999'999'999}};
    // Parsing stops at the first non-digit, so "12a3" gives 12; an empty text gives 0, and an
    // over-long run of digits is capped at 999'999'999.
    for (const auto &c : cases) EXPECT_EQ(DecimalValue(c.text), c.value) << c.text;
}

TEST(AlarmHostSetConvert, UploadTimeOf256SaturatesInsteadOfMeaningOnlyOnce) {
    const struct {
        long typed;
        std::uint8_t stored;
    } cases[] = {{0, 0}, {1, 1}, {255, 255}, {256, 255}, {999, 255}};
    // The interval is one byte; typed values above 255 are stored as 255 rather than wrapping, so
    // 256 does not become 0.
    for (const auto &c : cases) EXPECT_EQ(UploadIntervalOf(c.typed), c.stored) << c.typed;
}

TEST(AlarmHostSetConvert, ListsHoldTheRecordValues) {
    const struct {
        std::span<const ListEntry> list;
        std::uint8_t value;
        int position;
    } cases[] = {
        {kModes, 0, 0},      {kModes, 4, 4},     {kModes, 5, -1},    {kHostTypes, 5, 5},
        {kHostTypes, 6, -1}, {kZoneTypes, 1, 0}, {kZoneTypes, 3, 2}, {kZoneTypes, 0, -1},
    };
    for (const auto &c : cases) {
        // A value not in the list gives position -1; for found positions ValueAtPosition gives the
        // value back.
        EXPECT_EQ(PositionOfValue(c.list, c.value), c.position) << int(c.value);
        if (c.position >= 0) {
            EXPECT_EQ(ValueAtPosition(c.list, c.position, 0xEE), c.value);
        }
    }
    // A position outside the list, negative or past the end, returns the fallback passed in.
    EXPECT_EQ(ValueAtPosition(kModes, -1, 7), 7) << "no selection gives the fallback";
    EXPECT_EQ(ValueAtPosition(kModes, 5, 7), 7);
    // Terminal labels are one-based, so index 0 gets the first label and 15 the sixteenth.
    EXPECT_EQ(TerminalText(0), "端子1");
    EXPECT_EQ(TerminalText(15), "端子16");
}

} // namespace
