// Between NetworkPara and what the "网络" page shows: addresses, ports and
// the MAC bytes. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zalAlarmHost.h"

using Ipv4Octets = std::array<std::uint8_t, 4>;

// The record holds addresses first octet first, as the address control
// reads and writes them.
Ipv4Octets OctetsOf(const std::uint8_t (&field)[4]);
void StoreOctets(std::uint8_t (&field)[4], const Ipv4Octets &octets);

// A MAC byte in lower-case hexadecimal without leading zero: 0x0A is "a".
std::string MacByteText(std::uint8_t byte);

// A port box's text as the dialog data exchange reads an integer: blanks,
// an optional sign, digits, blanks. Nothing else, and no value beyond int,
// is a number.
std::optional<int> ParseInteger(std::string_view text);

// The remote port box keeps its value in 0-65535: a port is 16 bits, and
// storing only the low bits would send another port than the one typed.
inline constexpr int kPortMax = 65535;

// The low 16 bits of the page's value (ports are unsigned 16-bit numbers in
// the record, read back as 0-65535).
inline std::uint16_t PortOf(int value) { return static_cast<std::uint16_t>(value); }
