/*
 * One thread, Run, waits in epoll_wait on the eventfd and the probe sockets until the next timer
 * or probe deadline is due. It then turns due timers and probe results into work for the pool.
 * Every choice about a module is made under mutex_ in Next: a busy module gets nothing new, and
 * otherwise queued commands go before a due turn. A turn with no session first runs a non-blocking
 * probe. Only an accepted probe sends Turn to a worker, and a refused or timed-out one sends
 * Unreachable. Each ended turn sets the next timer with a new generation, which voids older timers
 * for that slot.
 */
#include "supervision_scheduler.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zalgate {

namespace {

using Clock = TimerQueues::Clock;

// Timers fire this late at most, never early, so that one wake-up serves
// every module due meanwhile.
constexpr auto kSlack = std::chrono::milliseconds(2);
// The first turns are spread over one poll interval; their queue's key is
// no delay in use.
constexpr Clock::duration kStartKey = Clock::duration(-1);
// As long as the kit waits for a connect.
constexpr auto kConnectTimeout = std::chrono::seconds(10);
// At most this many events are read per wait. Others stay ready and are read on the next pass.
constexpr int kEvents          = 64;

} // namespace

SupervisionScheduler::SupervisionScheduler(const std::vector<ModuleSettings> &modules,
                                           const SupervisionTimings &timings, const Topics &topics, Outbox &outbox,
                                           Logger &logger)
    : timings_(timings), entries_(modules.size()) {
    for (std::size_t i = 0; i < modules.size(); ++i) {
        entries_[i].supervisor = std::make_unique<ModuleSupervisor>(modules[i], timings, topics, outbox, logger);
        // With duplicate ids the later slot wins here. Both modules are supervised, but Submit
        // reaches only the later one.
        slotOf_[modules[i].id] = i;
    }
}

SupervisionScheduler::~SupervisionScheduler() {
    Stop();
    // Closed only after Stop, because the probes and Run use these descriptors until then.
    if (wakeFd_ >= 0) close(wakeFd_);
    if (epollFd_ >= 0) close(epollFd_);
}

void SupervisionScheduler::Start() {
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_  = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event wake{EPOLLIN, {.fd = wakeFd_}};
    // On a throw, the descriptors already opened are closed by the destructor, which checks each
    // one against -1.
    if (epollFd_ < 0 || wakeFd_ < 0 || epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake) != 0) {
        throw std::system_error(errno, std::generic_category(), "module supervision");
    }
    probes_           = std::make_unique<ConnectProbes>(epollFd_, kConnectTimeout);
    pool_             = std::make_unique<WorkerPool>(kWorkers);
    const auto start  = Clock::now();
    const auto spread = std::chrono::duration_cast<Clock::duration>(timings_.pollInterval);
    {
        std::lock_guard lock(mutex_);
        const auto n = static_cast<Clock::rep>(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // Offsets spread the first turns evenly, rising with i, so the start queue stays in
            // time order. With 4 modules and a 1000 ms interval they are 0, 250, 500 and 750 ms.
            // With no modules the loop does not run, so n is never used as a divisor.
            const Clock::duration offset = spread * static_cast<Clock::rep>(i) / n;
            timers_.Add(kStartKey, {start + offset, i, entries_[i].generation});
        }
    }
    thread_ = std::thread([this] { Run(); });
}

void SupervisionScheduler::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    Wake();
    // The loop is joined first, so it posts nothing new. Then every supervisor is aborted so
    // blocked kit calls return, and only then is the pool stopped and the probe sockets closed.
    thread_.join();
    for (Entry &e : entries_) e.supervisor->Abort();
    pool_->Stop();
    probes_.reset();
}

void SupervisionScheduler::Submit(const std::string &module, ModuleSupervisor::Job job) {
    // slotOf_.at throws std::out_of_range for an unknown module, so callers check Knows first.
    const std::size_t slot = slotOf_.at(module);
    std::lock_guard lock(mutex_);
    // After a stop the command is dropped with no result.
    if (stop_) return;
    entries_[slot].commands.push_back(std::move(job));
    Next(slot);
}

void SupervisionScheduler::Wake() {
    const std::uint64_t one = 1;
    // Retried only when interrupted. Any other failure is ignored, because an eventfd that cannot
    // take more is already readable and still wakes the loop.
    while (write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void SupervisionScheduler::Run() {
    std::vector<TimerQueues::Timer> due;
    std::vector<ConnectProbes::Result> probed;
    epoll_event events[kEvents];
    // The lock is held all the time except around epoll_wait, so workers and Submit can change the
    // entries only while the loop sleeps.
    std::unique_lock lock(mutex_);
    while (!stop_) {
        const auto now = Clock::now();
        due.clear();
        timers_.TakeDue(now, due);
        for (const TimerQueues::Timer &t : due) {
            // A timer whose generation has moved on was replaced by a later Schedule, or spent by
            // StartTurn, and is ignored.
            if (entries_[t.slot].generation == t.generation) Due(t.slot);
        }
        probed.clear();
        probes_->Expire(now, probed);
        for (const auto &r : probed) Probed(r);

        auto next = timers_.Next();
        if (const auto p = probes_->Next(); p && (!next || *p < *next)) next = p;
        // With nothing pending, sleepingUntil_ is left at the maximum and epoll_wait blocks until
        // the eventfd or a probe socket becomes ready.
        sleepingUntil_ = next ? *next + kSlack : Clock::time_point::max();
        int timeout    = -1;
        if (next) {
            // Rounded up to whole milliseconds and never below zero. A timer 3.2 ms away plus the
            // 2 ms slack gives 5.2 ms, which becomes 6.
            timeout = static_cast<int>(
                std::max<Clock::rep>(std::chrono::ceil<std::chrono::milliseconds>(sleepingUntil_ - now).count(), 0));
        }
        lock.unlock();
        const int n = epoll_wait(epollFd_, events, kEvents, timeout);
        lock.lock();
        probed.clear();
        for (int i = 0; i < n; ++i) {
            if (events[i].data.fd == wakeFd_) {
                std::uint64_t count;
                // Reading resets the eventfd counter, so it does not stay ready and spin the loop.
                [[maybe_unused]] const auto ignored = read(wakeFd_, &count, sizeof count);
            } else {
                // Descriptors that are not the probes' own are ignored.
                probes_->Ready(events[i].data.fd, probed);
            }
        }
        for (const auto &r : probed) Probed(r);
    }
}

void SupervisionScheduler::Schedule(std::size_t slot, Milliseconds delay) {
    Entry &e      = entries_[slot];
    const auto at = Clock::now() + delay;
    // Keyed by the delay, so later timers of the same delay fall due no earlier and each queue
    // stays sorted. The new generation voids any timer already set for this slot.
    timers_.Add(delay, {at, slot, ++e.generation});
    Remind(at);
}

// Wakes the thread when it sleeps past `at`.
void SupervisionScheduler::Remind(Clock::time_point at) {
    // The loop is woken only when the new time is earlier than its planned wake-up. On waking it
    // works out its sleep again under the lock.
    if (at + kSlack < sleepingUntil_) {
        sleepingUntil_ = at + kSlack;
        Wake();
    }
}

void SupervisionScheduler::Due(std::size_t slot) {
    // The flag stays set while the module is busy, and Next starts the turn once the job ends.
    entries_[slot].turnDue = true;
    Next(slot);
}

// What the module does next once it has no job: commands first, in order.
void SupervisionScheduler::Next(std::size_t slot) {
    Entry &e = entries_[slot];
    // At most one job per module: busy stays set from a start until the worker reports back.
    if (stop_ || e.busy) return;
    if (!e.commands.empty()) {
        StartCommand(slot);
    } else if (e.turnDue) {
        StartTurn(slot);
    }
}

void SupervisionScheduler::StartTurn(std::size_t slot) {
    Entry &e  = entries_[slot];
    e.turnDue = false;
    e.busy    = true;
    ++e.generation; // the timer set before is spent
    // With a session there is no probe. Without one, busy stays set through the probe until Probed
    // hands the turn to a worker.
    if (e.supervisor->HasSession()) {
        RunTurn(slot);
        return;
    }
    const ModuleSettings &m = e.supervisor->Module();
    std::vector<ConnectProbes::Result> done;
    probes_->Start(slot, m.ip, m.port, done);
    for (const auto &r : done) Probed(r);
    // The queue's front is its earliest deadline, so the loop is woken in time to expire the new
    // probe.
    if (const auto deadline = probes_->Next()) Remind(*deadline);
}

void SupervisionScheduler::Probed(const ConnectProbes::Result &result) {
    // Results that come after a stop start no work. The module stays busy, which does not matter
    // because nothing is scheduled any more.
    if (stop_) return;
    if (result.error == 0) {
        RunTurn(result.slot);
        return;
    }
    const std::size_t slot       = result.slot;
    ModuleSupervisor *supervisor = entries_[slot].supervisor.get();
    // Unreachable runs on a worker like every other supervisor call, so the supervisor's state is
    // only ever touched by the module's single job.
    pool_->Post([this, slot, supervisor, error = result.error] {
        const Milliseconds next = supervisor->Unreachable(error);
        std::lock_guard lock(mutex_);
        TurnDone(slot, next);
    });
}

void SupervisionScheduler::RunTurn(std::size_t slot) {
    ModuleSupervisor *supervisor = entries_[slot].supervisor.get();
    pool_->Post([this, slot, supervisor] {
        const auto next = supervisor->Turn();
        if (!next) return; // abandoned by a stop: nothing here may be touched
        std::lock_guard lock(mutex_);
        TurnDone(slot, *next);
    });
}

void SupervisionScheduler::StartCommand(std::size_t slot) {
    Entry &e = entries_[slot];
    e.busy   = true;
    auto job = std::make_shared<ModuleSupervisor::Job>(std::move(e.commands.front()));
    e.commands.pop_front();
    ModuleSupervisor *supervisor = e.supervisor.get();
    pool_->Post([this, slot, supervisor, job] {
        const bool pollNow = supervisor->Carry(*job);
        std::lock_guard lock(mutex_);
        Entry &done = entries_[slot];
        // Clearing busy and asking for a poll, all under the lock, lets Next run any further
        // queued command first and the poll after the last one.
        done.busy   = false;
        if (pollNow) done.turnDue = true;
        Next(slot);
    });
}

// The next timer is set before Next runs, so a command queued during the turn can start at once
// while the timer keeps counting.
void SupervisionScheduler::TurnDone(std::size_t slot, Milliseconds next) {
    entries_[slot].busy = false;
    Schedule(slot, next);
    Next(slot);
}

} // namespace zalgate
