// What the pictures of both platforms show alike: the configuration pages
// by file name, and the alarms the viewer waits for.
#pragma once

#include <cstdint>

namespace shots {

// The pictures of the configuration pages, in the tree's order.
inline constexpr const char *kPageFiles[] = {"config_serial", "config_alarmhost", "config_network", "config_command",
                                             "config_state"};
inline constexpr int kCommandPage         = 3;

// Rows the viewer shows before its picture is taken.
inline constexpr int kAlarmsWanted = 8;

// Sends the simulated module on 127.0.0.1 commands that it reports as
// alarms (arm, bypass, an output, disarm, clear), so that the viewer shows
// events beside the periodic status reports. False when it cannot be reached.
bool CauseAlarms(std::uint16_t modulePort);

} // namespace shots
