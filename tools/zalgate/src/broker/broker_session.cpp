#include "broker_session.h"

#include <algorithm>

#include "alarm_message.h"
#include "discovery.h"

namespace zalgate {

namespace {

constexpr const char *kOnline  = "online";
constexpr const char *kOffline = "offline";

} // namespace

BrokerSession::BrokerSession(const Settings &settings, const Topics &topics, AlarmLog &log, CommittedAlarms &committed,
                             HeldAlarms &held, Outbox &outbox, CommandSink commands, Logger &logger)
    : settings_(settings), topics_(topics), log_(log), committed_(committed), held_(held), outbox_(outbox),
      commands_(std::move(commands)), logger_(logger), versions_(settings.modules.size()) {
    for (std::size_t i = 0; i < settings_.modules.size(); ++i) {
        byVersionTopic_[topics_.Version(settings_.modules[i].id)] = i;
    }
}

// A failed publish ends the round: the link is lost, and the next
// connection starts all of this over.
void BrokerSession::OnConnected(MqttLink &link) {
    discoveryNext_ = 0;
    discoveryInflight_.clear();
    // Whatever the last connection had in flight goes again, in order,
    // read from the log.
    inflight_.clear();
    lastPublished_ = 0;
    fromLog_       = true;
    link.Subscribe(topics_.AllCommands(), kAtLeastOnce);
    if (link.Publish(topics_.Gateway(), kOnline, kAtLeastOnce, true) < 0) return;
    // First, so that the versions they carry go out with the discovery.
    PublishWaiting(link, outbox_.TakeAll());
    PublishDiscovery(link);
    const DiscoveryMessage log = LogHealthDiscovery(settings_.broker, topics_);
    link.Publish(log.topic, log.payload, kAtLeastOnce, true);
    PublishAlarms(link);
    PublishHeld(link);
}

void BrokerSession::OnDisconnected() {
    discoveryInflight_.clear();
    inflight_.clear();
    inflightHeld_.clear();
    held_.Unacknowledged();
}

void BrokerSession::OnPublished(int messageId) {
    if (discoveryInflight_.erase(messageId) != 0) return;
    if (const auto held = inflightHeld_.find(messageId); held != inflightHeld_.end()) {
        held_.Acknowledged(held->second);
        inflightHeld_.erase(held);
        return;
    }
    const auto it = inflight_.find(messageId);
    if (it == inflight_.end()) return; // not an alarm
    committed_.Acknowledged(it->second);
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
    PublishWaiting(link, outbox_.TakeNew());
    PublishAlarms(link);
    PublishHeld(link);
    PublishDiscovery(link);
}

// A module's discovery at a time while few are unacknowledged: 10 000
// modules make half a million messages, which libmosquitto would otherwise
// hold in memory all at once, with alarms queued behind them.
void BrokerSession::PublishDiscovery(MqttLink &link) {
    while (discoveryNext_ < settings_.modules.size() && discoveryInflight_.size() < kDiscoveryWindow) {
        if (!PublishDiscovery(link, discoveryNext_)) return;
        ++discoveryNext_;
    }
}

bool BrokerSession::PublishDiscovery(MqttLink &link, std::size_t module) {
    for (const DiscoveryMessage &d :
         DiscoveryMessages(settings_.modules[module], settings_, topics_, versions_[module])) {
        const int mid = link.Publish(d.topic, d.payload, kAtLeastOnce, true);
        if (mid < 0) return false;
        discoveryInflight_.insert(mid);
    }
    return true;
}

void BrokerSession::OnStopping(MqttLink &link) {
    PublishWaiting(link, outbox_.TakeNew());
    // Home Assistant sees the gateway's will only after an unclean end.
    for (const ModuleSettings &m : settings_.modules) {
        if (link.Publish(topics_.Availability(m.id), kOffline, kAtLeastOnce, true) < 0) return;
    }
    link.Publish(topics_.Gateway(), kOffline, kAtLeastOnce, true);
}

int BrokerSession::Room() const { return kWindow - static_cast<int>(inflight_.size() + inflightHeld_.size()); }

void BrokerSession::PublishAlarms(MqttLink &link) {
    int room = Room();
    if (room <= 0 || link.Lost()) return;
    if (fromLog_ && PublishFromLog(link, room)) return;
    fromLog_ = false;
    room     = Room();
    if (room <= 0) return;
    bool dropped                                = false;
    const std::vector<CommittedAlarm> committed = committed_.Take(static_cast<std::size_t>(room), dropped);
    if (dropped) {
        // They are in the log: read it from where the publishing stands.
        fromLog_ = true;
        return;
    }
    for (const CommittedAlarm &a : committed) {
        if (a.row <= lastPublished_) continue; // read from the log already
        const int mid = link.Publish(a.topic, a.payload, kAtLeastOnce, false);
        if (mid < 0) {
            fromLog_ = true; // this one and those after it are read again
            return;
        }
        lastPublished_ = a.row;
        inflight_[mid] = a.row;
    }
}

bool BrokerSession::PublishFromLog(MqttLink &link, int room) {
    std::vector<StoredAlarm> unsent;
    try {
        unsent = log_.Unsent(lastPublished_, room);
    } catch (const AlarmLogError &e) {
        logger_.Error(e.what()); // the next service reads again
        return true;
    }
    for (const StoredAlarm &a : unsent) {
        // The broker has it; the intake has not marked it yet.
        if (committed_.IsAcknowledged(a.id)) {
            lastPublished_ = a.id;
            continue;
        }
        const std::string topic = a.module.empty() ? topics_.UnknownSenderAlarm() : topics_.Alarm(a.module);
        const int mid           = link.Publish(topic, AlarmPayload(a), kAtLeastOnce, false);
        if (mid < 0) return true; // the next service tries again from here
        lastPublished_ = a.id;
        inflight_[mid] = a.id;
    }
    return unsent.size() == static_cast<std::size_t>(room);
}

// Alarms the log has not taken yet: no row number so far.
void BrokerSession::PublishHeld(MqttLink &link) {
    const int room = Room();
    if (room <= 0 || link.Lost()) return;
    auto taken = held_.TakeToPublish(static_cast<std::size_t>(room));
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const StoredAlarm &a    = taken[i].alarm;
        const std::string topic = a.module.empty() ? topics_.UnknownSenderAlarm() : topics_.Alarm(a.module);
        const int mid           = link.Publish(topic, AlarmPayload(a), kAtLeastOnce, false);
        if (mid < 0) {
            for (std::size_t j = i; j < taken.size(); ++j) held_.NotSent(taken[j].key);
            return;
        }
        inflightHeld_[mid] = taken[i].key;
    }
}

void BrokerSession::PublishWaiting(MqttLink &link, const std::vector<OutMessage> &messages) {
    for (const OutMessage &m : messages) {
        // Retained ones go again with the next connection's TakeAll.
        if (link.Publish(m.topic, m.payload, kAtLeastOnce, m.retain) < 0) return;
        // The outbox passes a retained message on only when it changed: a
        // module already announced is announced again with its new version.
        const auto module = byVersionTopic_.find(m.topic);
        if (!m.retain || module == byVersionTopic_.end()) continue;
        versions_[module->second] = m.payload;
        if (module->second < discoveryNext_ && !PublishDiscovery(link, module->second)) return;
    }
}

} // namespace zalgate
