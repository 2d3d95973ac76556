/*
 * Reads a dotted-decimal IPv4 address by walking a pointer over the text one octet at a time,
 * rejecting anything left over.
 */
#include "demo/startaddress.h"

#include <algorithm>
#include <charconv>

std::optional<ui::Ipv4Octets> ParseModuleAddress(std::string_view text) {
    ui::Ipv4Octets octets{};
    const char *p         = text.data();
    const char *const end = text.data() + text.size();
    for (std::size_t i = 0; i < octets.size(); ++i) {
        if (i > 0) {
            if (p == end || *p != '.') return std::nullopt;
            ++p;
        }
        // At most three digits, so that "0001" or a long run is no octet.
        const char *const digitsEnd = std::find_if(p, std::min(end, p + 4), [](char c) { return c < '0' || c > '9'; });
        if (digitsEnd == p || digitsEnd - p > 3) return std::nullopt;
        unsigned value = 0;
        std::from_chars(p, digitsEnd, value);
        if (value > 255) return std::nullopt;
        octets[i] = static_cast<std::uint8_t>(value);
        p         = digitsEnd;
    }
    if (p != end) return std::nullopt;
    return octets;
}
