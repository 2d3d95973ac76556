#include "config/serial/serial_convert.h"

#include <cstring>

namespace {

constexpr ListEntry kPortTypes[] = {{"RS232", 1}, {"RS485", 2}, {"RS422", 3}};
constexpr ListEntry kBaudRates[] = {{"1200", 0},  {"2400", 1},  {"4800", 2}, {"9600", 3},
                                    {"19200", 4}, {"38400", 5}, {"57600", 6}};
constexpr ListEntry kDataBits[] = {{"6", 1}, {"7", 2}, {"8", 3}};
constexpr ListEntry kParities[] = {{"无", 0}, {"奇", 1}, {"偶", 2}};
constexpr ListEntry kStopBits[] = {{"1", 1}, {"2", 2}};

using Bytes = std::array<std::uint8_t, kSerialLists>;
static_assert(sizeof(SerialPara) == sizeof(Bytes));

Bytes BytesOf(const SerialPara& record)
{
    Bytes bytes;
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

} // namespace

const std::array<std::span<const ListEntry>, kSerialLists>& SerialLists()
{
    static const std::array<std::span<const ListEntry>, kSerialLists> lists{kPortTypes, kBaudRates, kDataBits,
                                                                            kParities, kStopBits};
    return lists;
}

std::array<int, kSerialLists> SerialPositions(const SerialPara& record)
{
    const Bytes bytes = BytesOf(record);
    std::array<int, kSerialLists> positions{};
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = PositionOfValue(SerialLists()[i], bytes[i]);
    return positions;
}

SerialPara SerialRecord(const std::array<int, kSerialLists>& positions, const SerialPara& kept)
{
    Bytes bytes = BytesOf(kept);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = ValueAtPosition(SerialLists()[i], positions[i], bytes[i]);
    SerialPara record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}
