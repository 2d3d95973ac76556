// The whole gateway in-process: the alarm log, the receiver, the modules'
// supervision and the MQTT link. Start and Stop run on one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "alarm_intake.h"
#include "alarm_log.h"
#include "broker_session.h"
#include "committed_alarms.h"
#include "held_alarms.h"
#include "log_checkpointer.h"
#include "logger.h"
#include "mqtt_link.h"
#include "outbox.h"
#include "settings.h"
#include "supervision_scheduler.h"
#include "topics.h"

namespace zalgate {

using zal::alarmlog::AlarmLog;

class Gateway {
public:
    Gateway(Settings settings, Logger &logger);
    ~Gateway(); // stops
    Gateway(const Gateway &)            = delete;
    Gateway &operator=(const Gateway &) = delete;

    // Throws when the log cannot be opened or the alarm port cannot be bound;
    // then nothing runs.
    void Start();
    // Receiver off (what it took is logged), sessions released, the broker
    // told, the log closed.
    void Stop();

    std::uint64_t DroppedUnknownSenders() const { return intake_ ? intake_->DroppedUnknown() : 0; }

private:
    void OnCommand(const std::string &module, std::string_view payload);

    const Settings settings_;
    Logger &logger_;
    const Topics topics_;
    std::unique_ptr<MqttLink> link_; // declared before the outbox that wakes it
    Outbox outbox_;
    HeldAlarms held_;
    CommittedAlarms committed_;
    std::unique_ptr<AlarmLog> intakeLog_;
    std::unique_ptr<AlarmLog> publisherLog_;
    std::unique_ptr<LogCheckpointer> checkpointer_;
    std::unique_ptr<BrokerSession> session_;
    std::unique_ptr<AlarmIntake> intake_;
    std::unique_ptr<SupervisionScheduler> supervision_;
    bool sdk_ = false;
};

} // namespace zalgate
