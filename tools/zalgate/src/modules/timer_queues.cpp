/*
 * Keeps one time-ordered queue for each delay key. Add finds or creates the key's queue and
 * appends to it. TakeDue drains the due fronts of every queue, and Next compares the fronts. Each
 * of these takes time in proportion to the number of keys only, never to the number of timers.
 */
#include "timer_queues.h"

#include <algorithm>

namespace zalgate {

void TimerQueues::Add(Clock::duration key, Timer timer) {
    // A linear search, fine because there are few keys: one per delay in use.
    auto it = std::find_if(queues_.begin(), queues_.end(), [&](const Queue &q) { return q.key == key; });
    if (it == queues_.end()) it = queues_.insert(queues_.end(), Queue{key, {}});
    it->timers.push_back(timer);
}

void TimerQueues::TakeDue(Clock::time_point now, std::vector<Timer> &due) {
    for (Queue &q : queues_) {
        // Each queue is sorted, so draining stops at its first timer not yet due.
        while (!q.timers.empty() && q.timers.front().at <= now) {
            due.push_back(q.timers.front());
            q.timers.pop_front();
        }
    }
}

std::optional<TimerQueues::Clock::time_point> TimerQueues::Next() const {
    std::optional<Clock::time_point> next;
    for (const Queue &q : queues_) {
        if (!q.timers.empty() && (!next || q.timers.front().at < *next)) next = q.timers.front().at;
    }
    return next;
}

} // namespace zalgate
