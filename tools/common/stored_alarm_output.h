// Alarms from the gateway's log, printed as `listen` prints received ones:
// the same line and the same JSON, with the log's row id as the row, the
// module and the time of receipt added, and the texts kept from receipt.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "stored_alarm.h"

namespace zal::tools {

// `listen`'s line, then the module.
std::string StoredAlarmLine(const zal::alarmlog::StoredAlarm &a);

// `listen`'s JSON with "module" and "received" (milliseconds since 1970 UTC).
nlohmann::json StoredAlarmJson(const zal::alarmlog::StoredAlarm &a);

} // namespace zal::tools
