// The records of the command page, built from what its controls show (list
// positions counted from 0, the "网络" tick, the texts of the programming
// boxes), and the relay mask the relay dialog shows. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/relay_record.h"
#include "records/state_record.h"
#include "zalAlarmHost.h"

using zal::records::kHostZones;
using zal::records::kModuleZones;
inline constexpr int kOutputChannels = 16;
inline constexpr int kProgramBytes   = 8;

// Position 0 of a target list is the alarm host, 1 the module.
TargetPara TargetRecord(int targetPosition);
BypassPara BypassRecord(int targetPosition, int zonePosition);
// Zones the bypass zone list offers for a target position.
int BypassZoneCount(int targetPosition);

// The module keeps its network settings unless "网络" is ticked.
FactoryResetPara FactoryResetRecord(bool networkTicked);
AlarmOutputPara AlarmOutputRecord(int channelPosition, int actionPosition);

// The low byte of the decimal number the text starts with; 0 for "".
std::uint8_t ProgramByte(std::string_view text);
ProgramDataPara ProgramDataRecord(const std::array<std::string, kProgramBytes> &texts);

// The relay dialog shows the relay record's mask.
using zal::records::RelayMask;
