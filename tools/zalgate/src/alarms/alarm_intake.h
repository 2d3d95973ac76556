// The gateway's alarm receiver: the SDK's receive thread moves each record
// into our inbox as it announces it, and our own thread takes the inbox at
// once, drops (and counts) records from unknown senders unless they are
// accepted, writes the rest to the log in one transaction per batch (with
// the rows the broker acknowledged meanwhile marked sent), then hands the
// committed alarms, their messages written, to the publisher. When the log
// cannot be written the alarms are held in memory (and published from
// there) and written again with back-off; the log's health goes to the
// broker.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <thread>

#include "alarm_inbox.h"
#include "alarm_log.h"
#include "backoff.h"
#include "committed_alarms.h"
#include "held_alarms.h"
#include "logger.h"
#include "outbox.h"
#include "sender_filter.h"
#include "settings.h"
#include "topics.h"
#include "wake_pipe.h"
#include "zalAlarmHost.h"

namespace zalgate {

using zal::alarmlog::AlarmLog;
using zal::alarmlog::AlarmLogError;
using zal::alarmlog::StoredAlarm;

class AlarmIntake {
public:
    // `log` is this thread's own connection; `logged` runs after each write
    // and each hold.
    AlarmIntake(const Settings &settings, AlarmLog &log, HeldAlarms &held, CommittedAlarms &committed,
                std::function<void()> logged, Outbox &outbox, const Topics &topics, Logger &logger);
    ~AlarmIntake(); // stops
    AlarmIntake(const AlarmIntake &)            = delete;
    AlarmIntake &operator=(const AlarmIntake &) = delete;

    // Enables the SDK's receiver; throws std::runtime_error when it cannot.
    void Start();
    // Disables the receiver; what it still held is lost, what was taken is
    // logged (or, with the log failing, counted as lost).
    void Stop();
    // From any thread: acknowledged rows wait to be marked. Never blocks.
    void Wake() const { alarms_.Wake(); }
    // After Stop, on the stopping thread: marks the rows acknowledged since.
    void MarkAcknowledged();

    std::uint64_t DroppedUnknown() const { return dropped_; }

private:
    static void Announced(void *self, std::uint32_t, std::uintptr_t, std::intptr_t);
    void Run();
    void TakeAll(AlarmRcvInfo &scratch);
    // Writes a batch and the rows to mark; false when the log failed.
    bool Write(std::vector<StoredAlarm> &batch, std::vector<std::int64_t> &marks);
    // Writes what is held; false when the log still fails.
    bool WriteHeld();
    void Publish(const std::vector<StoredAlarm> &written, const std::vector<std::uint8_t> &sent = {});
    void Hold(std::vector<StoredAlarm> batch);
    void Failing(const std::string &error);
    void Report();

    const Settings &settings_;
    AlarmLog &log_;
    HeldAlarms &held_;
    CommittedAlarms &committed_;
    const std::function<void()> logged_;
    Outbox &outbox_;
    const Topics &topics_;
    Logger &logger_;
    const SenderFilter filter_;
    AlarmInbox inbox_;
    zal::tools::WakePipe alarms_;
    zal::tools::WakePipe stop_;
    zalNotifyTarget target_;
    std::atomic<std::uint64_t> dropped_{0};
    std::thread thread_;
    bool enabled_ = false;
    // The intake thread's own.
    std::string failure_; // why the log fails; empty while it is written
    std::uint64_t heldDropped_  = 0;
    std::uint64_t inboxDropped_ = 0;
    std::deque<AlarmInbox::Record> taken_;
    Backoff retry_;
    std::chrono::steady_clock::time_point retryAt_;
};

} // namespace zalgate
