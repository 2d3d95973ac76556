// A drop-down list's entries together with the record value each entry
// stands for, and the two ways between a record value and a list position.
// Pure: the pages fill their lists from these tables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct ListEntry {
    std::string_view text; // UTF-8
    std::uint8_t value;
};

// Position of the entry that stands for `value`; -1 (no selection) when no
// entry does.
int PositionOfValue(std::span<const ListEntry> entries, std::uint8_t value);

// Value of the entry at `position`; `none` when the position names no entry,
// as for a list that shows no selection.
std::uint8_t ValueAtPosition(std::span<const ListEntry> entries, int position, std::uint8_t none);
