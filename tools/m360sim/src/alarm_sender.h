// The module's UDP side: one socket that sends alarm datagrams to a loopback
// target, and an optional thread that sends status reports periodically.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include <netinet/in.h>

namespace m360sim {

// The address when it is a dotted IPv4 loopback address (127.x.x.x).
std::optional<in_addr> ParseLoopbackAddress(const char *text);

class AlarmSender {
public:
    using Batch = std::function<std::vector<std::vector<uint8_t>>()>;

    AlarmSender(); // target 127.0.0.1:2134
    ~AlarmSender();
    AlarmSender(const AlarmSender &)            = delete;
    AlarmSender &operator=(const AlarmSender &) = delete;

    // Refuses anything but loopback and port 0.
    bool SetTarget(uint16_t port, const char *address);
    // One datagram; true when the whole of it was sent.
    bool Send(std::span<const uint8_t> datagram);
    // Sends make()'s datagrams now and then every periodMs, until StopPeriodic.
    void StartPeriodic(int periodMs, Batch make);
    void StopPeriodic();

private:
    int fd_ = -1;
    std::mutex targetMutex_;
    sockaddr_in target_{};

    std::mutex periodicMutex_; // guards stopPeriodic_
    std::condition_variable periodicWake_;
    bool stopPeriodic_ = false;
    std::thread periodic_;
};

} // namespace m360sim
