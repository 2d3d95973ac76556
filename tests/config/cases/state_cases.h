// The state page: the module's state record and the boxes and list entry
// it shows. Plain data for the tests of every platform.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "resources/dialogs/alarmhost_state_ids.h"

namespace statecases {

using res::alarmhost_state::IDC_COMM_STATE;
using res::alarmhost_state::IDC_HOST_ARMED;
using res::alarmhost_state::IDC_MODULE_ARMED;
using res::alarmhost_state::IDC_PROGRAMMING;
using res::alarmhost_state::IDC_REFRESH;
using res::alarmhost_state::IDC_VERSION;

// The box of channel `n` (from 1) of a channel group.
template <std::size_t N> constexpr int Channel(const std::array<int, N> &group, int n) {
    return group[static_cast<std::size_t>(n - 1)];
}
constexpr int HostBypass(int n) { return Channel(res::alarmhost_state::kHostBypassBoxes, n); }
constexpr int ModuleBypass(int n) { return Channel(res::alarmhost_state::kModuleBypassBoxes, n); }
constexpr int HostAlarm(int n) { return Channel(res::alarmhost_state::kHostAlarmBoxes, n); }
constexpr int ModuleAlarm(int n) { return Channel(res::alarmhost_state::kModuleAlarmBoxes, n); }
constexpr int HostFault(int n) { return Channel(res::alarmhost_state::kHostFaultBoxes, n); }

// Every state box of the page: the three flags and the five channel groups.
inline std::vector<int> StateBoxes() {
    using namespace res::alarmhost_state;
    std::vector<int> ids{IDC_HOST_ARMED, IDC_MODULE_ARMED, IDC_PROGRAMMING};
    const auto add = [&ids](const auto &group) { ids.insert(ids.end(), group.begin(), group.end()); };
    add(kModuleBypassBoxes);
    add(kHostBypassBoxes);
    add(kHostAlarmBoxes);
    add(kModuleAlarmBoxes);
    add(kHostFaultBoxes);
    return ids;
}

// The record's first bytes (the rest zero) and the boxes they tick.
struct MaskCase {
    const char *name;
    std::vector<std::uint8_t> bytes;
    std::vector<int> ticked;
};
inline const MaskCase kMaskCases[] = {
    {"all clear", {}, {}},
    {"host armed", {1}, {IDC_HOST_ARMED}},
    {"module armed", {0, 1}, {IDC_MODULE_ARMED}},
    {"host zones 1 and 16 bypassed", {0, 0, 0x01, 0x80}, {HostBypass(1), HostBypass(16)}},
    {"host zones 8 and 9 bypassed", {0, 0, 0x80, 0x01}, {HostBypass(8), HostBypass(9)}},
    {"module inputs 1, 2, 3 and 8 bypassed, skipping the armed box",
     {0, 0, 0, 0, 0x87},
     {ModuleBypass(1), ModuleBypass(2), ModuleBypass(3), ModuleBypass(8)}},
    {"host channels 1 and 16 in alarm", {0, 0, 0, 0, 0, 0x01, 0x80}, {HostAlarm(1), HostAlarm(16)}},
    {"module channels 1 and 8 in alarm", {0, 0, 0, 0, 0, 0, 0, 0x81}, {ModuleAlarm(1), ModuleAlarm(8)}},
    {"host channels 1 and 16 faulty", {0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x80}, {HostFault(1), HostFault(16)}},
    {"programming", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {IDC_PROGRAMMING}},
    {"everything a command sets at once",
     {1, 1, 0x01, 0x80, 0x04, 0, 0, 0, 0, 0, 1},
     {IDC_HOST_ARMED, IDC_MODULE_ARMED, IDC_PROGRAMMING, HostBypass(1), HostBypass(16), ModuleBypass(3)}},
};

inline const char *const kLinkEntries[] = {"正常", "无通信", "主机未识别M360"};
// The link state byte and the entry selected (-1: none, empty text).
struct LinkCase {
    std::uint8_t commState;
    int position;
    const char *text;
};
inline const LinkCase kLinkCases[] = {
    {0, 0, "正常"}, {1, 1, "无通信"}, {2, 2, "主机未识别M360"}, {3, -1, ""}, {255, -1, ""}, {0, 0, "正常"},
};

inline constexpr char kVersionLabel[] = "版本信息:";

} // namespace statecases
