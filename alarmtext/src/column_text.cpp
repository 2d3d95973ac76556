/*
 * Column texts for the device address and for the channel or terminal number, plus the test for
 * hidden records; each reads fields of a single record only.
 */
#include "alarmtext/column_text.h"

#include "format.h"

namespace zal::alarmtext {

namespace {

constexpr std::size_t kHiddenMarkByte = 162;
constexpr int kTerminalShift          = 16;
constexpr int kTerminals              = 16;

} // namespace

std::string DeviceIpText(const AlarmRcvInfo &r) {
    return Format("%u.%u.%u.%u", r.deviceIp[0], r.deviceIp[1], r.deviceIp[2], r.deviceIp[3]);
}

std::string TerminalListText(std::int32_t channel) {
    // Bits 16-31 select terminals 1-16: channel 0x00050000 gives mask 5 and the text "1, 3".
    const std::uint32_t mask = static_cast<std::uint32_t>(channel) >> kTerminalShift;
    std::string out;
    for (int bit = 0; bit < kTerminals; ++bit) {
        if (((mask >> bit) & 1u) == 0) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(bit + 1);
    }
    return out;
}

std::string ChannelText(const AlarmRcvInfo &r) {
    // These network-port codes are checked before the kind, so their column stays empty even for a
    // kind-11 record.
    if (r.code == ALARM_IP_CONFLICT || r.code == ALARM_NET_DOWN) return {};
    if (r.kind == ALARM_KIND_TERMINAL) return TerminalListText(r.channel);
    const std::int32_t channel = r.channel;
    return Format((r.flags & ALARM_FLAG_IP_CHANNEL) != 0 ? "%d(IP)" : "%d", channel);
}

bool IsHiddenRecord(const AlarmRcvInfo &r) {
    return (r.flags & ALARM_FLAG_HIDDEN) != 0 && r.data[kHiddenMarkByte] == 1;
}

} // namespace zal::alarmtext
