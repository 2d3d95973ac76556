/*
 * Chooses a request's fault: a pending one-shot fault wins and is cleared, and otherwise a
 * per-command fault is returned as a copy and stays.
 */
#include "fault_plan.h"

#include <utility>

namespace m360sim {

void FaultPlan::Clear() {
    next_.reset();
    perCommand_.clear();
}

std::optional<Fault> FaultPlan::Take(uint32_t command) {
    if (next_) return std::exchange(next_, std::nullopt);
    if (auto it = perCommand_.find(command); it != perCommand_.end()) return it->second;
    return std::nullopt;
}

} // namespace m360sim
