// The state record as JSON: zalctl's field names and texts. Pure.
#pragma once

#include <nlohmann/json.hpp>

#include "zalAlarmHost.h"

namespace zalgate {

nlohmann::json StateJson(const AlarmHostStatePara &state);

} // namespace zalgate
