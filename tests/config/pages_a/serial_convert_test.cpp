// Conversions of the "串口" page, without widgets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "config/serial/serial_convert.h"

namespace {

using Bytes     = std::vector<std::uint8_t>;
using Positions = std::array<int, kSerialLists>;

// Copies sizeof(SerialPara) bytes with no length check, so every Bytes passed in must be at least
// that long; the cases use five.
SerialPara Record(const Bytes &bytes) {
    SerialPara record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

Bytes BytesOf(const SerialPara &record) {
    const auto *p = reinterpret_cast<const std::uint8_t *>(&record);
    return {p, p + sizeof record};
}

TEST(SerialConvert, ListsInRecordOrder) {
    const std::vector<std::vector<std::string_view>> texts = {
        {"RS232", "RS485", "RS422"},
        {"1200", "2400", "4800", "9600", "19200", "38400", "57600"},
        {"6", "7", "8"},
        {"无", "奇", "偶"},
        {"1", "2"}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::vector<std::string_view> listed;
        for (const ListEntry &entry : SerialLists()[i]) listed.push_back(entry.text);
        EXPECT_EQ(listed, texts[i]) << i;
    }
}

// The interface, data-bit and stop bytes sit one above their list position, while the baud and
// parity bytes equal it, so {2, 3, 3, 0, 1} maps to {1, 3, 2, 0, 0}.
TEST(SerialConvert, RecordAndPositionsBothWays) {
    const struct {
        Bytes record;
        Positions positions;
    } cases[] = {
        {{2, 3, 3, 0, 1}, {1, 3, 2, 0, 0}},
        {{1, 0, 1, 1, 2}, {0, 0, 0, 1, 1}},
        {{3, 6, 2, 2, 1}, {2, 6, 1, 2, 0}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SerialPositions(Record(c.record)), c.positions);
        // The base record of 9s matches no list entry, so the result shows that every selected
        // position overwrites its byte.
        EXPECT_EQ(BytesOf(SerialRecord(c.positions, Record({9, 9, 9, 9, 9}))), c.record);
    }
}

// A byte that no list holds gives position −1, and a −1 position keeps the base record's byte.
// Over {0, 3, 4, 5, 3}, positions {0, 6, −1, −1, 1} give {1, 6, 4, 5, 2}: position 0 stores
// interface 1, stop position 1 stores 2, and the 4 and 5 are kept.
TEST(SerialConvert, ValueOutsideAListShowsNoSelectionAndIsKept) {
    const struct {
        Bytes record;
        Positions positions;
    } cases[] = {
        {{0, 3, 3, 0, 1}, {-1, 3, 2, 0, 0}},
        {{4, 7, 0, 3, 0}, {-1, -1, -1, -1, -1}},
        {{2, 3, 4, 0, 3}, {1, 3, -1, 0, -1}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SerialPositions(Record(c.record)), c.positions);
        EXPECT_EQ(BytesOf(SerialRecord(c.positions, Record(c.record))), c.record);
    }
    // A chosen entry wins over the kept byte; only the unselected lists keep theirs.
    EXPECT_EQ(BytesOf(SerialRecord({0, 6, -1, -1, 1}, Record({0, 3, 4, 5, 3}))), Bytes({1, 6, 4, 5, 2}));
}

} // namespace
