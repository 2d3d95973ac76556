#include "alarm_intake.h"

#include <poll.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "alarm_message.h"

namespace zalgate {

namespace {

constexpr std::uint32_t kAlarmMessage = 1225;
// The head and the most data a datagram can carry: the compact take writes
// no more, and the rest of the 256 KiB record is never touched.
constexpr std::uint32_t kTakeSize = ALARM_HEAD_SIZE + ALARM_CARRIED_DATA_SIZE;
// Rows per transaction; a burst larger than this is written in several.
constexpr std::size_t kBatch = 512;

void PostToPipe(void *context, std::uint32_t, std::uintptr_t, std::intptr_t) {
    zal::tools::Poke(*static_cast<const int *>(context));
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string Dotted(const std::uint8_t ip[4]) {
    return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
           std::to_string(ip[3]);
}

// Writing again after a failure: soon at first, at most every 10 s.
constexpr Milliseconds kRetryFirst{100};
constexpr Milliseconds kRetryMax{10000};

// 1, 2, 4, 8...: a flood of strangers costs a few lines, not one per datagram.
bool IsPowerOfTwo(std::uint64_t n) { return (n & (n - 1)) == 0; }

}  // namespace

AlarmIntake::AlarmIntake(const Settings &settings, AlarmLog &log, HeldAlarms &held, std::function<void()> logged,
                         Outbox &outbox, const Topics &topics, Logger &logger)
    : settings_(settings), log_(log), held_(held), logged_(std::move(logged)), outbox_(outbox), topics_(topics),
      logger_(logger), filter_(settings.modules), alarmsWriteFd_(alarms_.WriteFd()),
      target_{PostToPipe, &alarmsWriteFd_}, retry_(kRetryFirst, kRetryMax) {}

AlarmIntake::~AlarmIntake() { Stop(); }

void AlarmIntake::Start() {
    if (zalAlarmRcvEnable(static_cast<std::uint32_t>(settings_.alarmPort), &target_, kAlarmMessage) != 0) {
        zalAlarmRcvDisable();
        throw std::runtime_error("cannot receive alarms on UDP port " + std::to_string(settings_.alarmPort) +
                                 " (is it in use?)");
    }
    enabled_ = true;
    Report();
    thread_ = std::thread([this] { Run(); });
}

void AlarmIntake::Stop() {
    if (thread_.joinable()) {
        stop_.Wake();
        thread_.join();
    }
    if (enabled_) zalAlarmRcvDisable();
    enabled_ = false;
}

void AlarmIntake::Run() {
    using Clock = std::chrono::steady_clock;
    const auto record = std::make_unique<AlarmRcvInfo>();
    for (;;) {
        int timeout = -1;
        if (!failure_.empty()) {
            const auto left = std::chrono::ceil<Milliseconds>(retryAt_ - Clock::now()).count();
            timeout = static_cast<int>(std::max<std::int64_t>(left, 0));
        }
        pollfd fds[2] = {{alarms_.ReadFd(), POLLIN, 0}, {stop_.ReadFd(), POLLIN, 0}};
        if (poll(fds, 2, timeout) < 0) continue;  // EINTR
        if (fds[1].revents != 0) break;
        if (fds[0].revents != 0) {
            alarms_.Drain();
            TakeAll(*record);
        }
        if (!failure_.empty() && Clock::now() >= retryAt_) WriteHeld();
    }
    // Records taken are logged; one more take saves what arrived meanwhile.
    TakeAll(*record);
    if (!failure_.empty() && !WriteHeld()) {
        logger_.Error(std::to_string(held_.Unwritten()) + " alarms held in memory are lost: the log still fails");
    }
}

void AlarmIntake::TakeAll(AlarmRcvInfo &record) {
    // Notifications and records need not match one to one (the queue drops
    // its oldest, the pipe can be full): take until the queue is empty.
    for (;;) {
        std::vector<StoredAlarm> batch;
        const std::int64_t now = NowMs();
        while (batch.size() < kBatch) {
            std::memset(&record, 0, kTakeSize);
            if (zalAlarmRcvInfoGetEx(&record, kTakeSize) != 0) break;
            const auto module = filter_.ModuleOf(record);
            if (!module && !settings_.acceptUnknownSenders) {
                const std::uint64_t n = ++dropped_;
                if (IsPowerOfTwo(n)) {
                    logger_.Warning("dropped an alarm from " + Dotted(record.deviceIp) +
                                    ", not a configured module (" + std::to_string(n) + " so far)");
                }
                continue;
            }
            batch.push_back(MakeStoredAlarm(record, module ? settings_.modules[*module].id : "", now));
        }
        if (batch.empty()) return;
        // While some are held the new ones queue behind them: the log keeps
        // the order they came in.
        if (!failure_.empty()) {
            Hold(std::move(batch));
            continue;
        }
        try {
            log_.Append(batch);
        } catch (const AlarmLogError &e) {
            Failing(e.what());
            Hold(std::move(batch));
            continue;
        }
        logged_();
    }
}

void AlarmIntake::Hold(std::vector<StoredAlarm> batch) {
    const std::size_t dropped = held_.Hold(std::move(batch));
    logged_();  // they are published from memory meanwhile
    if (dropped == 0) return;
    const std::uint64_t before = heldDropped_;
    heldDropped_ += dropped;
    // A line each time the count passes a power of two, not one per batch.
    if (std::bit_width(before) != std::bit_width(heldDropped_)) {
        logger_.Error("the alarm log still fails: dropped the oldest held alarms (" + std::to_string(heldDropped_) +
                      " so far, at most " + std::to_string(HeldAlarms::kMaxHeld) + " held)");
    }
    Report();
}

bool AlarmIntake::WriteHeld() {
    const auto taken = held_.TakeForWrite();
    std::vector<StoredAlarm> alarms;
    std::vector<std::uint8_t> sent;
    alarms.reserve(taken.size());
    sent.reserve(taken.size());
    for (const HeldAlarms::Taken &t : taken) {
        alarms.push_back(t.alarm);
        sent.push_back(t.sent);
    }
    try {
        log_.Append(alarms, sent);
    } catch (const AlarmLogError &e) {
        held_.NotWritten(taken);
        Failing(e.what());
        return false;
    }
    std::vector<std::int64_t> ids;
    ids.reserve(alarms.size());
    for (const StoredAlarm &a : alarms) ids.push_back(a.id);
    held_.Written(taken, ids);
    logger_.Info("the alarm log is written again; " + std::to_string(taken.size()) + " held alarms are in it");
    failure_.clear();
    retry_.Reset();
    Report();
    logged_();
    return true;
}

void AlarmIntake::Failing(const std::string &error) {
    retryAt_ = std::chrono::steady_clock::now() + retry_.Next();
    if (failure_ == error) return;  // one line per change, not one per retry
    failure_ = error;
    logger_.Error(error + ": alarms are held in memory and published, the log is written again later");
    Report();
}

void AlarmIntake::Report() {
    nlohmann::json health = {{"state", failure_.empty() ? "ok" : "failing"}, {"dropped", heldDropped_}};
    if (!failure_.empty()) health["error"] = failure_;
    outbox_.Retain(topics_.GatewayLog(), health.dump());
}

}  // namespace zalgate
