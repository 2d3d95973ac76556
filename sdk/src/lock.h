// The lock held for each whole exchange on a connection.
//
// First come, first served, so that a caller queued behind k others waits for
// at most k exchanges (each bounded by its time-outs). It is a turn, not an
// owned mutex: the keepalive scheduler may take a session's turn on one
// occasion and give it back on another.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zal {

class Lock {
public:
    Lock()                        = default;
    virtual ~Lock()               = default;
    Lock(const Lock &)            = delete;
    Lock &operator=(const Lock &) = delete;

    void Enter() {
        std::unique_lock<std::mutex> g(mutex_);
        const uint64_t ticket = next_++;
        while (serving_ != ticket) turn_.wait(g);
    }
    // Takes the turn only when nobody holds or waits for it.
    bool TryEnter() {
        std::lock_guard<std::mutex> g(mutex_);
        if (next_ != serving_) return false;
        ++next_;
        return true;
    }
    void Leave() {
        bool waiters;
        {
            std::lock_guard<std::mutex> g(mutex_);
            ++serving_;
            waiters = next_ != serving_;
        }
        if (waiters) turn_.notify_all();
    }

    // Lets std::lock_guard hold a Lock.
    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::mutex mutex_;
    std::condition_variable turn_;
    uint64_t next_    = 0; // next ticket handed out
    uint64_t serving_ = 0; // ticket whose turn it is
};

} // namespace zal
