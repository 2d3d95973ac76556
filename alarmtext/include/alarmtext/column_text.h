// The device and channel columns of the alarm list, and which records the
// list leaves out.
#pragma once

#include <cstdint>
#include <string>

#include "zalAlarmHost.h"

namespace zal::alarmtext {

// The device address, dotted decimal.
std::string DeviceIpText(const AlarmRcvInfo &r);

// Terminal numbers 1-16 from the high 16 bits of a kind-11 channel value,
// ascending, joined by ", "; empty when none is set.
std::string TerminalListText(std::int32_t channel);

// Channel or terminal column: the terminal list for kind 11, else the
// channel ("7", or "7(IP)" for an IP channel); empty for the network-port
// codes ALARM_IP_CONFLICT and ALARM_NET_DOWN.
std::string ChannelText(const AlarmRcvInfo &r);

// True for records the list never shows (hidden flag with data byte 162 set to 1).
bool IsHiddenRecord(const AlarmRcvInfo &r);

} // namespace zal::alarmtext
