// Turning command-line words into record values. Pure: every function checks
// its input and throws ArgumentError naming the argument and what it allows,
// so a command refuses bad input before anything is sent.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/named_value.h"

namespace zal::tools {

class ArgumentError : public std::runtime_error {
public:
    ArgumentError(const std::string &argument, const std::string &problem)
        : std::runtime_error(argument + ": " + problem) {}
};

// A name and the byte it stands for, as the records' code tables give them.
using zal::records::NamedValue;

// "a.b.c.d" with four decimal numbers 0-255; first octet first.
std::array<std::uint8_t, 4> ParseIpv4(const std::string &argument, const std::string &text);

// A decimal integer in [low, high].
int ParseNumber(const std::string &argument, const std::string &text, int low, int high);

// "on"/"off" (also "1"/"0").
bool ParseOnOff(const std::string &argument, const std::string &text);

// One of `names` (ASCII case ignored); with `orValue`, the value itself in
// decimal is accepted too (for codes whose names are words).
int ParseNamed(const std::string &argument, const std::string &text, std::span<const NamedValue> names,
               bool orValue = false);

// Digits only, between minDigits and maxDigits of them; one value 0-9 each.
std::vector<std::uint8_t> ParseDigits(const std::string &argument, const std::string &text, std::size_t minDigits,
                                      std::size_t maxDigits);

// A comma-separated list of numbers in [1, highest] as a bit mask (bit 0 =
// number 1); "none" or "" is the empty mask.
std::uint32_t ParseNumberList(const std::string &argument, const std::string &text, int highest);

// "N=value": a 1-based element number in [1, highest] and its value text.
struct Assignment {
    int number;
    std::string value;
};
// Comma-separated "N=value" items.
std::vector<Assignment> ParseAssignments(const std::string &argument, const std::string &text, int highest);

// The names of `names` joined by "|", for messages and help.
std::string NameChoices(std::span<const NamedValue> names);

// Text of a value by `names`, or "unknown(N)".
std::string NameOf(int value, std::span<const NamedValue> names);

// "1, 3, 16" for the set bits of `mask` among numbers 1..count, or "none".
std::string NumberListText(std::uint32_t mask, int count);

} // namespace zal::tools
