// Which fault, if any, the next request meets. Pure: callers serialise access.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "m360sim/fault.h"

namespace m360sim {

class FaultPlan {
public:
    void FailNext(Fault f) { next_ = std::move(f); }
    void FailCommand(uint32_t command, Fault f) { perCommand_.insert_or_assign(command, std::move(f)); }
    void Clear();
    // The one-shot fault is used up here; per-command faults stay.
    std::optional<Fault> Take(uint32_t command);

private:
    std::optional<Fault> next_;
    std::map<uint32_t, Fault> perCommand_;
};

} // namespace m360sim
