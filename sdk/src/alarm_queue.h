// The receiver's bounded first-in-first-out queue of compact alarm records.
// Storage is taken once, so queueing a record never allocates.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "alarm_decoder.h"

namespace zal {

class AlarmQueue {
public:
    static constexpr size_t kCapacity = 200;

    // False when the storage cannot be had.
    bool Allocate();
    // Decodes a datagram straight into the queue; drops the oldest record
    // when full. False when the datagram yields no record.
    bool PushDatagram(const uint8_t *bytes, size_t length, uint32_t now);
    // Copies the oldest record out in full and removes it. False when empty.
    bool TakeOldest(AlarmRcvInfo &out);
    void Clear();
    size_t Size();

private:
    std::mutex lock_;
    std::unique_ptr<CompactAlarm[]> slots_;
    size_t oldest_ = 0;
    size_t count_ = 0;
};

} // namespace zal
