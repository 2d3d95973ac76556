/*
 * Holds alarms in memory, in key order, while the log cannot be written. Each entry records
 * whether the log has it (nonzero id), whether a write is under way, and where the broker stands:
 * Waiting, Sending or Has. The intake takes unwritten entries with TakeForWrite and answers with
 * Written or NotWritten. The publisher takes waiting entries and answers with Acknowledged,
 * NotSent or Unacknowledged. An entry is erased once the log and the broker no longer need it.
 */
#include "held_alarms.h"

#include <algorithm>

namespace zalgate {

std::size_t HeldAlarms::Hold(std::vector<StoredAlarm> alarms) {
    std::lock_guard lock(mutex_);
    for (StoredAlarm &a : alarms) {
        a.id = 0; // a failed write may have numbered it
        entries_.push_back({nextKey_++, std::move(a)});
        ++unwritten_;
    }
    // The oldest go first; those in the log already are safe and stay.
    std::size_t dropped = 0;
    // Only entries that are unwritten and not being written are dropped, oldest first; for
    // example, with kMaxHeld+3 unwritten and none writing, the first three go and 3 is returned.
    for (auto it = entries_.begin(); unwritten_ > kMaxHeld && it != entries_.end();) {
        if (it->alarm.id == 0 && !it->writing) {
            it = entries_.erase(it);
            --unwritten_;
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

std::vector<HeldAlarms::Taken> HeldAlarms::TakeForWrite() {
    std::lock_guard lock(mutex_);
    std::vector<Taken> taken;
    for (Entry &e : entries_) {
        if (e.alarm.id != 0 || e.writing) continue;
        e.writing = true;
        // sent is true when the broker has it or is being sent it, so the row is written as sent.
        taken.push_back({e.key, e.alarm, e.broker != Broker::Waiting});
    }
    return taken;
}

void HeldAlarms::Written(const std::vector<Taken> &taken, const std::vector<std::int64_t> &ids) {
    std::lock_guard lock(mutex_);
    // ids[i] belongs to taken[i], so ids needs at least as many entries as taken.
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const auto it = Find(taken[i].key);
        if (it == entries_.end()) continue;
        --unwritten_;
        it->writing  = false;
        it->alarm.id = ids[i];
        // Written unsent: the log publishes it. Written sent and acknowledged:
        // done. Written sent while the broker is being sent it: it stays
        // until acknowledged, and goes again from here if it is not.
        if (!taken[i].sent || it->broker == Broker::Has) entries_.erase(it);
    }
}

void HeldAlarms::NotWritten(const std::vector<Taken> &taken) {
    std::lock_guard lock(mutex_);
    for (const Taken &t : taken) {
        const auto it = Find(t.key);
        if (it != entries_.end()) it->writing = false;
    }
}

std::size_t HeldAlarms::Unwritten() const {
    std::lock_guard lock(mutex_);
    return unwritten_;
}

std::vector<HeldAlarms::Taken> HeldAlarms::TakeToPublish(std::size_t limit) {
    std::lock_guard lock(mutex_);
    std::vector<Taken> taken;
    for (Entry &e : entries_) {
        if (taken.size() >= limit) break;
        // Entries being written are skipped until Written or NotWritten clears writing_.
        if (e.broker != Broker::Waiting || e.writing) continue;
        e.broker = Broker::Sending;
        taken.push_back({e.key, e.alarm, true});
    }
    return taken;
}

void HeldAlarms::Acknowledged(std::uint64_t key) {
    std::lock_guard lock(mutex_);
    const auto it = Find(key);
    if (it == entries_.end()) return;
    if (it->alarm.id != 0) {
        entries_.erase(it); // its row was written as sent
    } else {
        it->broker = Broker::Has;
    }
}

void HeldAlarms::NotSent(std::uint64_t key) {
    std::lock_guard lock(mutex_);
    const auto it = Find(key);
    // Only an entry still Sending goes back to Waiting; one the broker already has stays Has.
    if (it != entries_.end() && it->broker == Broker::Sending) it->broker = Broker::Waiting;
}

void HeldAlarms::Unacknowledged() {
    std::lock_guard lock(mutex_);
    // Every send still in flight becomes Waiting, so TakeToPublish offers it again.
    for (Entry &e : entries_) {
        if (e.broker == Broker::Sending) e.broker = Broker::Waiting;
    }
}

std::deque<HeldAlarms::Entry>::iterator HeldAlarms::Find(std::uint64_t key) {
    // The binary search relies on keys rising along the deque, which push_back of nextKey_++ and
    // erasing entries both keep true.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                     [](const Entry &e, std::uint64_t k) { return e.key < k; });
    return it != entries_.end() && it->key == key ? it : entries_.end();
}

} // namespace zalgate
