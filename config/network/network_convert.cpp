/*
 * Converts between NetworkPara fields and what the network page shows. Address octets are copied
 * in the same order between the record's four-byte arrays and Ipv4Octets, MAC bytes become
 * hexadecimal text, and port box texts are parsed as integers.
 */
#include "config/network/network_convert.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

Ipv4Octets OctetsOf(const std::uint8_t (&field)[4]) {
    Ipv4Octets octets{};
    std::copy(std::begin(field), std::end(field), octets.begin());
    return octets;
}

void StoreOctets(std::uint8_t (&field)[4], const Ipv4Octets &octets) {
    std::copy(octets.begin(), octets.end(), std::begin(field));
}

std::string MacByteText(std::uint8_t byte) {
    char text[3];
    // A three-byte buffer holds the longest result: 0xFF gives "ff" plus its terminator.
    std::snprintf(text, sizeof text, "%x", byte);
    return text;
}

std::optional<int> ParseInteger(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1); // from_chars takes only '-'
    int value               = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the number, as in "12a" or "1 2", gives nullopt. So does a value beyond
    // int, such as "99999999999", and so does an empty or all-blank text, since from_chars finds
    // no digits.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}
