/*
 * Turns an SDK record into the log's StoredAlarm by copying its fields and carried data and adding
 * the viewer's texts, and renders a stored alarm as the broker's JSON.
 */
#include "alarm_message.h"

#include <algorithm>

#include "alarmtext/alarm_row.h"
#include "stored_alarm_output.h"

namespace zalgate {

StoredAlarm MakeStoredAlarm(const AlarmRcvInfo &r, std::string module, std::int64_t receivedMs) {
    StoredAlarm a;
    a.receivedMs = receivedMs;
    a.module     = std::move(module);
    a.kind       = r.kind;
    a.code       = r.code;
    a.channel    = r.channel;
    a.port       = r.port;
    std::copy(std::begin(r.deviceIp), std::end(r.deviceIp), a.deviceIp.begin());
    a.deviceNo = r.deviceNo;
    a.time     = r.time;
    a.dataLen  = r.dataLen;
    a.flags    = r.flags;
    a.group    = r.group;
    a.extra    = r.extra;
    // At most ALARM_CARRIED_DATA_SIZE bytes are copied even when dataLen claims more, while
    // dataLen itself is kept as received.
    a.data.assign(r.data, r.data + std::min<std::uint32_t>(a.dataLen, ALARM_CARRIED_DATA_SIZE));
    // Whole seconds of the receipt time, truncated, for example 5250 ms becomes 5 s.
    const auto row = zal::alarmtext::MakeAlarmRow(r, static_cast<std::time_t>(receivedMs / 1000));
    a.texts        = {row.time, row.event, row.deviceIp, row.deviceNo, row.channel};
    return a;
}

std::string AlarmPayload(const StoredAlarm &alarm) {
    nlohmann::json message = zal::tools::StoredAlarmJson(alarm);
    if (alarm.id == 0) message["row"] = nullptr;
    // Not indented, not ASCII-escaped, and invalid UTF-8 is replaced instead of throwing.
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace zalgate
