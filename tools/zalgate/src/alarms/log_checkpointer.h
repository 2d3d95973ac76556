// Copies the alarm log's write-ahead log into the database on a thread and
// a connection of its own, when the intake's commits say it is long: the
// intake never waits for the copy (5 to 10 ms each 1000 pages, which was
// the tail of an alarm's latency at 100 alarms per second).
#pragma once

#include <string>
#include <thread>

#include "alarm_log.h"
#include "logger.h"
#include "wake_pipe.h"

namespace zalgate {

using zal::alarmlog::AlarmLog;

class LogCheckpointer {
public:
    // Opens its connection; throws AlarmLogError.
    LogCheckpointer(const std::string &database, Logger &logger);
    ~LogCheckpointer(); // stops
    LogCheckpointer(const LogCheckpointer &)            = delete;
    LogCheckpointer &operator=(const LogCheckpointer &) = delete;

    void Start();
    void Stop();
    // From the committing thread: never blocks.
    void Due() const { due_.Wake(); }

private:
    void Run();

    AlarmLog log_;
    Logger &logger_;
    zal::tools::WakePipe due_;
    zal::tools::WakePipe stop_;
    std::thread thread_;
};

} // namespace zalgate
