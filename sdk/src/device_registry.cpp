#include "device_registry.h"

#include <mutex>

namespace zal {

bool DeviceRegistry::Open() {
    std::unique_lock<std::shared_mutex> g(mutex_);
    if (open_) return false;
    open_ = true;
    return true;
}

bool DeviceRegistry::IsOpen() const {
    std::shared_lock<std::shared_mutex> g(mutex_);
    return open_;
}

std::vector<DeviceRegistry::Session> DeviceRegistry::Close() {
    std::unique_lock<std::shared_mutex> g(mutex_);
    std::vector<Session> sessions(entries_.begin(), entries_.end());
    entries_.clear();
    index_.clear();
    open_ = false;
    ++generation_;
    return sessions;
}

uint64_t DeviceRegistry::Generation() const {
    std::shared_lock<std::shared_mutex> g(mutex_);
    return generation_;
}

DeviceRegistry::Session DeviceRegistry::Find(DeviceHandle handle) const {
    std::shared_lock<std::shared_mutex> g(mutex_);
    auto it = index_.find(handle);
    return it == index_.end() ? nullptr : *it->second;
}

DeviceHandle DeviceRegistry::Add(Session session, uint64_t generation) {
    std::unique_lock<std::shared_mutex> g(mutex_);
    if (!open_ || generation != generation_) return 0;
    // 0 means none. Only a 32-bit process could ever come round, and then
    // never to a handle that still names a session: it has fewer sessions
    // than numbers, so the search ends.
    do {
        ++lastHandle_;
    } while (lastHandle_ == 0 || index_.count(lastHandle_) != 0);
    index_.emplace(lastHandle_, entries_.insert(entries_.end(), std::move(session)));
    return lastHandle_;
}

DeviceHandle DeviceRegistry::CountOnFrom(DeviceHandle last) {
    std::unique_lock<std::shared_mutex> g(mutex_);
    DeviceHandle was = lastHandle_;
    lastHandle_      = last;
    return was;
}

DeviceRegistry::Session DeviceRegistry::Remove(DeviceHandle handle) {
    std::unique_lock<std::shared_mutex> g(mutex_);
    auto it = index_.find(handle);
    if (it == index_.end()) return nullptr;
    Session session = std::move(*it->second);
    entries_.erase(it->second);
    index_.erase(it);
    return session;
}

DeviceRegistry &Registry() {
    // Never destroyed: sessions left at exit are not torn down behind the caller.
    static DeviceRegistry *registry = new DeviceRegistry;
    return *registry;
}

} // namespace zal
