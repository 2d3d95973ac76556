// The channel bits of the records' masks: bit n-1 stands for channel n.
#pragma once

#include <cstdint>

constexpr bool ChannelOn(std::uint32_t mask, int channel) {
    return channel >= 1 && channel <= 32 && ((mask >> (channel - 1)) & 1u) != 0;
}
