// Supervision of every module on a few threads: one thread keeps the
// modules' timers (first turns spread over one poll interval, then one
// interval after each turn) and hands due turns and commands to a small
// pool of workers, where the kit's blocking calls run. A module has at most
// one job at a time, so its commands run in order. Before a worker makes
// the kit's connect (up to 10 s), the scheduler's thread checks with a
// non-blocking connect that the module accepts: a module that never answers
// holds no worker, a slow one holds one at most.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "connect_probes.h"
#include "module_supervisor.h"
#include "timer_queues.h"
#include "worker_pool.h"

namespace zalgate {

class SupervisionScheduler {
public:
    static constexpr std::size_t kWorkers = 8;

    SupervisionScheduler(const std::vector<ModuleSettings> &modules, const SupervisionTimings &timings,
                         const Topics &topics, Outbox &outbox, Logger &logger);
    ~SupervisionScheduler(); // stops
    SupervisionScheduler(const SupervisionScheduler &)            = delete;
    SupervisionScheduler &operator=(const SupervisionScheduler &) = delete;

    // Throws std::system_error when the threads or descriptors cannot be had.
    void Start();
    // Returns at once whatever the modules do: sessions are ended, calls in
    // flight return, connects in flight are abandoned.
    void Stop();

    bool Knows(const std::string &module) const { return slotOf_.count(module) != 0; }
    // For a module it knows; carried out after the commands before it.
    void Submit(const std::string &module, ModuleSupervisor::Job job);

private:
    struct Entry {
        std::unique_ptr<ModuleSupervisor> supervisor;
        std::uint64_t generation = 0;     // of its current timer
        bool busy                = false; // a job on a worker, or a connect checked
        bool turnDue             = false; // a turn waits for the job to end
        std::deque<ModuleSupervisor::Job> commands;
    };

    void Run();
    void Wake();
    // The rest run under mutex_.
    void Schedule(std::size_t slot, Milliseconds delay);
    void Remind(TimerQueues::Clock::time_point at);
    void Due(std::size_t slot);
    void Next(std::size_t slot);
    void StartTurn(std::size_t slot);
    void Probed(const ConnectProbes::Result &result);
    void RunTurn(std::size_t slot);
    void StartCommand(std::size_t slot);
    void TurnDone(std::size_t slot, Milliseconds next);

    const SupervisionTimings &timings_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> slotOf_;
    std::unique_ptr<WorkerPool> pool_;
    int epollFd_ = -1;
    int wakeFd_  = -1; // an eventfd

    std::mutex mutex_;
    bool stop_ = false;
    TimerQueues timers_;
    std::unique_ptr<ConnectProbes> probes_;
    TimerQueues::Clock::time_point sleepingUntil_ = TimerQueues::Clock::time_point::max();
    std::thread thread_;
};

} // namespace zalgate
