// The process-wide list of live sessions, through which every handle is checked.
#pragma once

#include <memory>
#include <vector>

#include "dvr_base.h"
#include "zalAlarmHost.h"

namespace zal {

class DeviceRegistry {
public:
    // A linear scan: an unregistered value is never dereferenced.
    DvrBase *Find(DeviceHandle handle) const;
    DeviceHandle Add(std::unique_ptr<DvrBase> session);
    // Takes the session out of the registry; the caller destroys it.
    std::unique_ptr<DvrBase> Remove(DeviceHandle handle);
    // Takes the newest session out, or null when none is left.
    std::unique_ptr<DvrBase> RemoveLast();

private:
    std::vector<DvrBase *> entries_; // creation order; owned
};

// The registry of the initialised kit, or null.
DeviceRegistry *Registry();

} // namespace zal
