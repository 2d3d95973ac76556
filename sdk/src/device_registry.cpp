#include "device_registry.h"

#include <algorithm>

namespace zal {

DvrBase *DeviceRegistry::Find(DeviceHandle handle) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [handle](DvrBase *s) { return reinterpret_cast<DeviceHandle>(s) == handle; });
    return it == entries_.end() ? nullptr : *it;
}

DeviceHandle DeviceRegistry::Add(std::unique_ptr<DvrBase> session) {
    entries_.push_back(session.get());
    return reinterpret_cast<DeviceHandle>(session.release());
}

std::unique_ptr<DvrBase> DeviceRegistry::Remove(DeviceHandle handle) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [handle](DvrBase *s) { return reinterpret_cast<DeviceHandle>(s) == handle; });
    if (it == entries_.end()) return nullptr;
    std::unique_ptr<DvrBase> session(*it);
    entries_.erase(it);
    return session;
}

std::unique_ptr<DvrBase> DeviceRegistry::RemoveLast() {
    if (entries_.empty()) return nullptr;
    std::unique_ptr<DvrBase> session(entries_.back());
    entries_.pop_back();
    return session;
}

} // namespace zal
