/*
 * Serialises the two alarm datagram shapes into little-endian byte layouts. The standard one has a
 * head of kDatagramHeadSize followed by its data, and the calendar one has a fixed size. Bytes
 * that are not written stay zero.
 */
#include "m360sim/datagram.h"

#include <algorithm>

#include "byte_writer.h"

namespace m360sim {
namespace {

// Both layouts share these offsets: the device address at 20 and its number at 24.
void PutDevice(std::vector<uint8_t> &b, const DeviceIdentity &d) {
    std::copy(d.ip.begin(), d.ip.end(), b.begin() + 20);
    Put32(b, 24, uint32_t(d.number));
}

} // namespace

std::vector<uint8_t> BuildDatagram(const StandardDatagram &d) {
    std::vector<uint8_t> b(kDatagramHeadSize + d.data.size(), 0);
    Put32(b, 0, d.code);
    Put32(b, 4, d.channel);
    b[9]  = d.flags;
    b[10] = uint8_t(d.group);
    b[11] = d.kind;
    Put32(b, 16, d.layout);
    PutDevice(b, d.device);
    Put32(b, 28, d.extra);
    Put32(b, 32, d.time);
    // declaredLength lets the caller state a length that differs from the data actually appended;
    // without it the real size is used.
    const uint32_t length = d.declaredLength.value_or(uint32_t(d.data.size()));
    // Bits32 writes the full length at 36. The other form writes its low 16 bits at 38 and leaves
    // 36 and 37 zero, e.g. 0x10005 becomes 05 00.
    if (d.lengthForm == LengthForm::Bits32) {
        Put32(b, 36, length);
    } else {
        Put16(b, 38, uint16_t(length));
    }
    std::copy(d.data.begin(), d.data.end(), b.begin() + kDatagramHeadSize);
    return b;
}

std::vector<uint8_t> BuildDatagram(const CalendarDatagram &d) {
    std::vector<uint8_t> b(kCalendarDatagramSize, 0);
    Put32(b, 0, d.code);
    Put32(b, 4, d.channelMask);
    b[11] = d.kind;
    Put32(b, 16, d.layout);
    PutDevice(b, d.device);
    Put32(b, 28, uint32_t(d.year));
    Put32(b, 32, uint32_t(d.month));
    Put32(b, 36, uint32_t(d.day));
    Put32(b, 40, uint32_t(d.hour));
    Put32(b, 44, uint32_t(d.minute));
    Put32(b, 48, uint32_t(d.second));
    return b;
}

} // namespace m360sim
