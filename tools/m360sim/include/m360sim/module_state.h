// The simulated module's records and how each command changes them. Pure:
// callers serialise access.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zalAlarmHost.h"

namespace m360sim {

// Statuses the module answers with when it refuses a request.
constexpr uint16_t kStatusUnknownCommand = 0x10;
constexpr uint16_t kStatusBadRecord      = 0x11; // payload too short or a value out of range

constexpr char kDefaultVersionText[] = "M360N V1.0.0";

struct ModuleRecords {
    NetworkPara network;
    AlarmHostPara alarmHost;
    SerialPara serial;
    AlarmHostStatePara state;
    RelayStatePara relays;
    std::vector<uint8_t> version; // reply payload of the version read, verbatim
};

// Something the module announces with an alarm datagram.
struct ModuleEvent {
    enum class Kind { Arm, Disarm, Bypass, AlarmClear, ProgramEnter, AlarmOutput };
    Kind kind;
    uint32_t channelMask = 0; // bit k-1 for zone or output k; 0 when none
};

struct ModuleReply {
    bool answered   = true; // false: the module sends nothing back
    uint16_t status = 0;
    std::vector<uint8_t> payload;
    std::optional<ModuleEvent> event;
};

ModuleRecords FactoryDefaults();

// Carries out one request. Set records are taken from the first bytes of the
// payload (longer payloads are accepted: mode 1 pads them).
ModuleReply HandleCommand(ModuleRecords &module, uint32_t command, std::span<const uint8_t> payload);

// Relay k (1-16) of the big-endian mask.
bool RelayOn(const RelayStatePara &relays, int k);
void SetRelay(RelayStatePara &relays, int k, bool on);

} // namespace m360sim
