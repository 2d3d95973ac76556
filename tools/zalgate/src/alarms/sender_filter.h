// Which configured module an alarm record came from. The record names its
// device by the address (and number) the module wrote into the datagram;
// the receiver does not report the datagram's source address. Pure.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "settings.h"
#include "zalAlarmHost.h"

namespace zalgate {

class SenderFilter {
public:
    explicit SenderFilter(const std::vector<ModuleSettings> &modules);

    // The index of the module in the settings, or nothing for an unknown sender.
    std::optional<std::size_t> ModuleOf(const AlarmRcvInfo &record) const;

private:
    struct Candidate {
        std::size_t index;
        std::optional<std::int32_t> deviceNumber;
    };
    std::map<std::uint32_t, std::vector<Candidate>> byAddress_;
};

} // namespace zalgate
