// Messages for the broker from any thread, taken by the MQTT thread: the
// latest retained message per topic (all sent again after each connect) and
// messages to send once.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zalgate {

struct OutMessage {
    std::string topic;
    std::string payload;
    bool retain = false;
};

class Outbox {
public:
    // `wake` tells the MQTT thread that something is waiting; it must not block.
    explicit Outbox(std::function<void()> wake) : wake_(std::move(wake)) {}

    // Nothing is sent when the topic already holds this payload: the broker
    // has it, or gets it with the next connection's TakeAll.
    void Retain(const std::string &topic, const std::string &payload);
    void Send(const std::string &topic, const std::string &payload);

    // What came since the last take, in order. While the broker is away at
    // most kMaxWaiting wait and the oldest go: retained ones come back with
    // TakeAll, results of old commands are worth less than new ones.
    std::vector<OutMessage> TakeNew();
    // For a new connection: every retained message and the messages waiting
    // to be sent once, in one step, so that a retained message that arrives
    // meanwhile goes out once, not again with the next TakeNew.
    std::vector<OutMessage> TakeAll();

    static constexpr std::size_t kMaxWaiting = 10000;

private:
    void PushLocked(OutMessage message);

    const std::function<void()> wake_;
    std::mutex mutex_;
    std::map<std::string, std::string> retained_;
    std::deque<OutMessage> waiting_;
};

} // namespace zalgate
