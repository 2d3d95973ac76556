// Little-endian stores into a byte buffer, for the datagram layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace m360sim {

inline void Put16(std::vector<uint8_t> &b, size_t at, uint16_t v) {
    b[at]     = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

inline void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

} // namespace m360sim
