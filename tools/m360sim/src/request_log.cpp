/*
 * A thread-shared list of received requests guarded by one mutex. Add wakes every waiter, so
 * WaitFor returns once the count is reached or the timeout passes.
 */
#include "request_log.h"

#include <chrono>

namespace m360sim {

void RequestLog::Add(Request r) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(r));
    }
    added_.notify_all();
}

std::vector<Request> RequestLog::All() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void RequestLog::Clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

bool RequestLog::WaitFor(size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return added_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= count; });
}

} // namespace m360sim
