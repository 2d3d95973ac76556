// The alarm datagram a module sends when a command changed its state. Pure.
#pragma once

#include <cstdint>

#include "m360sim/datagram.h"
#include "m360sim/module_state.h"

namespace m360sim {

constexpr uint8_t kEventKind = 1; // standard layout, channel as a mask

uint32_t EventCode(ModuleEvent::Kind kind);
StandardDatagram EventDatagram(const ModuleEvent &event, const DeviceIdentity &device, uint32_t now);

} // namespace m360sim
