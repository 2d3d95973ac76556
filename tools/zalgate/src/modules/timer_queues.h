// The timers of many modules: one queue per delay. Timers of one delay are
// set in time order, so each queue stays sorted and setting or firing one
// costs the same with 10 modules or 10 000. A timer names a slot and the
// slot's generation when it was set; the owner drops those whose generation
// has moved on. Pure.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace zalgate {

class TimerQueues {
public:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        Clock::time_point at;
        std::size_t slot;
        std::uint64_t generation;
    };

    // `at` is no earlier than any timer set before under the same `key`
    // (the delay it was set with, as a rule).
    void Add(Clock::duration key, Timer timer);
    // Moves every timer due at `now` to `due`, earliest first within a queue.
    void TakeDue(Clock::time_point now, std::vector<Timer> &due);
    // When the earliest timer is due; nothing when there is none.
    std::optional<Clock::time_point> Next() const;

private:
    struct Queue {
        Clock::duration key;
        std::deque<Timer> timers;
    };
    std::deque<Queue> queues_; // a few: one per delay in use
};

} // namespace zalgate
