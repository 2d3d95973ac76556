// The critical section held for each whole exchange on a connection.
#pragma once

#include <mutex>

namespace zal {

class Lock {
public:
    Lock() = default;
    virtual ~Lock() = default;
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }

    // Lets std::lock_guard hold a Lock.
    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::mutex mutex_;
};

} // namespace zal
