// The fixed texts of alarm event codes.
#pragma once

#include <cstdint>
#include <span>

namespace zal::alarmtext {

struct EventEntry {
    std::uint32_t code;
    const char *text; // UTF-8
};

// The table in search order.
std::span<const EventEntry> EventTable();

// Text of the first table row with this code, or nullptr.
const char *EventTableText(std::uint32_t code);

} // namespace zal::alarmtext
