// What the gateway does on the MQTT thread: on each connection it announces
// itself, sends discovery and every retained message, and publishes the
// log's unacknowledged alarms again in order; while connected it publishes
// new alarms and outbox messages (a module's new version announces its
// device again), marks acknowledged rows and hands commands on; on a clean
// stop every module and the gateway go offline.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "alarm_log.h"
#include "mqtt_link.h"
#include "outbox.h"
#include "settings.h"
#include "topics.h"

namespace zalgate {

// A command message for a module, as it arrived.
using CommandSink = std::function<void(const std::string &module, std::string_view payload)>;

class BrokerSession : public MqttHandler {
public:
    // `log` is this thread's own connection to the alarm log.
    BrokerSession(const Settings &settings, const Topics &topics, AlarmLog &log, Outbox &outbox,
                  CommandSink commands, Logger &logger);

    void OnConnected(MqttLink &link) override;
    void OnDisconnected() override;
    void OnPublished(int messageId) override;
    void OnMessage(MqttLink &link, const std::string &topic, std::string_view payload, bool retained) override;
    void Service(MqttLink &link) override;
    void OnStopping(MqttLink &link) override;

    // Alarms at most in flight (published, not acknowledged).
    static constexpr int kWindow = 1000;

private:
    void PublishAlarms(MqttLink &link);
    void PublishWaiting(MqttLink &link, const std::vector<OutMessage> &messages);
    void PublishDiscovery(MqttLink &link, const ModuleSettings &module, const std::string &version);
    void MarkAcknowledged();

    const Settings &settings_;
    const Topics &topics_;
    AlarmLog &log_;
    Outbox &outbox_;
    CommandSink commands_;
    Logger &logger_;
    std::map<int, std::int64_t> inflight_;  // message id → row id
    std::vector<std::int64_t> acknowledged_;
    std::int64_t lastPublished_ = 0;        // row id
    std::map<std::string, const ModuleSettings *> byVersionTopic_;
};

}  // namespace zalgate
