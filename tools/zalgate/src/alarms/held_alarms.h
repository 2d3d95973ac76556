// Alarms the log could not take: kept in memory until a write succeeds (at
// most kMaxHeld; past that the oldest not yet in the log go, counted) and
// published from here meanwhile. Each remembers whether the broker has
// acknowledged it, so that its row is written as sent and never published
// again; one the broker has not acknowledged when it is written stays here
// until it is. Shared by the intake (writes) and the MQTT thread (publishes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "stored_alarm.h"

namespace zalgate {

using zal::alarmlog::StoredAlarm;

class HeldAlarms {
public:
    static constexpr std::size_t kMaxHeld = 100000;

    struct Taken {
        std::uint64_t key;
        StoredAlarm alarm; // id 0 while not in the log
        bool sent;         // for a write: the broker has it or is being sent it
    };

    // The intake's side. Returns how many of the oldest were dropped.
    std::size_t Hold(std::vector<StoredAlarm> alarms);
    // Those not in the log yet, oldest first, for one write; the publisher
    // leaves them alone until Written or NotWritten.
    std::vector<Taken> TakeForWrite();
    // `ids` are the rows of TakeForWrite's alarms, in its order.
    void Written(const std::vector<Taken> &taken, const std::vector<std::int64_t> &ids);
    void NotWritten(const std::vector<Taken> &taken);
    // Alarms not in the log yet.
    std::size_t Unwritten() const;

    // The publisher's side: at most `limit` alarms to publish, oldest first.
    std::vector<Taken> TakeToPublish(std::size_t limit);
    void Acknowledged(std::uint64_t key);
    // Taken to publish but never sent: it goes at the next turn.
    void NotSent(std::uint64_t key);
    // The connection broke: whatever was not acknowledged goes again.
    void Unacknowledged();

private:
    enum class Broker { Waiting, Sending, Has };
    struct Entry {
        std::uint64_t key;
        StoredAlarm alarm;
        Broker broker = Broker::Waiting;
        bool writing  = false;
    };
    std::deque<Entry>::iterator Find(std::uint64_t key);

    mutable std::mutex mutex_;
    std::deque<Entry> entries_; // in key order
    std::uint64_t nextKey_ = 1;
    std::size_t unwritten_ = 0;
};

} // namespace zalgate
