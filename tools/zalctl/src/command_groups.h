// zalctl's command groups; zalctl.cpp puts them under the top level.
#pragma once

#include <vector>

#include "command.h"

namespace zalctl {

// The shared module commands, each run by connecting and sending its request.
std::vector<zal::tools::Command> SendingModuleCommands();
std::vector<zal::tools::Command> RecordCommands();
zal::tools::Command ListenCommand();
zal::tools::Command AlarmsCommand();

} // namespace zalctl
