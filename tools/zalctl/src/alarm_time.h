// Times on the command line: "2026-12-14", "2026-12-14 10:30",
// "2026-12-14T10:30:15" in local time, or seconds since 1970 UTC. Pure
// apart from the local time zone.
#pragma once

#include <cstdint>
#include <string>

namespace zalctl {

// Milliseconds since 1970 UTC; throws ArgumentError naming `argument`.
std::int64_t ParseAlarmTime(const std::string &argument, const std::string &text);

} // namespace zalctl
