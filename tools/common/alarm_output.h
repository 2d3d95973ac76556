// How `listen` prints one alarm: a tab-separated line of the viewer's texts,
// or a JSON object with the record's raw fields and the same texts. Pure.
#pragma once

#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "alarmtext/event_text.h"
#include "zalAlarmHost.h"

namespace zal::tools {

// "row<TAB>time<TAB>event<TAB>device IP<TAB>device number<TAB>channel".
std::string AlarmTextLine(int row, const AlarmRcvInfo &r, std::time_t now, zal::alarmtext::PortDisplayMode mode);

// {"row", "record": {raw fields, data as hex}, "texts": {the columns}}.
nlohmann::json AlarmJson(int row, const AlarmRcvInfo &r, std::time_t now, zal::alarmtext::PortDisplayMode mode);

} // namespace zal::tools
