// A received record as the log keeps it, with the viewer's texts, and its
// message for the broker. Pure.
#pragma once

#include <cstdint>
#include <string>

#include "stored_alarm.h"
#include "zalAlarmHost.h"

namespace zalgate {

using zal::alarmlog::StoredAlarm;

// `receivedMs` (milliseconds since 1970 UTC) also stands in for a record
// without a usable time in the time text.
StoredAlarm MakeStoredAlarm(const AlarmRcvInfo &record, std::string module, std::int64_t receivedMs);

// The alarm's JSON as it is published: "row" is null for an alarm that has
// no row yet (id 0).
std::string AlarmPayload(const StoredAlarm &alarm);

} // namespace zalgate
