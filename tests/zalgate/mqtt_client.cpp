/*
 * A test-side MQTT client on libmosquitto, whose network thread runs the callbacks while test
 * threads call Subscribe, Publish and the waits. Every callback updates shared state under one
 * mutex and notifies one condition variable, and every wait goes through Await, which blocks until
 * its predicate over that state holds or the timeout throws. Received messages are kept in arrival
 * order, with a per-topic list of their indices.
 */
#include "mqtt_client.h"

#include <mosquitto.h>

#include <algorithm>
#include <stdexcept>

namespace zalgate::test {

MqttClient::MqttClient(int port, const std::string &clientId, const std::string &user, const std::string &password) {
    mosquitto_lib_init();
    // No clean session, and `this` as user data so the static callbacks can find the object.
    client_ = mosquitto_new(clientId.c_str(), false, this);
    mosquitto_connect_callback_set(client_, OnConnect);
    mosquitto_subscribe_callback_set(client_, OnSubscribe);
    mosquitto_publish_callback_set(client_, OnPublish);
    mosquitto_message_callback_set(client_, OnMessage);
    if (!user.empty()) mosquitto_username_pw_set(client_, user.c_str(), password.c_str());
    // Reconnects every second, without growing back-off.
    mosquitto_reconnect_delay_set(client_, 1, 1, false);
    if (mosquitto_connect(client_, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(client_) != MOSQ_ERR_SUCCESS) {
        // The constructor throws here, so the destructor never runs: the client is freed now.
        mosquitto_destroy(client_);
        throw std::runtime_error("test client cannot connect");
    }
    Await([this] { return connected_; }, "connection");
}

MqttClient::~MqttClient() {
    mosquitto_disconnect(client_);
    // Waits for the network thread to end before the client is destroyed.
    mosquitto_loop_stop(client_, false);
    mosquitto_destroy(client_);
}

void MqttClient::OnConnect(mosquitto *, void *self, int rc) {
    auto *c = static_cast<MqttClient *>(self);
    std::lock_guard lock(c->mutex_);
    // Runs again on each reconnect; a refused connection sets it back to false.
    c->connected_ = rc == 0;
    c->changed_.notify_all();
}

// A SUBACK lands in the same id list as a PUBACK, which Subscribe and Publish both search.
void MqttClient::OnSubscribe(mosquitto *, void *self, int mid, int, const int *) { OnPublish(nullptr, self, mid); }

void MqttClient::OnPublish(mosquitto *, void *self, int mid) {
    auto *c = static_cast<MqttClient *>(self);
    std::lock_guard lock(c->mutex_);
    c->acknowledged_.push_back(mid);
    c->changed_.notify_all();
}

void MqttClient::OnMessage(mosquitto *, void *self, const mosquitto_message *m) {
    auto *c = static_cast<MqttClient *>(self);
    std::lock_guard lock(c->mutex_);
    // Recorded before the push, so it is the new message's index; the lists stay ascending, as
    // WaitForCount's lower_bound needs.
    c->byTopic_[m->topic].push_back(c->messages_.size());
    c->messages_.push_back({m->topic,
                            std::string(static_cast<const char *>(m->payload), static_cast<std::size_t>(m->payloadlen)),
                            m->retain});
    c->changed_.notify_all();
}

template <typename Done> void MqttClient::Await(Done done, const char *what, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate is checked under the lock before any wait, so an acknowledgement or message
    // that came first is not missed.
    if (!changed_.wait_for(lock, timeout, done)) throw std::runtime_error(std::string("timed out waiting for ") + what);
}

void MqttClient::Subscribe(const std::string &pattern) {
    int mid = 0;
    if (mosquitto_subscribe(client_, &mid, pattern.c_str(), 1) != MOSQ_ERR_SUCCESS) {
        throw std::runtime_error("subscribe failed");
    }
    Await([&] { return std::count(acknowledged_.begin(), acknowledged_.end(), mid) > 0; }, "SUBACK");
}

void MqttClient::Publish(const std::string &topic, const std::string &payload, bool retain) {
    int mid = 0;
    if (mosquitto_publish(client_, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1, retain) !=
        MOSQ_ERR_SUCCESS) {
        throw std::runtime_error("publish failed");
    }
    Await([&] { return std::count(acknowledged_.begin(), acknowledged_.end(), mid) > 0; }, "PUBACK");
}

Received MqttClient::WaitFor(const std::function<bool(const Received &)> &match, std::size_t from,
                             std::chrono::milliseconds timeout) {
    Received found;
    Await(
        [&] {
            // Rescans from `from` on every wake-up; the first match wins.
            for (std::size_t i = from; i < messages_.size(); ++i) {
                if (match(messages_[i])) {
                    found = messages_[i];
                    return true;
                }
            }
            return false;
        },
        "a message", timeout);
    return found;
}

Received MqttClient::WaitFor(const std::string &topic, const std::string &payload, std::size_t from) {
    try {
        return WaitFor([&](const Received &r) { return r.topic == topic && r.payload == payload; }, from);
    } catch (const std::runtime_error &) {
        throw std::runtime_error("timed out waiting for " + payload + " on " + topic);
    }
}

std::vector<Received> MqttClient::WaitForCount(const std::string &topic, std::size_t count, std::size_t from,
                                               std::chrono::milliseconds timeout) {
    // Counted from the topic's index: a burst of thousands is not scanned
    // again at every message.
    const auto since = [&] {
        const auto it = byTopic_.find(topic);
        if (it == byTopic_.end()) return std::make_pair(it, std::vector<std::size_t>::const_iterator{});
        // Skips this topic's messages before `from`. With indices {2, 5, 9} and from = 4, it
        // points at 5.
        return std::make_pair(it, std::lower_bound(it->second.cbegin(), it->second.cend(), from));
    };
    std::vector<Received> found;
    Await(
        [&] {
            const auto [it, first] = since();
            if (it == byTopic_.end() || static_cast<std::size_t>(it->second.cend() - first) < count) return false;
            // Returns every message on the topic since `from`, which can be more than `count`.
            for (auto i = first; i != it->second.cend(); ++i) found.push_back(messages_[*i]);
            return true;
        },
        "messages", timeout);
    return found;
}

std::vector<Received> MqttClient::Messages() const {
    std::lock_guard lock(mutex_);
    // A copy, so callers can read it while messages keep arriving.
    return messages_;
}

} // namespace zalgate::test
