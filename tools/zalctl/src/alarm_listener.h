// `listen`: runs the SDK's alarm receiver and prints each alarm until Ctrl-C
// or a number of alarms.
#pragma once

#include <cstdint>
#include <ostream>

#include "alarmtext/event_text.h"

namespace zalctl {

struct ListenOptions {
    std::uint16_t udpPort                    = 2134;
    int count                                = 0; // stop after this many alarms; 0 = until Ctrl-C
    bool json                                = false;
    zal::alarmtext::PortDisplayMode portMode = zal::alarmtext::PortDisplayMode::Unknown;
};

// Prints alarms to `out` and "listening ..." to `err` once ready. Throws
// SdkError when the receiver cannot start.
void Listen(const ListenOptions &options, std::ostream &out, std::ostream &err);

} // namespace zalctl
