// The module address the demo shows when it opens: 192.168.78.170, or the
// dotted-decimal address given as the program's one argument. Pure.
#pragma once

#include <optional>
#include <string_view>

#include "ui/dialog.h"

inline constexpr ui::Ipv4Octets kDefaultModuleAddress{192, 168, 78, 170};

// Four decimal numbers 0-255 joined by dots; nothing for any other text.
std::optional<ui::Ipv4Octets> ParseModuleAddress(std::string_view text);
