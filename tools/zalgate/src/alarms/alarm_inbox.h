// Records moved out of the SDK's receiver as they are announced, on the
// receiver's own thread: its queue of 200 then never fills while the intake
// writes the log, and a burst waits here instead (at most kMaxRecords; past
// that the oldest go, counted). Taken all at once by the intake.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "zalAlarmHost.h"

namespace zalgate {

class AlarmInbox {
public:
    // The head and the most data a datagram can carry: the compact take
    // writes no more, and the rest of the 256 KiB record is never touched.
    static constexpr std::uint32_t kRecordSize = ALARM_HEAD_SIZE + ALARM_CARRIED_DATA_SIZE;
    static constexpr std::size_t kMaxRecords   = 65536;
    using Record                               = std::array<std::uint8_t, kRecordSize>;

    // On the receiver's thread: takes every queued record. True when the
    // inbox was empty before, so that the intake needs waking.
    bool TakeFromReceiver();
    // Everything waiting, oldest first, into `records` (emptied first).
    void TakeAll(std::deque<Record> &records);
    // Records lost because the inbox was full, since the last call.
    std::uint64_t TakeDropped();

private:
    std::mutex mutex_;
    std::deque<Record> records_;
    std::uint64_t dropped_ = 0;
};

// The record as the SDK's compact take wrote it (head, then data bytes).
inline const AlarmRcvInfo &RecordOf(const AlarmInbox::Record &r, AlarmRcvInfo &scratch) {
    std::copy(r.begin(), r.end(), reinterpret_cast<std::uint8_t *>(&scratch));
    return scratch;
}

} // namespace zalgate
