/*
 * Builds one alarm-list row from a record by calling each column's text function; the device
 * number prints as a signed 32-bit decimal.
 */
#include "alarmtext/alarm_row.h"

#include "alarmtext/column_text.h"
#include "alarmtext/time_text.h"

namespace zal::alarmtext {

AlarmRow MakeAlarmRow(const AlarmRcvInfo &r, std::time_t now, PortDisplayMode mode) {
    const std::int32_t deviceNo = r.deviceNo;
    return AlarmRow{AlarmTimeText(r.time, now), EventText(r, mode), DeviceIpText(r), std::to_string(deviceNo),
                    ChannelText(r)};
}

} // namespace zal::alarmtext
