// A test's own MQTT client: subscribes, publishes and waits for messages.
// Its session persists (a fixed client id, no clean start), so the broker
// keeps QoS 1 messages for it while it reconnects after a broker restart.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace zalgate::test {

struct Received {
    std::string topic;
    std::string payload;
    bool retained = false;
};

class MqttClient {
public:
    MqttClient(int port, const std::string &clientId, const std::string &user = "", const std::string &password = "");
    ~MqttClient();
    MqttClient(const MqttClient &)            = delete;
    MqttClient &operator=(const MqttClient &) = delete;

    // Waits for the broker's acknowledgement.
    void Subscribe(const std::string &pattern);
    void Publish(const std::string &topic, const std::string &payload, bool retain = false);

    // The first message since `from` (an index into Messages) for which
    // `match` holds; throws after `timeout`.
    Received WaitFor(const std::function<bool(const Received &)> &match, std::size_t from = 0,
                     std::chrono::milliseconds timeout = std::chrono::seconds(20));
    Received WaitFor(const std::string &topic, const std::string &payload, std::size_t from = 0);
    // Waits until `count` messages on `topic` arrived since `from`.
    std::vector<Received> WaitForCount(const std::string &topic, std::size_t count, std::size_t from = 0,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(30));
    std::vector<Received> Messages() const;

private:
    static void OnConnect(mosquitto *, void *self, int rc);
    static void OnSubscribe(mosquitto *, void *self, int mid, int, const int *);
    static void OnPublish(mosquitto *, void *self, int mid);
    static void OnMessage(mosquitto *, void *self, const mosquitto_message *m);

    template <typename Done>
    void Await(Done done, const char *what, std::chrono::milliseconds timeout = std::chrono::seconds(20));

    mosquitto *client_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool connected_ = false;
    std::vector<int> acknowledged_; // subscribe and publish ids
    std::vector<Received> messages_;
    std::map<std::string, std::vector<std::size_t>> byTopic_; // indices into messages_
};

} // namespace zalgate::test
