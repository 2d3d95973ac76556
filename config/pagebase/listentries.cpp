/*
 * Maps between a record value and a list position by a linear search of the entry table.
 */
#include "config/pagebase/listentries.h"

int PositionOfValue(std::span<const ListEntry> entries, std::uint8_t value) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With duplicate values, the first matching entry wins.
        if (entries[i].value == value) return static_cast<int>(i);
    }
    return -1;
}

std::uint8_t ValueAtPosition(std::span<const ListEntry> entries, int position, std::uint8_t none) {
    // A negative or too-large position, such as -1 for no selection, yields the caller's fallback.
    if (position < 0 || static_cast<std::size_t>(position) >= entries.size()) return none;
    return entries[static_cast<std::size_t>(position)].value;
}
