// A drop-down list's entries together with the record value each entry
// stands for, and the two ways between a record value and a list position.
// Pure: the pages fill their lists from these tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "records/named_value.h"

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

// A record's code table as a list, each entry showing the code's name.
template <std::size_t N> constexpr std::array<ListEntry, N> EntriesOf(const zal::records::NamedValue (&codes)[N]) {
    std::array<ListEntry, N> entries{};
    for (std::size_t i = 0; i < N; ++i) entries[i] = {codes[i].name, codes[i].value};
    return entries;
}

// A record's code table as a list showing the page's own texts, given in the
// table's order.
template <std::size_t N>
constexpr std::array<ListEntry, N> EntriesOf(const zal::records::NamedValue (&codes)[N],
                                             const std::string_view (&texts)[N]) {
    std::array<ListEntry, N> entries{};
    for (std::size_t i = 0; i < N; ++i) entries[i] = {texts[i], codes[i].value};
    return entries;
}
