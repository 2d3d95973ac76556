/*
 * Holds the latest retained payload per topic and a bounded queue of messages to go out, both
 * under one mutex. Producers push and then call wake_ outside the lock; the MQTT thread drains the
 * queue with TakeNew, or with TakeAll after a connect.
 */
#include "outbox.h"

namespace zalgate {

void Outbox::Retain(const std::string &topic, const std::string &payload) {
    {
        std::lock_guard lock(mutex_);
        const auto [it, added] = retained_.try_emplace(topic, payload);
        if (!added) {
            // An unchanged payload returns before any push or wake-up.
            if (it->second == payload) return;
            it->second = payload;
        }
        PushLocked({topic, payload, true});
    }
    // Called after the lock is released, so the wake callback never runs holding mutex_.
    wake_();
}

void Outbox::Send(const std::string &topic, const std::string &payload) {
    {
        std::lock_guard lock(mutex_);
        PushLocked({topic, payload, false});
    }
    wake_();
}

void Outbox::PushLocked(OutMessage message) {
    waiting_.push_back(std::move(message));
    // Past kMaxWaiting the oldest message goes.
    if (waiting_.size() > kMaxWaiting) waiting_.pop_front();
}

std::vector<OutMessage> Outbox::TakeNew() {
    std::lock_guard lock(mutex_);
    std::vector<OutMessage> taken(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
    waiting_.clear();
    return taken;
}

std::vector<OutMessage> Outbox::TakeAll() {
    std::lock_guard lock(mutex_);
    std::vector<OutMessage> all;
    all.reserve(retained_.size() + waiting_.size());
    for (const auto &[topic, payload] : retained_) all.push_back({topic, payload, true});
    for (OutMessage &m : waiting_) {
        // Waiting retained messages are skipped: the map above already holds their latest payload.
        if (!m.retain) all.push_back(std::move(m));
    }
    waiting_.clear();
    return all;
}

} // namespace zalgate
