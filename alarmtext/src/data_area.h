// Reading the packed, little-endian layouts of the data area.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#include "zalAlarmHost.h"

namespace zal::alarmtext {

static_assert(std::endian::native == std::endian::little, "the data-area layouts are read in place as little-endian");

// Copies the layout T found at `offset` of the data area; the caller has
// checked that it lies inside the area.
template <typename T> T ReadData(const AlarmRcvInfo &r, std::size_t offset) {
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, r.data + offset, sizeof value);
    return value;
}

} // namespace zal::alarmtext
