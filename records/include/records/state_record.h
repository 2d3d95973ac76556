// The zone counts of the state record and the byte order of its masks.
#pragma once

#include <cstdint>

namespace zal::records {

inline constexpr int kHostZones   = 16;
inline constexpr int kModuleZones = 8;

// The state record's two-byte masks are low byte first: bit k-1 is zone k.
inline std::uint16_t HostZoneMask(const std::uint8_t (&bytes)[2]) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

} // namespace zal::records
