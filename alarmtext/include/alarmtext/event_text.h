// The event column of the alarm list: the table text of the record's code,
// a report, or "未知类型(code)".
#pragma once

#include <cstdint>
#include <string>

#include "zalAlarmHost.h"

namespace zal::alarmtext {

// How kind-27 ALARM_IP_CONFLICT and ALARM_NET_DOWN records are named.
enum class PortDisplayMode : std::uint8_t {
    Unknown   = 0, // "未知类型(code)", the viewer's default
    TableText = 1, // the table text
    WithLan   = 2, // the table text with "(LAN1)", "(LAN2)" or "(LAN1,LAN2)"
};

std::string EventText(const AlarmRcvInfo &r, PortDisplayMode mode = PortDisplayMode::Unknown);

} // namespace zal::alarmtext
