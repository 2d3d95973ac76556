// The records of the commands that send something, built from command-line
// words. Pure; throws ArgumentError on bad input.
#pragma once

#include <string>
#include <vector>

#include "zalAlarmHost.h"

namespace zal::tools {

// "host" (the alarm host) or "module" (the M360), also as 0 or 1.
int ParseTarget(const std::string &text);

TargetPara TargetRecord(const std::string &target);
// Zones 1-16 on the alarm host, 1-8 on the module.
BypassPara BypassRecord(const std::string &target, const std::string &zone);
// Exactly eight bytes 0-255.
ProgramDataPara ProgramDataRecord(const std::vector<std::string> &bytes);
// `network`: restore the network settings too.
FactoryResetPara FactoryResetRecord(bool network);
// Output channel 1-16, on or off.
AlarmOutputPara AlarmOutputRecord(const std::string &channel, const std::string &action);

} // namespace zal::tools
