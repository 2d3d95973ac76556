#include "broker_session.h"

#include <set>

#include "discovery.h"
#include "stored_alarm_output.h"

namespace zalgate {

namespace {

constexpr int kAtLeastOnce = 1;
constexpr const char *kOnline = "online";
constexpr const char *kOffline = "offline";

}  // namespace

BrokerSession::BrokerSession(const Settings &settings, const Topics &topics, AlarmLog &log, Outbox &outbox,
                             CommandSink commands, Logger &logger)
    : settings_(settings), topics_(topics), log_(log), outbox_(outbox), commands_(std::move(commands)),
      logger_(logger) {
    for (const ModuleSettings &m : settings_.modules) byVersionTopic_[topics_.Version(m.id)] = &m;
}

void BrokerSession::OnConnected(MqttLink &link) {
    link.Subscribe(topics_.AllCommands(), kAtLeastOnce);
    link.Publish(topics_.Gateway(), kOnline, kAtLeastOnce, true);
    const std::vector<OutMessage> waiting = outbox_.TakeAll();
    // A module whose version is known is announced with it as it goes out.
    std::set<const ModuleSettings *> versioned;
    for (const OutMessage &o : waiting) {
        const auto module = byVersionTopic_.find(o.topic);
        if (o.retain && module != byVersionTopic_.end()) versioned.insert(module->second);
    }
    for (const ModuleSettings &m : settings_.modules) {
        if (versioned.count(&m) == 0) PublishDiscovery(link, m, "");
    }
    PublishWaiting(link, waiting);
    // Whatever the last connection had in flight goes again, in order.
    inflight_.clear();
    lastPublished_ = 0;
    PublishAlarms(link);
}

void BrokerSession::OnDisconnected() {
    MarkAcknowledged();
    inflight_.clear();
}

void BrokerSession::OnPublished(int messageId) {
    const auto it = inflight_.find(messageId);
    if (it == inflight_.end()) return;  // not an alarm
    acknowledged_.push_back(it->second);
    inflight_.erase(it);
}

void BrokerSession::OnMessage(MqttLink &, const std::string &topic, std::string_view payload, bool retained) {
    const auto module = topics_.CommandModule(topic);
    if (!module) return;
    // A retained command would run again at every start of the gateway.
    if (retained) {
        logger_.Warning("ignored a retained command on " + topic);
        return;
    }
    // An empty message is how a retained one is cleared, not a command.
    if (payload.empty()) return;
    commands_(*module, payload);
}

void BrokerSession::Service(MqttLink &link) {
    MarkAcknowledged();
    PublishWaiting(link, outbox_.TakeNew());
    PublishAlarms(link);
}

void BrokerSession::OnStopping(MqttLink &link) {
    MarkAcknowledged();
    PublishWaiting(link, outbox_.TakeNew());
    // Home Assistant sees the gateway's will only after an unclean end.
    for (const ModuleSettings &m : settings_.modules) {
        link.Publish(topics_.Availability(m.id), kOffline, kAtLeastOnce, true);
    }
    link.Publish(topics_.Gateway(), kOffline, kAtLeastOnce, true);
}

void BrokerSession::PublishAlarms(MqttLink &link) {
    const int room = kWindow - static_cast<int>(inflight_.size());
    if (room <= 0) return;
    for (const StoredAlarm &a : log_.Unsent(lastPublished_, room)) {
        const std::string topic = a.module.empty() ? topics_.UnknownSenderAlarm() : topics_.Alarm(a.module);
        const int mid = link.Publish(topic, zalctl::StoredAlarmJson(a).dump(-1, ' ', false,
                                                                           nlohmann::json::error_handler_t::replace),
                                     kAtLeastOnce, false);
        if (mid < 0) return;  // the next service tries again from here
        inflight_[mid] = a.id;
        lastPublished_ = a.id;
    }
}

void BrokerSession::PublishWaiting(MqttLink &link, const std::vector<OutMessage> &messages) {
    for (const OutMessage &m : messages) {
        link.Publish(m.topic, m.payload, kAtLeastOnce, m.retain);
        // The outbox passes a retained message on only when it changed.
        const auto module = byVersionTopic_.find(m.topic);
        if (m.retain && module != byVersionTopic_.end()) PublishDiscovery(link, *module->second, m.payload);
    }
}

void BrokerSession::PublishDiscovery(MqttLink &link, const ModuleSettings &module, const std::string &version) {
    for (const DiscoveryMessage &d : DiscoveryMessages(module, settings_, topics_, version)) {
        link.Publish(d.topic, d.payload, kAtLeastOnce, true);
    }
}

void BrokerSession::MarkAcknowledged() {
    if (acknowledged_.empty()) return;
    try {
        log_.MarkSent(acknowledged_);
    } catch (const AlarmLogError &e) {
        // The rows go once more after the next connect: QoS 1 allows it.
        logger_.Error(e.what());
    }
    acknowledged_.clear();
}

}  // namespace zalgate
