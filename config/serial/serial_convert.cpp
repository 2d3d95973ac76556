/*
 * Treats SerialPara as five raw bytes, one per list, and maps each byte to and from a list
 * position through entry tables built at compile time from the record's code tables. Only parity
 * shows the page's own texts instead of the codes' names.
 */
#include "config/serial/serial_convert.h"

#include <cstring>

#include "records/serial_record.h"

namespace {

constexpr auto kPortTypes                 = EntriesOf(zal::records::kPortTypes);
constexpr auto kBaudRates                 = EntriesOf(zal::records::kBaudRates);
constexpr auto kDataBits                  = EntriesOf(zal::records::kDataBits);
// There must be as many texts as the parity table has codes, or the two-argument EntriesOf does
// not compile.
constexpr std::string_view kParityTexts[] = {"无", "奇", "偶"};
constexpr auto kParities                  = EntriesOf(zal::records::kParities, kParityTexts);
constexpr auto kStopBits                  = EntriesOf(zal::records::kStopBits);

using Bytes = std::array<std::uint8_t, kSerialLists>;
// BytesOf and SerialRecord copy the record byte for byte, so the build fails unless SerialPara is
// exactly five bytes.
static_assert(sizeof(SerialPara) == sizeof(Bytes));

Bytes BytesOf(const SerialPara &record) {
    Bytes bytes;
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

} // namespace

const std::array<std::span<const ListEntry>, kSerialLists> &SerialLists() {
    // Built once, on the first call. The spans view the constexpr tables above, which last for the
    // whole program.
    static const std::array<std::span<const ListEntry>, kSerialLists> lists{kPortTypes, kBaudRates, kDataBits,
                                                                            kParities, kStopBits};
    return lists;
}

std::array<int, kSerialLists> SerialPositions(const SerialPara &record) {
    const Bytes bytes = BytesOf(record);
    std::array<int, kSerialLists> positions{};
    // Example: a byte matching the entry at index 3 of its table gives position 3, and a byte that
    // matches no entry gives -1.
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = PositionOfValue(SerialLists()[i], bytes[i]);
    return positions;
}

SerialPara SerialRecord(const std::array<int, kSerialLists> &positions, const SerialPara &kept) {
    Bytes bytes = BytesOf(kept);
    // The current byte is the fallback, so position -1 leaves that byte unchanged.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = ValueAtPosition(SerialLists()[i], positions[i], bytes[i]);
    SerialPara record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}
