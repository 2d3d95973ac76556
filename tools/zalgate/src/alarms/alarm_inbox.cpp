/*
 * Moves records from the SDK's receiver into a mutex-guarded deque capped at kMaxRecords, and
 * hands the whole deque and the drop count to the intake in single locked steps.
 */
#include "alarm_inbox.h"

#include <utility>

namespace zalgate {

bool AlarmInbox::TakeFromReceiver() {
    bool wasEmpty = false;
    bool first    = true;
    for (;;) {
        // Zeroed first: the take writes only the bytes the record has.
        Record record{};
        if (zalAlarmRcvInfoGetEx(reinterpret_cast<AlarmRcvInfo *>(record.data()), kRecordSize) != 0) break;
        std::lock_guard lock(mutex_);
        // Only the first record's check counts, since later pushes make it look non-empty; with
        // nothing taken it stays false, so there is no wake.
        if (first) wasEmpty = records_.empty();
        first = false;
        if (records_.size() >= kMaxRecords) {
            records_.pop_front();
            ++dropped_;
        }
        records_.push_back(record);
    }
    return wasEmpty;
}

void AlarmInbox::TakeAll(std::deque<Record> &records) {
    records.clear();
    std::lock_guard lock(mutex_);
    // The swap under the lock leaves the inbox empty again without copying records.
    records.swap(records_);
}

std::uint64_t AlarmInbox::TakeDropped() {
    std::lock_guard lock(mutex_);
    return std::exchange(dropped_, 0);
}

} // namespace zalgate
