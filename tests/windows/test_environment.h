// Where the native simulator listens, as scripts/test-windows.sh passes it:
// ZAL_SIM_PORT (its TCP port) and ZAL_SIM_ALARM_PORT (where it sends alarms).
#pragma once

#include <cstdint>

namespace wintest {

// 0 when the variable is missing or not a port number.
uint16_t SimulatorPort();
uint16_t SimulatorAlarmPort();

} // namespace wintest
