/*
 * Handles one module's session for the scheduler's workers, one call at a time. Turn connects when
 * there is no handle and then polls, and returns the wait until the next turn: a back-off delay
 * while there is no session, otherwise the poll interval. Unreachable handles a failed pre-check,
 * and Carry sends one command. Abort may run on any other thread. It sets aborted_ and takes the
 * handle with an atomic exchange, and Release takes it the same way, so a given handle is
 * destroyed once. When WorkerPool::Abandonable gives up on a connect, Turn returns nothing and no
 * member may be used after that.
 */
#include "module_supervisor.h"

#include <cstring>

#include "record_fields.h"
#include "result_text.h"
#include "state_message.h"
#include "worker_pool.h"

namespace zalgate {

namespace {

bool SameState(const AlarmHostStatePara &a, const AlarmHostStatePara &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

ModuleSupervisor::ModuleSupervisor(const ModuleSettings &module, const SupervisionTimings &timings,
                                   const Topics &topics, Outbox &outbox, Logger &logger)
    : module_(module), timings_(timings), topics_(topics), outbox_(outbox), logger_(logger),
      backoff_(timings.backoffFirst, timings.backoffMax) {}

ModuleSupervisor::~ModuleSupervisor() { Release(); }

std::optional<Milliseconds> ModuleSupervisor::Turn() {
    // After Abort nothing is tried again, but the caller still gets a wait, so it can go on
    // scheduling turns.
    if (aborted_) return timings_.pollInterval;
    // When Connect returns false the object may already be gone, so Turn returns without touching
    // any member.
    if (handle_ == 0 && !Connect()) return std::nullopt;
    if (handle_ != 0) Poll();
    // No handle at this point means the connect failed, the session was aborted, or the poll
    // released it after too many failures.
    if (handle_ == 0) return backoff_.Next();
    if (online_ == true) backoff_.Reset();
    return timings_.pollInterval;
}

// Called when the pre-connect check was refused or timed out. It counts as a failed connect: the
// module is marked offline and the back-off grows.
Milliseconds ModuleSupervisor::Unreachable(int error) {
    logger_.Debug(module_.id + ": no connection to " + module_.address + ":" + std::to_string(module_.port) + ": " +
                  std::strerror(error));
    SetOnline(false);
    return backoff_.Next();
}

bool ModuleSupervisor::Connect() {
    // Copies: an abandoned connect outlives this object.
    const std::string address = module_.address;
    const std::int32_t port   = module_.port;
    DeviceHandle handle       = 0;
    std::int32_t rc           = -1;
    if (!WorkerPool::Abandonable([&] { rc = qmrCreate(address.c_str(), port, &handle); })) {
        if (rc == 0) qmrDestory(handle);
        return false;
    }
    if (rc != 0) {
        logger_.Debug(module_.id + ": " + zal::tools::ConnectResultText(rc, module_.address, module_.port));
        SetOnline(false);
        return true;
    }
    // The handle is stored before aborted_ is read. An Abort that ran before the store found 0 and
    // destroyed nothing, and is caught by this check. An Abort after the store takes the handle
    // through its exchange.
    handle_ = handle;
    // An Abort that did not see the handle is seen here.
    if (aborted_) {
        Release();
        return true;
    }
    failedPolls_ = 0;
    VersionPara version{};
    // The local copy is used from here on because Abort may set handle_ to 0 at any moment.
    if (zalAlarmHostGetPara(handle, PARA_VERSION, nullptr, 0, &version, sizeof version) == 0) {
        const std::string text = zal::tools::VersionFields()[0].print(version);
        outbox_.Retain(topics_.Version(module_.id), text);
        // As the demo does: a module that gives its version gets the keepalive.
        if (!text.empty()) qmrHello(handle);
    }
    return true;
}

void ModuleSupervisor::Poll() {
    AlarmHostStatePara state{};
    const std::int32_t rc = zalAlarmHostGetPara(handle_, PARA_STATE, nullptr, 0, &state, sizeof state);
    if (rc != 0) {
        ++failedPolls_;
        logger_.Debug(module_.id + ": state poll failed: " + zal::tools::ExchangeResultText(rc));
        // With offlineAfterPolls 3, the third failed poll in a row releases the session, and the
        // next Turn connects again.
        if (failedPolls_ >= timings_.offlineAfterPolls) {
            Release();
            SetOnline(false);
        }
        return;
    }
    failedPolls_          = 0;
    // True when online_ is empty or false, so the state is published again after any outage.
    const bool cameOnline = online_ != true;
    SetOnline(true);
    // After an outage the retained state may be stale: publish it again.
    if (cameOnline || !lastState_ || !SameState(*lastState_, state)) {
        outbox_.Retain(topics_.State(module_.id), StateJson(state).dump());
        lastState_ = state;
    }
}

bool ModuleSupervisor::Carry(const Job &job) {
    nlohmann::json result = {{"command", job.command.name}};
    if (!job.id.is_null()) result["id"] = job.id;
    // Read once, so the check and the send use the same handle even if Abort clears handle_ in
    // between.
    const DeviceHandle handle = handle_;
    // A session that has not yet had a successful poll counts as offline, and nothing is sent to
    // it.
    const bool send           = handle != 0 && online_ == true;
    if (!send) {
        result["error"] = "the module is offline; nothing was sent";
    } else {
        const auto &r         = job.command.request.record;
        const std::int32_t rc = zalAlarmHostSetPara(handle, job.command.request.type, r.empty() ? nullptr : r.data(),
                                                    static_cast<std::int32_t>(r.size()));
        result["result"]      = rc;
        result["text"]        = rc == 0 ? "ok" : zal::tools::ExchangeResultText(rc);
        logger_.Info(module_.id + ": " + job.command.name + ": " + result["text"].get<std::string>());
    }
    outbox_.Send(topics_.Result(module_.id), result.dump());
    // The state follows a command: poll now rather than at the next turn.
    return send;
}

void ModuleSupervisor::Abort() {
    // The flag is set before the exchange. Together with the store-then-check order in Connect,
    // this means either this exchange gets a handle that has just been made, or Connect sees the
    // flag.
    aborted_                  = true;
    const DeviceHandle handle = handle_.exchange(0);
    if (handle != 0) qmrDestory(handle);
}

void ModuleSupervisor::SetOnline(bool online) {
    if (online_ == online) return;
    online_ = online;
    logger_.Info(module_.id + (online ? ": online" : ": offline"));
    outbox_.Retain(topics_.Availability(module_.id), online ? "online" : "offline");
}

void ModuleSupervisor::Release() {
    // The exchange lets a Release on the worker and an Abort on another thread run together, and
    // only one of them gets a handle that is not 0.
    const DeviceHandle handle = handle_.exchange(0);
    if (handle != 0) qmrDestory(handle);
    lastState_.reset();
}

} // namespace zalgate
