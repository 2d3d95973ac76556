// All texts of one alarm-list row, for callers that show a record whole.
#pragma once

#include <ctime>
#include <string>

#include "alarmtext/event_text.h"
#include "zalAlarmHost.h"

namespace zal::alarmtext {

struct AlarmRow {
    std::string time;     // "报警时间"
    std::string event;    // "报警事件"
    std::string deviceIp; // "设备IP"
    std::string deviceNo; // "设备编号"
    std::string channel;  // "通道号/端子号"
};

// The row of `r`; `now` stands in for a record without a usable time.
AlarmRow MakeAlarmRow(const AlarmRcvInfo &r, std::time_t now, PortDisplayMode mode = PortDisplayMode::Unknown);

} // namespace zal::alarmtext
