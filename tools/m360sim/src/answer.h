// What the module sends back for one request, faults included. Pure: the
// frame server carries it out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "m360sim/fault.h"
#include "m360sim/module_state.h"
#include "m360sim/request.h"

namespace m360sim {

struct Answer {
    enum class Action { Send, Silent, Close, Reset };
    Action action = Action::Send;
    std::vector<uint8_t> bytes; // for Send
    int delayMs       = 0;      // before the first byte
    int byteDelayMs   = 0;      // above 0: one byte at a time, this far apart
    int repeatAfterMs = -1;     // 0 or more: the bytes go out once more, this much later
};

// A reply frame in the request's cipher mode, echoing its sequence and command.
std::vector<uint8_t> BuildReply(const Request &request, uint16_t status, std::span<const uint8_t> payload);

// `reply` is what the module made of the request; it is not used when the
// fault keeps the module from acting.
Answer PlanAnswer(const Request &request, const ModuleReply &reply, const std::optional<Fault> &fault);

} // namespace m360sim
