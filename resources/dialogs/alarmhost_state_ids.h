// Control ids of the state page (res::IDD_ALARMHOST_STATE).
#pragma once

#include <array>
#include <cstddef>

namespace res::alarmhost_state {

enum Id : int {
    IDC_HOST_ARMED   = 1018,
    IDC_MODULE_ARMED = 1021,
    IDC_COMM_STATE   = 1162,
    IDC_PROGRAMMING  = 1164,
    IDC_REFRESH      = 1584,
    IDC_VERSION      = 1585,
};

template <std::size_t N> constexpr std::array<int, N> Consecutive(int first) {
    std::array<int, N> ids{};
    for (std::size_t n = 0; n < N; ++n) ids[n] = first + static_cast<int>(n);
    return ids;
}

// Check boxes of each channel group, in channel order.
inline constexpr std::array<int, 16> kHostBypassBoxes = Consecutive<16>(1165);
// 1021 is the module's armed box, so the module bypass boxes skip it.
inline constexpr std::array<int, 8> kModuleBypassBoxes{1019, 1020, 1022, 1023, 1024, 1025, 1026, 1027};
inline constexpr std::array<int, 16> kHostAlarmBoxes  = Consecutive<16>(1544);
inline constexpr std::array<int, 8> kModuleAlarmBoxes = Consecutive<8>(1560);
inline constexpr std::array<int, 16> kHostFaultBoxes  = Consecutive<16>(1568);

} // namespace res::alarmhost_state
