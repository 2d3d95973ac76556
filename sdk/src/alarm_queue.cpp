/*
 * Implements a 200-slot ring of alarm records under one mutex. Storage comes from the replaceable
 * allocator on Open and is dropped on Close. Push overwrites the oldest record when the ring is
 * full, and TakeOldest reports a missing storage as Closed.
 */
#include "alarm_queue.h"

#include <new>

namespace zal {
namespace {

// nothrow array new gives null on failure, which Open turns into false.
CompactAlarm *AllocateStorage(size_t count) { return new (std::nothrow) CompactAlarm[count]; }

} // namespace

AlarmStorageAllocator &QueueStorageAllocator() {
    static AlarmStorageAllocator allocate = AllocateStorage;
    return allocate;
}

bool AlarmQueue::Open() {
    // Allocated before the lock is taken, so a slow allocation never blocks Push or TakeOldest.
    std::unique_ptr<CompactAlarm[]> storage(QueueStorageAllocator()(kCapacity));
    if (!storage) return false;
    std::lock_guard<std::mutex> g(lock_);
    slots_  = std::move(storage);
    oldest_ = count_ = 0;
    return true;
}

void AlarmQueue::Close() {
    std::unique_ptr<CompactAlarm[]> storage; // freed after the lock is released
    std::lock_guard<std::mutex> g(lock_);
    storage = std::move(slots_);
    oldest_ = count_ = 0;
}

void AlarmQueue::Push(const CompactAlarm &alarm) {
    std::lock_guard<std::mutex> g(lock_);
    // With oldest 5 and count 3 this writes slot 8. With count 200 it writes slot 5, the oldest.
    slots_[(oldest_ + count_) % kCapacity] = alarm;
    if (count_ == kCapacity)
        oldest_ = (oldest_ + 1) % kCapacity; // the new record took the oldest one's place
    else
        ++count_;
}

AlarmQueue::Take AlarmQueue::TakeOldest(CompactAlarm &out) {
    std::lock_guard<std::mutex> g(lock_);
    // Null storage means the queue is not open.
    if (!slots_) return Take::Closed;
    if (count_ == 0) return Take::Empty;
    out     = slots_[oldest_];
    oldest_ = (oldest_ + 1) % kCapacity;
    --count_;
    return Take::Taken;
}

} // namespace zal
