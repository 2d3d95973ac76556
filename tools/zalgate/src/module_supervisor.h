// One module's session on a thread of its own, so that a slow or dead module
// delays nobody else: connect and read the version, keepalive, poll the
// state and publish it when it changes, carry out commands, and after
// `offlineAfterPolls` failed polls release the session and create it again
// with back-off until a poll succeeds.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "command_parser.h"
#include "logger.h"
#include "outbox.h"
#include "settings.h"
#include "topics.h"
#include "zalAlarmHost.h"

namespace zalgate {

class ModuleSupervisor {
public:
    ModuleSupervisor(const ModuleSettings &module, const SupervisionTimings &timings, const Topics &topics,
                     Outbox &outbox, Logger &logger);
    ~ModuleSupervisor();  // stops
    ModuleSupervisor(const ModuleSupervisor &) = delete;
    ModuleSupervisor &operator=(const ModuleSupervisor &) = delete;

    void Start();
    // Releases the session.
    void Stop();

    // Carried out on the module's thread; the result goes to the result topic.
    void Submit(ModuleCommand command, nlohmann::json id);

private:
    struct Job {
        ModuleCommand command;
        nlohmann::json id;
    };

    void Run();
    void Connect();
    void Poll();
    void Carry(const Job &job);
    void SetOnline(bool online);
    void Release();

    const ModuleSettings &module_;
    const SupervisionTimings &timings_;
    const Topics &topics_;
    Outbox &outbox_;
    Logger &logger_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread thread_;

    // The module thread's own.
    DeviceHandle handle_ = 0;
    std::optional<bool> online_;
    int failedPolls_ = 0;
    std::optional<AlarmHostStatePara> lastState_;
    std::chrono::steady_clock::time_point nextAttempt_;  // connect or poll
};

}  // namespace zalgate
