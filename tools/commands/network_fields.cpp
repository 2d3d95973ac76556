/*
 * Describes the NetworkPara fields as a constant table: four addresses shown and set as dotted
 * IPv4, two ports limited to 1-65535, and the MAC shown but never set because its edit is null. As
 * in the other field tables, the text is parsed when the edit is built and the lambda captures
 * only the checked value, so a bad address or port throws ArgumentError before any record changes.
 */
#include <cstring>

#include "arguments.h"
#include "record_fields.h"

namespace zal::tools {

namespace {

// a[0] is printed first, matching the order in which ParseIpv4 returns octets, so the printed text
// parses back to the same bytes.
std::string Dotted(const std::uint8_t (&a)[4]) {
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
}

// Each byte becomes two lowercase hex digits with colons between bytes, so bytes 0x00 and 0x1a
// give "00:1a".
std::string Mac(const NetworkPara &r) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : r.mac) {
        if (!out.empty()) out += ':';
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

// The record's uint16 fields are little-endian on the wire and on the host.
template <std::uint8_t (NetworkPara::*Field)[4]>
Edit<NetworkPara> AddressEdit(const std::string &argument, const std::string &text) {
    const auto octets = ParseIpv4(argument, text);
    return [octets](NetworkPara &r) { std::memcpy(r.*Field, octets.data(), octets.size()); };
}

template <std::uint16_t NetworkPara::*Field>
Edit<NetworkPara> PortEdit(const std::string &argument, const std::string &text) {
    // Port 0 is refused; the range also keeps the value inside 16 bits for the cast.
    const auto port = static_cast<std::uint16_t>(ParseNumber(argument, text, 1, 65535));
    return [port](NetworkPara &r) { r.*Field = port; };
}

constexpr RecordField<NetworkPara> kNetworkFields[] = {
    {"ip", "dotted IPv4 address", [](const NetworkPara &r) { return Dotted(r.ip); }, AddressEdit<&NetworkPara::ip>},
    {"mask", "dotted IPv4 address", [](const NetworkPara &r) { return Dotted(r.mask); },
     AddressEdit<&NetworkPara::mask>},
    {"gateway", "dotted IPv4 address", [](const NetworkPara &r) { return Dotted(r.gateway); },
     AddressEdit<&NetworkPara::gateway>},
    {"port", "1-65535", [](const NetworkPara &r) { return std::to_string(r.port); }, PortEdit<&NetworkPara::port>},
    {"mac", "read only", Mac, nullptr},
    {"remote-ip", "dotted IPv4 address", [](const NetworkPara &r) { return Dotted(r.remoteIp); },
     AddressEdit<&NetworkPara::remoteIp>},
    {"remote-port", "1-65535", [](const NetworkPara &r) { return std::to_string(r.remotePort); },
     PortEdit<&NetworkPara::remotePort>},
};

} // namespace

// The span refers to the static table and stays valid for the whole program.
std::span<const RecordField<NetworkPara>> NetworkFields() { return kNetworkFields; }

} // namespace zal::tools
