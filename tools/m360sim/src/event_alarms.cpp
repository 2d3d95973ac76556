/*
 * Builds the standard datagram a module emits after a state-changing command, choosing its code by
 * the event kind.
 */
#include "event_alarms.h"

namespace m360sim {

uint32_t EventCode(ModuleEvent::Kind kind) {
    switch (kind) {
    case ModuleEvent::Kind::Arm:
        return 0x2105;
    case ModuleEvent::Kind::Disarm:
        return 0x2106;
    case ModuleEvent::Kind::Bypass:
        return 0x2101;
    case ModuleEvent::Kind::AlarmClear:
        return 0x2131;
    case ModuleEvent::Kind::ProgramEnter:
        return 0x2108;
    case ModuleEvent::Kind::AlarmOutput:
        return 0x2152;
    }
    // Kinds not listed above get code 0.
    return 0;
}

// Only the code, channel mask, kind, device and time are set; every other field keeps its default.
StandardDatagram EventDatagram(const ModuleEvent &event, const DeviceIdentity &device, uint32_t now) {
    StandardDatagram d;
    d.code    = EventCode(event.kind);
    d.channel = event.channelMask;
    d.kind    = kEventKind;
    d.device  = device;
    d.time    = now;
    return d;
}

} // namespace m360sim
