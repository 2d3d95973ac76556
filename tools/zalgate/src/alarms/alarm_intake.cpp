#include "alarm_intake.h"

#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "alarm_message.h"

namespace zalgate {

namespace {

constexpr std::uint32_t kAlarmMessage = 1225;
// Rows per transaction: a burst larger than this is written in several, so
// that the publisher gets the first of them soon.
constexpr std::size_t kBatch = 1000;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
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

} // namespace

AlarmIntake::AlarmIntake(const Settings &settings, AlarmLog &log, HeldAlarms &held, CommittedAlarms &committed,
                         std::function<void()> logged, Outbox &outbox, const Topics &topics, Logger &logger)
    : settings_(settings), log_(log), held_(held), committed_(committed), logged_(std::move(logged)), outbox_(outbox),
      topics_(topics), logger_(logger), filter_(settings.modules), target_{Announced, this},
      retry_(kRetryFirst, kRetryMax) {}

AlarmIntake::~AlarmIntake() { Stop(); }

// On the receiver's thread: the record moves to the inbox at once, and the
// intake is woken once for all that arrive before it looks.
void AlarmIntake::Announced(void *self, std::uint32_t, std::uintptr_t, std::intptr_t) {
    auto *intake = static_cast<AlarmIntake *>(self);
    if (intake->inbox_.TakeFromReceiver()) intake->alarms_.Wake();
}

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
    // The receiver first: what it moved to the inbox until then is logged.
    if (enabled_) zalAlarmRcvDisable();
    enabled_ = false;
    if (thread_.joinable()) {
        stop_.Wake();
        thread_.join();
    }
}

void AlarmIntake::Run() {
    pthread_setname_np(pthread_self(), "zalgate-intake");
    using Clock = std::chrono::steady_clock;
    // Records are copied into it whole: what MakeStoredAlarm reads past the
    // carried bytes stays zero.
    const auto scratch = std::make_unique<AlarmRcvInfo>();
    for (;;) {
        int timeout = -1;
        if (!failure_.empty()) {
            const auto left = std::chrono::ceil<Milliseconds>(retryAt_ - Clock::now()).count();
            timeout         = static_cast<int>(std::max<std::int64_t>(left, 0));
        }
        pollfd fds[2] = {{alarms_.ReadFd(), POLLIN, 0}, {stop_.ReadFd(), POLLIN, 0}};
        if (poll(fds, 2, timeout) < 0) continue; // EINTR
        if (fds[1].revents != 0) break;
        if (fds[0].revents != 0) {
            alarms_.Drain();
            TakeAll(*scratch);
        }
        if (!failure_.empty() && Clock::now() >= retryAt_) WriteHeld();
    }
    TakeAll(*scratch);
    if (!failure_.empty() && !WriteHeld()) {
        logger_.Error(std::to_string(held_.Unwritten()) + " alarms held in memory are lost: the log still fails");
    }
}

void AlarmIntake::TakeAll(AlarmRcvInfo &scratch) {
    inbox_.TakeAll(taken_);
    if (const std::uint64_t lost = inbox_.TakeDropped(); lost != 0) {
        const std::uint64_t before = inboxDropped_;
        inboxDropped_ += lost;
        if (std::bit_width(before) != std::bit_width(inboxDropped_)) {
            logger_.Error("the alarm log cannot keep up: dropped the oldest received alarms (" +
                          std::to_string(inboxDropped_) + " so far)");
        }
    }
    // While the log fails the marks wait for WriteHeld.
    std::vector<std::int64_t> marks;
    if (failure_.empty()) marks = committed_.ToMark();
    const std::int64_t now = NowMs();
    std::vector<StoredAlarm> batch;
    for (std::size_t i = 0; i < taken_.size();) {
        batch.clear();
        for (; i < taken_.size() && batch.size() < kBatch; ++i) {
            const AlarmRcvInfo &record = RecordOf(taken_[i], scratch);
            const auto module          = filter_.ModuleOf(record);
            if (!module && !settings_.acceptUnknownSenders) {
                const std::uint64_t n = ++dropped_;
                if (IsPowerOfTwo(n)) {
                    logger_.Warning("dropped an alarm from " + Dotted(record.deviceIp) + ", not a configured module (" +
                                    std::to_string(n) + " so far)");
                }
                continue;
            }
            batch.push_back(MakeStoredAlarm(record, module ? settings_.modules[*module].id : "", now));
        }
        if (batch.empty()) continue;
        // While some are held the new ones queue behind them: the log keeps
        // the order they came in.
        if (!failure_.empty() || !Write(batch, marks)) Hold(std::move(batch));
    }
    if (!marks.empty() && failure_.empty()) {
        std::vector<StoredAlarm> none;
        Write(none, marks);
    }
}

bool AlarmIntake::Write(std::vector<StoredAlarm> &batch, std::vector<std::int64_t> &marks) {
    try {
        log_.Append(batch, {}, marks);
    } catch (const AlarmLogError &e) {
        Failing(e.what());
        return false;
    }
    committed_.Marked(marks);
    marks.clear();
    Publish(batch);
    return true;
}

void AlarmIntake::Publish(const std::vector<StoredAlarm> &written, const std::vector<std::uint8_t> &sent) {
    std::vector<CommittedAlarm> alarms;
    alarms.reserve(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (i < sent.size() && sent[i] != 0) continue; // the broker has it or is being sent it
        const StoredAlarm &a = written[i];
        alarms.push_back(
            {a.id, a.module.empty() ? topics_.UnknownSenderAlarm() : topics_.Alarm(a.module), AlarmPayload(a)});
    }
    if (alarms.empty()) return;
    committed_.Add(std::move(alarms));
    logged_();
}

void AlarmIntake::MarkAcknowledged() {
    const std::vector<std::int64_t> marks = committed_.ToMark();
    if (marks.empty()) return;
    try {
        log_.MarkSent(marks);
    } catch (const AlarmLogError &e) {
        logger_.Error(std::string(e.what()) + ": " + std::to_string(marks.size()) +
                      " acknowledged alarms are published again at the next start");
        return;
    }
    committed_.Marked(marks);
}

void AlarmIntake::Hold(std::vector<StoredAlarm> batch) {
    const std::size_t dropped = held_.Hold(std::move(batch));
    logged_(); // they are published from memory meanwhile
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
    const std::vector<std::int64_t> marks = committed_.ToMark();
    try {
        log_.Append(alarms, sent, marks);
    } catch (const AlarmLogError &e) {
        held_.NotWritten(taken);
        Failing(e.what());
        return false;
    }
    committed_.Marked(marks);
    std::vector<std::int64_t> ids;
    ids.reserve(alarms.size());
    for (const StoredAlarm &a : alarms) ids.push_back(a.id);
    held_.Written(taken, ids);
    logger_.Info("the alarm log is written again; " + std::to_string(taken.size()) + " held alarms are in it");
    failure_.clear();
    retry_.Reset();
    Report();
    // Written unsent: published from here, as any new row.
    Publish(alarms, sent);
    logged_();
    return true;
}

void AlarmIntake::Failing(const std::string &error) {
    retryAt_ = std::chrono::steady_clock::now() + retry_.Next();
    if (failure_ == error) return; // one line per change, not one per retry
    failure_ = error;
    logger_.Error(error + ": alarms are held in memory and published, the log is written again later");
    Report();
}

void AlarmIntake::Report() {
    nlohmann::json health = {{"state", failure_.empty() ? "ok" : "failing"}, {"dropped", heldDropped_}};
    if (!failure_.empty()) health["error"] = failure_;
    outbox_.Retain(topics_.GatewayLog(), health.dump());
}

} // namespace zalgate
