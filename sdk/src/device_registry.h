// The process-wide list of live sessions, through which every handle is checked.
// Guarded: any thread may look up, add and remove at any time. A session
// found here stays alive for as long as its finder holds it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "dvr_base.h"
#include "zalAlarmHost.h"

namespace zal {

class DeviceRegistry {
public:
    using Session = std::shared_ptr<DvrBase>;

    // False when already open.
    bool Open();
    bool IsOpen() const;
    // Empties and closes the registry: its sessions, in creation order.
    std::vector<Session> Close();
    // Changes with every Close, so that an Add prepared before it fails.
    uint64_t Generation() const;

    // A hash lookup: an unregistered value is never dereferenced.
    Session Find(DeviceHandle handle) const;
    // A new handle, or 0 when the registry was closed since `generation`.
    // Handles count up from 1 in this process, across Close; when the count
    // comes round (a 32-bit process after 2^32 sessions) it skips 0 and every
    // handle still registered.
    DeviceHandle Add(Session session, uint64_t generation);
    // Tests only: the next Add counts on from `last`. Returns where it was.
    DeviceHandle CountOnFrom(DeviceHandle last);
    // Takes the session out, or null when the handle is not registered.
    Session Remove(DeviceHandle handle);

private:
    mutable std::shared_mutex mutex_;
    bool open_           = false;
    uint64_t generation_ = 0;
    // A handle is a number, not the session's address: the allocator would
    // hand a released session's address to the next one, and a caller still
    // holding the old handle would reach another module. Kept across Close.
    DeviceHandle lastHandle_ = 0;
    std::list<Session> entries_; // creation order
    std::unordered_map<DeviceHandle, std::list<Session>::iterator> index_;
};

// The kit's one registry; open while the kit is initialised.
DeviceRegistry &Registry();

} // namespace zal
