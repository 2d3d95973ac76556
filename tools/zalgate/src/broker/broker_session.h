// What the gateway does on the MQTT thread: on each connection it announces
// itself, sends every retained message and discovery (paced, a module at a
// time; a module's known version goes with its device; the gateway's own
// log-health sensor), and publishes the log's unacknowledged alarms again in
// order, then the alarms held while the log fails; while connected it
// publishes the alarms the intake just committed (from memory; from the log
// again when some were dropped there) and outbox messages (a module's new
// version announces its device again), passes acknowledged rows to the
// intake to mark and hands commands on; on a clean stop every module and the
// gateway go offline.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "alarm_log.h"
#include "committed_alarms.h"
#include "held_alarms.h"
#include "mqtt_link.h"
#include "outbox.h"
#include "settings.h"
#include "topics.h"

namespace zalgate {

using zal::alarmlog::AlarmLog;
using zal::alarmlog::AlarmLogError;
using zal::alarmlog::StoredAlarm;

// A command message for a module, as it arrived.
using CommandSink = std::function<void(const std::string &module, std::string_view payload)>;

class BrokerSession : public MqttHandler {
public:
    // `log` is this thread's own connection to the alarm log, read after
    // each connect. `held` are alarms the log could not take yet.
    BrokerSession(const Settings &settings, const Topics &topics, AlarmLog &log, CommittedAlarms &committed,
                  HeldAlarms &held, Outbox &outbox, CommandSink commands, Logger &logger);

    void OnConnected(MqttLink &link) override;
    void OnDisconnected() override;
    void OnPublished(int messageId) override;
    void OnMessage(MqttLink &link, const std::string &topic, std::string_view payload, bool retained) override;
    void Service(MqttLink &link) override;
    void OnStopping(MqttLink &link) override;

    // Alarms at most in flight (published, not acknowledged).
    static constexpr int kWindow = 1000;
    // Discovery messages at most unacknowledged.
    static constexpr std::size_t kDiscoveryWindow = 1000;

private:
    void PublishAlarms(MqttLink &link);
    // Unacknowledged rows after lastPublished_; false once none are left.
    bool PublishFromLog(MqttLink &link, int room);
    void PublishHeld(MqttLink &link);
    void PublishDiscovery(MqttLink &link);
    // `module` is an index in the settings; false when a publish failed.
    bool PublishDiscovery(MqttLink &link, std::size_t module);
    int Room() const;
    void PublishWaiting(MqttLink &link, const std::vector<OutMessage> &messages);

    const Settings &settings_;
    const Topics &topics_;
    AlarmLog &log_;
    CommittedAlarms &committed_;
    HeldAlarms &held_;
    Outbox &outbox_;
    CommandSink commands_;
    Logger &logger_;
    std::map<int, std::int64_t> inflight_;              // message id → row id
    std::map<int, std::uint64_t> inflightHeld_;         // message id → held alarm
    std::size_t discoveryNext_ = 0;                     // the next module whose discovery goes out
    std::set<int> discoveryInflight_;                   // message ids
    std::int64_t lastPublished_ = 0;                    // row id
    bool fromLog_               = true;                 // the log has rows that memory does not
    std::vector<std::string> versions_;                 // per module, empty while unknown
    std::map<std::string, std::size_t> byVersionTopic_; // → module
};

} // namespace zalgate
