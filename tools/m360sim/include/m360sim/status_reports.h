// The periodic status reports of a module (system status, recording status,
// itemised system report) as kind-13 datagrams with realistic data. Pure.
#pragma once

#include <cstdint>

#include "m360sim/datagram.h"

namespace m360sim {

constexpr uint8_t kStatusReportKind   = 13;
constexpr uint32_t kRecordingChannels = 4;
// Every item of the itemised report is present (bits 0 to 18).
constexpr uint32_t kSysReportItems = 0x7FFFF;

// ALARM_SYS_STATUS, 44-byte data area, 16-bit length form.
StandardDatagram SysStatusReport(const DeviceIdentity &device, uint32_t now);
// ALARM_REC_STATUS for group 0, one entry per recording channel, 16-bit length form.
StandardDatagram RecStatusReport(const DeviceIdentity &device, uint32_t now);
// ALARM_SYS_REPORT, 108-byte data area, 32-bit length form.
StandardDatagram SysReport(const DeviceIdentity &device, uint32_t now, uint32_t uptime);

} // namespace m360sim
