// Time texts of the alarm list: "YYYY-M-DD hh:mm:ss" style local times of
// 32-bit alarm time values (seconds since 1970 UTC).
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace zal::alarmtext {

// Local time of `t` as "%d-%02d-%02d %02d:%02d:%02d". A value that is
// negative as a signed 32-bit number has no local-time form: nullopt.
std::optional<std::string> TimeText(std::uint32_t t);

// The time text for use inside reports, never empty: a value without a
// local-time form reads "无效时间(<signed value>)".
std::string ReportTimeText(std::uint32_t t);

// The alarm-time column: `t`, or `now` when `t` is 0 (no time carried) or
// has no local-time form. `now` is passed in so callers decide the clock.
std::string AlarmTimeText(std::uint32_t t, std::time_t now);

} // namespace zal::alarmtext
