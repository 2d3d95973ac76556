// The relay record: how many relays and the byte order of its mask.
#pragma once

#include <cstdint>

#include "zalAlarmHost.h"

namespace zal::records {

inline constexpr int kRelays = 16;

// Big-endian: bit k-1 of the value is relay k.
inline std::uint16_t RelayMask(const RelayStatePara &relays) {
    return static_cast<std::uint16_t>(relays.mask[0] << 8 | relays.mask[1]);
}

} // namespace zal::records
