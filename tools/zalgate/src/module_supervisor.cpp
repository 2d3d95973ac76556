/*
 * Runs one module's session on a thread of its own. Start launches Run, which sleeps on the
 * condition variable until a command is queued, a stop is asked for, or nextAttempt_ passes.
 * Queued commands are carried first. Otherwise, when the attempt is due, it connects if there is
 * no handle and polls if there is one, then sets the next attempt to a back-off delay or to the
 * poll interval. Submit and Stop share only jobs_ and stop_ with the thread, under mutex_. Stop
 * sets stop_, wakes the thread and joins it, and Run releases the handle on its way out.
 */
#include "module_supervisor.h"

#include <cstring>

#include "backoff.h"
#include "record_fields.h"
#include "result_text.h"
#include "state_message.h"

namespace zalgate {

namespace {

using Clock = std::chrono::steady_clock;

// Compares the two records byte by byte, so a change in any field counts as a new state.
bool SameState(const AlarmHostStatePara &a, const AlarmHostStatePara &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

ModuleSupervisor::ModuleSupervisor(const ModuleSettings &module, const SupervisionTimings &timings,
                                   const Topics &topics, Outbox &outbox, Logger &logger)
    : module_(module), timings_(timings), topics_(topics), outbox_(outbox), logger_(logger) {}

ModuleSupervisor::~ModuleSupervisor() { Stop(); }

// Call at most once before Stop: assigning to a std::thread that is still joinable calls
// std::terminate.
void ModuleSupervisor::Start() { thread_ = std::thread([this] { Run(); }); }

void ModuleSupervisor::Stop() {
    // A supervisor that was never started, or was already stopped, has nothing to join, so the
    // destructor may call this safely again.
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the wait predicate in Run cannot miss it between its check and its
        // sleep.
        stop_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

void ModuleSupervisor::Submit(ModuleCommand command, nlohmann::json id) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(command), std::move(id)});
    }
    // Notified after the lock is released, so the woken thread does not block at once on mutex_.
    changed_.notify_one();
}

void ModuleSupervisor::Run() {
    // The back-off lives only as long as this thread, so every Start begins from backoffFirst.
    Backoff backoff(timings_.backoffFirst, timings_.backoffMax);
    // Starting at now makes the first connect happen at once.
    nextAttempt_ = Clock::now();
    for (;;) {
        std::optional<Job> job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait_until(lock, nextAttempt_, [&] { return stop_ || !jobs_.empty(); });
            // The stop is checked before the queue, so commands still queued at a stop are dropped
            // without a result.
            if (stop_) break;
            if (!jobs_.empty()) {
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
        }
        if (job) {
            Carry(*job);
            // One command per pass: the loop goes back to the wait, which returns at once while
            // more commands remain, and a stop can still cut in between them.
            continue;
        }
        // A notify or a spurious wake-up with no command before the attempt is due: sleep again.
        if (Clock::now() < nextAttempt_) continue;
        if (handle_ == 0) Connect();
        // A connect that has just succeeded is polled in the same pass.
        if (handle_ != 0) Poll();
        // No handle here means that the connect failed or the poll released the session, so the
        // next try waits a back-off delay.
        if (handle_ == 0) {
            nextAttempt_ = Clock::now() + backoff.Next();
        } else {
            // online_ becomes true only after a successful poll, so a session that connects but
            // has not yet polled well does not reset the back-off.
            if (online_ == true) backoff.Reset();
            nextAttempt_ = Clock::now() + timings_.pollInterval;
        }
    }
    Release();
}

void ModuleSupervisor::Connect() {
    DeviceHandle handle = 0;
    const std::int32_t rc = qmrCreate(module_.address.c_str(), module_.port, &handle);
    // On failure handle_ stays 0 and the module is marked offline, which Run answers with a
    // back-off delay.
    if (rc != 0) {
        logger_.Debug(module_.id + ": " + zalctl::ConnectResultText(rc, module_.address, module_.port));
        SetOnline(false);
        return;
    }
    handle_ = handle;
    // A fresh session starts its count of failed polls from zero.
    failedPolls_ = 0;
    VersionPara version{};
    // When the version cannot be read, the version topic keeps its last value and no keepalive is
    // started.
    if (zalAlarmHostGetPara(handle_, PARA_VERSION, nullptr, 0, &version, sizeof version) == 0) {
        const std::string text = zalctl::VersionFields()[0].print(version);
        outbox_.Retain(topics_.Version(module_.id), text);
        // As the demo does: a module that gives its version gets the keepalive.
        if (!text.empty()) qmrHello(handle_);
    }
}

void ModuleSupervisor::Poll() {
    AlarmHostStatePara state{};
    const std::int32_t rc = zalAlarmHostGetPara(handle_, PARA_STATE, nullptr, 0, &state, sizeof state);
    if (rc != 0) {
        ++failedPolls_;
        logger_.Debug(module_.id + ": state poll failed: " + zalctl::ExchangeResultText(rc));
        // Failures must follow one another: any success resets the count. With offlineAfterPolls
        // 3, the third failed poll in a row releases the session.
        if (failedPolls_ >= timings_.offlineAfterPolls) {
            Release();
            SetOnline(false);
        }
        return;
    }
    failedPolls_ = 0;
    // True when the module was offline or its state not yet known, that is, online_ empty or
    // false.
    const bool cameOnline = online_ != true;
    SetOnline(true);
    // After an outage the retained state may be stale: publish it again.
    if (cameOnline || !lastState_ || !SameState(*lastState_, state)) {
        outbox_.Retain(topics_.State(module_.id), StateJson(state).dump());
        lastState_ = state;
    }
}

void ModuleSupervisor::Carry(const Job &job) {
    nlohmann::json result = {{"command", job.command.name}};
    if (!job.id.is_null()) result["id"] = job.id;
    // A module that is connected but has not yet had a successful poll counts as offline too, and
    // nothing is sent to it.
    if (handle_ == 0 || online_ != true) {
        result["error"] = "the module is offline; nothing was sent";
    } else {
        const auto &r = job.command.request.record;
        // An empty record is passed as a null pointer with size 0.
        const std::int32_t rc = zalAlarmHostSetPara(handle_, job.command.request.type, r.empty() ? nullptr : r.data(),
                                                    static_cast<std::int32_t>(r.size()));
        result["result"] = rc;
        result["text"] = rc == 0 ? "ok" : zalctl::ExchangeResultText(rc);
        logger_.Info(module_.id + ": " + job.command.name + ": " + result["text"].get<std::string>());
        // The state follows a command: poll now rather than at the next turn.
        nextAttempt_ = Clock::now();
    }
    outbox_.Send(topics_.Result(module_.id), result.dump());
}

void ModuleSupervisor::SetOnline(bool online) {
    // online_ starts empty, so the first call publishes whichever value it gets, and later calls
    // publish only real changes.
    if (online_ == online) return;
    online_ = online;
    logger_.Info(module_.id + (online ? ": online" : ": offline"));
    outbox_.Retain(topics_.Availability(module_.id), online ? "online" : "offline");
}

void ModuleSupervisor::Release() {
    if (handle_ == 0) return;
    qmrDestory(handle_);
    handle_ = 0;
    // Forgetting the last state makes the next successful poll publish the state again.
    lastState_.reset();
}

}  // namespace zalgate
