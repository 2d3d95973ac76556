// The gateway's alarm receiver: the SDK's receiver notifies a pipe, and our
// own thread takes every queued record at once, drops (and counts) those
// from unknown senders unless they are accepted, writes the rest to the
// log in one transaction, then tells the publisher. When the log cannot be
// written the alarms are held in memory (and published from there) and
// written again with back-off; the log's health goes to the broker.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "alarm_log.h"
#include "backoff.h"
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
    AlarmIntake(const Settings &settings, AlarmLog &log, HeldAlarms &held, std::function<void()> logged,
                Outbox &outbox, const Topics &topics, Logger &logger);
    ~AlarmIntake();  // stops
    AlarmIntake(const AlarmIntake &) = delete;
    AlarmIntake &operator=(const AlarmIntake &) = delete;

    // Enables the SDK's receiver; throws std::runtime_error when it cannot.
    void Start();
    // Disables the receiver; what it still held is lost, what was taken is
    // logged (or, with the log failing, counted as lost).
    void Stop();

    std::uint64_t DroppedUnknown() const { return dropped_; }

private:
    void Run();
    void TakeAll(AlarmRcvInfo &record);
    // Writes what is held; false when the log still fails.
    bool WriteHeld();
    void Hold(std::vector<StoredAlarm> batch);
    void Failing(const std::string &error);
    void Report();

    const Settings &settings_;
    AlarmLog &log_;
    HeldAlarms &held_;
    const std::function<void()> logged_;
    Outbox &outbox_;
    const Topics &topics_;
    Logger &logger_;
    const SenderFilter filter_;
    zal::tools::WakePipe alarms_;
    zal::tools::WakePipe stop_;
    int alarmsWriteFd_;
    zalNotifyTarget target_;
    std::atomic<std::uint64_t> dropped_{0};
    std::thread thread_;
    bool enabled_ = false;
    // The intake thread's own.
    std::string failure_;  // why the log fails; empty while it is written
    std::uint64_t heldDropped_ = 0;
    Backoff retry_;
    std::chrono::steady_clock::time_point retryAt_;
};

}  // namespace zalgate
