#include "alarm_intake.h"

#include <poll.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "alarm_message.h"

namespace zalgate {

namespace {

constexpr std::uint32_t kAlarmMessage = 1225;
// The head and the most data a datagram can carry: the compact take writes
// no more, and the rest of the 256 KiB record is never touched.
constexpr std::uint32_t kTakeSize = ALARM_HEAD_SIZE + 472;
// Rows per transaction; a burst larger than this is written in several.
constexpr std::size_t kBatch = 512;

void PostToPipe(void *context, std::uint32_t, std::uintptr_t, std::intptr_t) {
    zalctl::Poke(*static_cast<const int *>(context));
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

// 1, 2, 4, 8...: a flood of strangers costs a few lines, not one per datagram.
bool IsPowerOfTwo(std::uint64_t n) { return (n & (n - 1)) == 0; }

}  // namespace

AlarmIntake::AlarmIntake(const Settings &settings, AlarmLog &log, std::function<void()> logged, Logger &logger)
    : settings_(settings), log_(log), logged_(std::move(logged)), logger_(logger), filter_(settings.modules),
      alarmsWriteFd_(alarms_.WriteFd()), target_{PostToPipe, &alarmsWriteFd_} {}

AlarmIntake::~AlarmIntake() { Stop(); }

void AlarmIntake::Start() {
    if (zalAlarmRcvEnable(static_cast<std::uint32_t>(settings_.alarmPort), &target_, kAlarmMessage) != 0) {
        zalAlarmRcvDisable();
        throw std::runtime_error("cannot receive alarms on UDP port " + std::to_string(settings_.alarmPort) +
                                 " (is it in use?)");
    }
    enabled_ = true;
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
    const auto record = std::make_unique<AlarmRcvInfo>();
    for (;;) {
        pollfd fds[2] = {{alarms_.ReadFd(), POLLIN, 0}, {stop_.ReadFd(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;  // EINTR
        if (fds[1].revents != 0) break;
        alarms_.Drain();
        TakeAll(*record);
    }
    // Records taken are logged; one more take saves what arrived meanwhile.
    TakeAll(*record);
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
        try {
            log_.Append(batch);
        } catch (const AlarmLogError &e) {
            logger_.Error(std::string(e.what()) + ": " + std::to_string(batch.size()) + " alarms lost");
            continue;
        }
        logged_();
    }
}

}  // namespace zalgate
