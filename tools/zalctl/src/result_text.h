// SDK results in words, for failure messages.
#pragma once

#include <cstdint>
#include <string>

namespace zalctl {

// A zalAlarmHostSetPara / zalAlarmHostGetPara result other than 0.
std::string ExchangeResultText(std::int32_t result);

// A qmrCreate result other than 0.
std::string ConnectResultText(std::int32_t result, const std::string &address, int port);

}  // namespace zalctl
