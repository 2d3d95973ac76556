/*
 * Shared under one mutex by the intake and the MQTT thread. The intake adds committed alarms to a
 * bounded queue that the publisher takes from. The publisher records acknowledged rows, which the
 * intake collects with ToMark and clears with Marked. The callback fires once per round of
 * acknowledgements.
 */
#include "committed_alarms.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zalgate {

void CommittedAlarms::Add(std::vector<CommittedAlarm> alarms) {
    std::lock_guard lock(mutex_);
    // What waits stays: reading it back from the log would cost its JSON again.
    if (dropped_ || waiting_.size() + alarms.size() > kMaxWaiting) {
        dropped_ = true;
        return;
    }
    for (CommittedAlarm &a : alarms) waiting_.push_back(std::move(a));
}

std::vector<std::int64_t> CommittedAlarms::ToMark() {
    std::lock_guard lock(mutex_);
    // Clearing told_ lets the next acknowledgement call the callback again.
    told_ = false;
    return {unmarked_.begin(), unmarked_.end()};
}

void CommittedAlarms::Marked(const std::vector<std::int64_t> &rows) {
    std::lock_guard lock(mutex_);
    for (const std::int64_t row : rows) unmarked_.erase(row);
}

std::vector<CommittedAlarm> CommittedAlarms::Take(std::size_t limit, bool &dropped) {
    std::lock_guard lock(mutex_);
    // Reported only when the queue is empty, because the refused alarms come after every waiting
    // one.
    dropped             = waiting_.empty() && std::exchange(dropped_, false);
    const std::size_t n = std::min(limit, waiting_.size());
    std::vector<CommittedAlarm> taken(std::make_move_iterator(waiting_.begin()),
                                      std::make_move_iterator(waiting_.begin() + static_cast<std::ptrdiff_t>(n)));
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(n));
    return taken;
}

void CommittedAlarms::Acknowledged(std::int64_t row) {
    bool tell = false;
    {
        std::lock_guard lock(mutex_);
        unmarked_.insert(row);
        tell = !std::exchange(told_, true);
    }
    // The callback runs outside the lock.
    if (tell) acknowledged_();
}

bool CommittedAlarms::IsAcknowledged(std::int64_t row) const {
    std::lock_guard lock(mutex_);
    return unmarked_.count(row) != 0;
}

} // namespace zalgate
