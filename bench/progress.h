// A count that one thread raises and another waits on, with a time-out so a
// lost datagram shows as a failure instead of a hang.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace bench {

class Progress {
public:
    void Add() {
        std::lock_guard<std::mutex> g(m_);
        ++count_;
        cv_.notify_one();
    }
    // The count once it reached `target`, or what it was after five seconds.
    uint64_t WaitAtLeast(uint64_t target) {
        std::unique_lock<std::mutex> g(m_);
        cv_.wait_for(g, std::chrono::seconds(5), [&] { return count_ >= target; });
        return count_;
    }
    uint64_t Count() {
        std::lock_guard<std::mutex> g(m_);
        return count_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    uint64_t count_ = 0;
};

} // namespace bench
