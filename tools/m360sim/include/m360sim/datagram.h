// Alarm datagrams as modules send them: the standard layout (time in seconds,
// an optional data area) and the calendar-time layout. Pure; every field is
// settable so that tests can build odd datagrams too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace m360sim {

constexpr size_t kDatagramHeadSize     = 40; // data area of the standard layout starts here
constexpr size_t kCalendarDatagramSize = 52;
constexpr size_t kMaxDatagramSize      = 512; // what a receiver reads at most
constexpr uint16_t kDefaultAlarmPort   = 2134;

// Who sends: the address and number a datagram carries as values.
struct DeviceIdentity {
    std::array<uint8_t, 4> ip{127, 0, 0, 1}; // network order
    int32_t number = 1;
};

// Where the data length goes: 32-bit at offset 36, or 16-bit at offset 38
// (the upper half of the 32-bit field; offsets 36-37 are then 0).
enum class LengthForm { Bits32, Bits16 };

struct StandardDatagram {
    uint32_t code    = 0;      // offset 0
    uint32_t channel = 0;      // 4: a mask for kinds 1, 3, 4; a value otherwise
    uint8_t flags    = 0;      // 9: bit 1 tells that the length is 32-bit
    int8_t group     = 0;      // 10
    uint8_t kind     = 1;      // 11
    uint32_t layout  = 1;      // 16: non-zero marks this layout
    DeviceIdentity device;     // 20 and 24
    uint32_t extra        = 0; // 28
    uint32_t time         = 0; // 32, seconds since 1970 UTC
    LengthForm lengthForm = LengthForm::Bits32;
    std::optional<uint32_t> declaredLength; // data.size() when not given; Bits16 keeps the low 16 bits
    std::vector<uint8_t> data;              // 40 on; not cut to 512 bytes
};

struct CalendarDatagram {
    uint32_t code        = 0; // offset 0
    uint32_t channelMask = 0; // 4
    uint8_t kind         = 0; // 11: ignored by receivers in this layout
    uint32_t layout      = 0; // 16: zero marks this layout (as does kind 0)
    DeviceIdentity device;    // 20 and 24
    int32_t year   = 2015;    // 28
    int32_t month  = 1;       // 32, 1-12
    int32_t day    = 1;       // 36
    int32_t hour   = 0;       // 40
    int32_t minute = 0;       // 44
    int32_t second = 0;       // 48
};

std::vector<uint8_t> BuildDatagram(const StandardDatagram &d);
std::vector<uint8_t> BuildDatagram(const CalendarDatagram &d);

} // namespace m360sim
