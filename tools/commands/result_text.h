// SDK results in words, for failure messages.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zal::tools {

// A zalAlarmHostSetPara / zalAlarmHostGetPara result other than 0, from a
// call that took `elapsed`.
std::string ExchangeResultText(std::int32_t result, std::chrono::milliseconds elapsed);
// The same when the call was not timed: -1 then names no cause.
std::string ExchangeResultText(std::int32_t result);

// A qmrCreate result other than 0.
std::string ConnectResultText(std::int32_t result, const std::string &address, int port);

} // namespace zal::tools
