#include "alarm_queue.h"

#include <new>

namespace zal {

bool AlarmQueue::Allocate() {
    slots_.reset(new (std::nothrow) CompactAlarm[kCapacity]);
    return slots_ != nullptr;
}

bool AlarmQueue::PushDatagram(const uint8_t *bytes, size_t length, uint32_t now) {
    std::lock_guard<std::mutex> g(lock_);
    size_t slot = (oldest_ + count_) % kCapacity;
    if (!DecodeAlarmDatagram(bytes, length, now, slots_[slot])) return false;
    if (count_ == kCapacity)
        oldest_ = (oldest_ + 1) % kCapacity; // the new record took the oldest one's place
    else
        ++count_;
    return true;
}

bool AlarmQueue::TakeOldest(AlarmRcvInfo &out) {
    std::lock_guard<std::mutex> g(lock_);
    if (count_ == 0) return false;
    ExpandAlarm(slots_[oldest_], out);
    oldest_ = (oldest_ + 1) % kCapacity;
    --count_;
    return true;
}

void AlarmQueue::Clear() {
    std::lock_guard<std::mutex> g(lock_);
    oldest_ = count_ = 0;
}

size_t AlarmQueue::Size() {
    std::lock_guard<std::mutex> g(lock_);
    return count_;
}

} // namespace zal
