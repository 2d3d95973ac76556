// A received record as the log keeps it, with the viewer's texts. Pure.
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

}  // namespace zalgate
