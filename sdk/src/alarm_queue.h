// The receiver's bounded first-in-first-out queue of compact alarm records.
// It is open exactly while the receiver is enabled; storage is taken when it
// opens, so queueing a record never allocates.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "alarm_decoder.h"

namespace zal {

// Where an opening queue takes its storage. Tests make it fail through this
// seam only.
using AlarmStorageAllocator = CompactAlarm *(*)(size_t count);
AlarmStorageAllocator &QueueStorageAllocator();

class AlarmQueue {
public:
    static constexpr size_t kCapacity = 200;

    enum class Take { Taken, Empty, Closed };

    // Opens the queue empty. False when the storage cannot be had.
    bool Open();
    // Discards every record and the storage; takes then report Closed.
    void Close();
    // Queues a decoded record while open; drops the oldest when full.
    void Push(const CompactAlarm &alarm);
    // Moves the oldest record out.
    Take TakeOldest(CompactAlarm &out);

private:
    std::mutex lock_;
    std::unique_ptr<CompactAlarm[]> slots_;
    size_t oldest_ = 0;
    size_t count_  = 0;
};

} // namespace zal
