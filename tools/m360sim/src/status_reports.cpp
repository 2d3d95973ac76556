/*
 * Builds the three status datagrams the simulator reports periodically, filled with fixed sample
 * figures around the given time. Each starts from the same header built by Report and appends the
 * report structure's bytes as its payload. That is why the layout must match a little-endian host.
 * The system report alone uses the 32-bit length form.
 */
#include "m360sim/status_reports.h"

#include <bit>
#include <cstring>

#include "zalAlarmHost.h"

namespace m360sim {
namespace {

// The report structures are the wire layout on a little-endian host.
static_assert(std::endian::native == std::endian::little);

// Copies the value's bytes, padding included, onto the end of data.
template <typename T> void Append(std::vector<uint8_t> &data, const T &value) {
    const std::size_t at = data.size();
    data.resize(at + sizeof value);
    std::memcpy(data.data() + at, &value, sizeof value);
}

StandardDatagram Report(uint32_t code, const DeviceIdentity &device, uint32_t now) {
    StandardDatagram d;
    d.code       = code;
    d.kind       = kStatusReportKind;
    d.device     = device;
    d.time       = now;
    // Status reports default to the 16-bit length form; SysReport overrides it.
    d.lengthForm = LengthForm::Bits16;
    return d;
}

} // namespace

StandardDatagram SysStatusReport(const DeviceIdentity &device, uint32_t now) {
    AlarmSysStatusData s{};
    s.time             = now;
    s.first            = 0;
    s.load[0]          = 12; // load averages in hundredths
    s.load[1]          = 8;
    s.load[2]          = 5;
    s.memory[0]        = 65536; // KiB: total, free, cached
    s.memory[1]        = 23552;
    s.memory[2]        = 8192;
    s.partition[0]     = 128; // MiB: size, free
    s.partition[1]     = 61;
    s.last             = 1;
    StandardDatagram d = Report(ALARM_SYS_STATUS, device, now);
    Append(d.data, s);
    return d;
}

StandardDatagram RecStatusReport(const DeviceIdentity &device, uint32_t now) {
    StandardDatagram d = Report(ALARM_REC_STATUS, device, now);
    d.group            = 0;
    // The payload is the channel count as an int32, followed by one entry per channel.
    Append(d.data, int32_t(kRecordingChannels));
    for (uint32_t i = 0; i < kRecordingChannels; ++i) {
        AlarmRecStatusEntry e{};
        e.status     = i == 0 ? 0x00000101u : 0x00000001u; // recording; channel 1 also on motion
        e.quality    = 3;
        e.disk       = 0;
        e.group      = 0;
        e.resolution = 2;
        // Channel i reports 1024 + 256 i, so 1024 for the first channel and 1280 for the second.
        e.bitRate    = int16_t(1024 + 256 * i);
        e.start      = now - 3600;
        e.end        = now;
        Append(d.data, e);
    }
    return d;
}

StandardDatagram SysReport(const DeviceIdentity &device, uint32_t now, uint32_t uptime) {
    AlarmSysReportData r{};
    r.itemMask         = kSysReportItems;
    r.deviceTime       = now;
    r.uptime           = uptime;
    r.load1            = 12;
    r.load5            = 8;
    r.load15           = 5;
    // Memory here is in bytes: 64 MiB, the same as the 65536 KiB in the system status.
    r.memTotal         = 64 * 1024 * 1024;
    r.memFree          = 23 * 1024 * 1024;
    r.memCache         = 8 * 1024 * 1024;
    r.swapTotal        = 0;
    r.swapFree         = 0;
    r.processes        = 42;
    r.cameraState      = 1;
    r.users            = 1;
    r.videoLinks       = 2;
    r.sdPresent        = 1;
    r.bitRate          = 2048;
    // The card's oldest recording is seven days old (7 * 86400 s).
    r.sdEarliest       = now - 7 * 86400;
    r.sdTotal          = 7741440; // an 8 GB card, in KiB
    r.sdFree           = 5120000;
    StandardDatagram d = Report(ALARM_SYS_REPORT, device, now);
    // Both the flag and the length form switch to 32-bit lengths.
    d.flags            = ALARM_FLAG_LEN32;
    d.lengthForm       = LengthForm::Bits32;
    Append(d.data, r);
    return d;
}

} // namespace m360sim
