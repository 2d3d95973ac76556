// One module's session: connect and read the version, keepalive, poll the
// state and publish it when it changes, carry out commands, and after
// `offlineAfterPolls` failed polls release the session and connect again
// with back-off until a poll succeeds. The kit's calls block, so the
// scheduler runs these on its workers, one at a time per module.
#pragma once

#include <atomic>
#include <optional>

#include "backoff.h"
#include "command_parser.h"
#include "logger.h"
#include "outbox.h"
#include "settings.h"
#include "topics.h"
#include "zalAlarmHost.h"

namespace zalgate {

class ModuleSupervisor {
public:
    struct Job {
        ModuleCommand command;
        nlohmann::json id;
    };

    ModuleSupervisor(const ModuleSettings &module, const SupervisionTimings &timings, const Topics &topics,
                     Outbox &outbox, Logger &logger);
    ~ModuleSupervisor(); // releases the session
    ModuleSupervisor(const ModuleSupervisor &)            = delete;
    ModuleSupervisor &operator=(const ModuleSupervisor &) = delete;

    // Connects when there is no session, then polls. The wait until the next
    // turn; nothing when a stop abandoned the connect, and then this object
    // may be gone already.
    std::optional<Milliseconds> Turn();
    // A connect to the module failed before the kit tried (`error`, an errno
    // value): the wait until the next turn.
    Milliseconds Unreachable(int error);
    // Carries out a command, the result to the result topic. True when the
    // state should be polled now.
    bool Carry(const Job &job);
    // From any thread: ends the session for good; a call in flight returns
    // at once and no connect made afterwards is kept.
    void Abort();
    bool HasSession() const { return handle_ != 0; }
    const ModuleSettings &Module() const { return module_; }

private:
    // False when a stop abandoned the connect (see Turn).
    bool Connect();
    void Poll();
    void SetOnline(bool online);
    void Release();

    const ModuleSettings &module_;
    const SupervisionTimings &timings_;
    const Topics &topics_;
    Outbox &outbox_;
    Logger &logger_;

    std::atomic<DeviceHandle> handle_{0}; // Abort takes it from another thread
    std::atomic<bool> aborted_{false};
    // The worker's of the moment.
    std::optional<bool> online_;
    int failedPolls_ = 0;
    std::optional<AlarmHostStatePara> lastState_;
    Backoff backoff_;
};

} // namespace zalgate
