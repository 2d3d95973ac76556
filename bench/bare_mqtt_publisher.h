// The least a client can do to publish at QoS 1: MQTT 3.1.1 on a blocking
// TCP socket, publishes written in batches, acknowledgements read in bulk.
// The broker's own ceiling for the gateway benchmark.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace bench {

class BareMqttPublisher {
public:
    BareMqttPublisher(int port, const std::string &clientId);
    ~BareMqttPublisher();
    BareMqttPublisher(const BareMqttPublisher &)            = delete;
    BareMqttPublisher &operator=(const BareMqttPublisher &) = delete;

    // Appends a QoS 1 publish to the batch; Flush writes the batch at once.
    void Publish(const std::string &topic, const std::string &payload);
    void Flush();
    // Publishes sent and not acknowledged yet.
    std::uint64_t Unacknowledged() const { return sent_ - acknowledged_.load(); }

private:
    void ReadAcknowledgements();

    int fd_ = -1;
    std::vector<std::uint8_t> batch_;
    std::uint64_t sent_      = 0;
    std::uint16_t messageId_ = 0;
    std::atomic<std::uint64_t> acknowledged_{0};
    std::thread reader_;
};

} // namespace bench
