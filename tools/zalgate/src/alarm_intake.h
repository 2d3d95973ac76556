// The gateway's alarm receiver: the SDK's receiver notifies a pipe, and our
// own thread takes every queued record at once, drops (and counts) those
// from unknown senders unless they are accepted, writes the rest to the
// log in one transaction, then tells the publisher.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "alarm_log.h"
#include "logger.h"
#include "sender_filter.h"
#include "settings.h"
#include "wake_pipe.h"
#include "zalAlarmHost.h"

namespace zalgate {

class AlarmIntake {
public:
    // `log` is this thread's own connection; `logged` runs after each write.
    AlarmIntake(const Settings &settings, AlarmLog &log, std::function<void()> logged, Logger &logger);
    ~AlarmIntake();  // stops
    AlarmIntake(const AlarmIntake &) = delete;
    AlarmIntake &operator=(const AlarmIntake &) = delete;

    // Enables the SDK's receiver; throws std::runtime_error when it cannot.
    void Start();
    // Disables the receiver; what it still held is lost, what was taken is logged.
    void Stop();

    std::uint64_t DroppedUnknown() const { return dropped_; }

private:
    void Run();
    void TakeAll(AlarmRcvInfo &record);

    const Settings &settings_;
    AlarmLog &log_;
    const std::function<void()> logged_;
    Logger &logger_;
    const SenderFilter filter_;
    zalctl::WakePipe alarms_;
    zalctl::WakePipe stop_;
    int alarmsWriteFd_;
    zalNotifyTarget target_;
    std::atomic<std::uint64_t> dropped_{0};
    std::thread thread_;
    bool enabled_ = false;
};

}  // namespace zalgate
