#include "sender_filter.h"

namespace zalgate {

namespace {

std::uint32_t Key(const std::uint8_t ip[4]) {
    return static_cast<std::uint32_t>(ip[0]) << 24 | ip[1] << 16 | ip[2] << 8 | ip[3];
}

} // namespace

SenderFilter::SenderFilter(const std::vector<ModuleSettings> &modules) {
    for (std::size_t i = 0; i < modules.size(); ++i) {
        byAddress_[Key(modules[i].ip.data())].push_back({i, modules[i].deviceNumber});
    }
}

std::optional<std::size_t> SenderFilter::ModuleOf(const AlarmRcvInfo &record) const {
    const auto it = byAddress_.find(Key(record.deviceIp));
    if (it == byAddress_.end()) return std::nullopt;
    const std::int32_t number = record.deviceNo; // a copy: the record is packed
    // A module with a device number takes only its own; one without takes
    // whatever the others at its address do not.
    std::optional<std::size_t> any;
    for (const Candidate &c : it->second) {
        if (c.deviceNumber == number) return c.index;
        if (!c.deviceNumber && !any) any = c.index;
    }
    return any;
}

} // namespace zalgate
