/*
 * Collects outgoing messages from any thread under one mutex and wakes the sending side through
 * wake_ after each push, outside the lock. TakeNew moves all waiting messages out at once. Retain
 * also remembers the latest payload of each topic, which AllRetained returns as a full list.
 */
#include "outbox.h"

namespace zalgate {

void Outbox::Retain(const std::string &topic, const std::string &payload) {
    {
        std::lock_guard lock(mutex_);
        retained_[topic] = payload;
    }
    Push({topic, payload, true});
}

void Outbox::Send(const std::string &topic, const std::string &payload) { Push({topic, payload, false}); }

void Outbox::Push(OutMessage message) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(message));
        // When full, the oldest message is dropped. A dropped retained message still keeps its
        // latest payload in retained_.
        if (waiting_.size() > kMaxWaiting) waiting_.pop_front();
    }
    wake_();
}

std::vector<OutMessage> Outbox::TakeNew() {
    std::lock_guard lock(mutex_);
    std::vector<OutMessage> taken(std::make_move_iterator(waiting_.begin()),
                                  std::make_move_iterator(waiting_.end()));
    waiting_.clear();
    return taken;
}

std::vector<OutMessage> Outbox::AllRetained() const {
    std::lock_guard lock(mutex_);
    std::vector<OutMessage> all;
    all.reserve(retained_.size());
    for (const auto &[topic, payload] : retained_) all.push_back({topic, payload, true});
    return all;
}

}  // namespace zalgate
