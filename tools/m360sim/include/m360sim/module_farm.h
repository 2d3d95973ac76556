// Many simulated modules behind one loopback port, for gateways at site
// scale: each connection is a module of its own, all served by one epoll
// thread with the factory records. No faults, no delays, no alarms. Counts
// each connection's state polls and the longest time between two of them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace m360sim {

struct FarmPolls {
    std::size_t connections       = 0; // open now
    std::size_t polledConnections = 0; // of those, polled at least once
    std::uint64_t polls           = 0; // all connections, since the last reset
    std::uint64_t fewestPolls     = 0; // of one open connection
    // The longest time between two polls of one connection since the last
    // reset; a gap that began before the reset is not counted.
    std::chrono::microseconds longestGap{0};
};

class ModuleFarm {
public:
    ModuleFarm();
    ~ModuleFarm(); // stops
    ModuleFarm(const ModuleFarm &)            = delete;
    ModuleFarm &operator=(const ModuleFarm &) = delete;

    // Listens on 127.0.0.1:port (0 = an ephemeral port). False when started
    // already or the port cannot be bound.
    bool Start(std::uint16_t port = 0);
    // Closes the listener and every connection.
    void Stop();
    std::uint16_t Port() const { return port_; }

    FarmPolls Polls() const;
    // Counts afresh from now (a measured window).
    void ResetPolls();
    // True once `connections` connections were each polled `polls` times
    // since the last reset.
    bool WaitForPolls(std::size_t connections, std::uint64_t polls, int timeoutMs) const;

private:
    struct Connection;

    void Run();
    void Accept();
    void Read(Connection &c);
    void Flush(Connection &c);
    void Respond(Connection &c, std::vector<std::uint8_t> frame);
    void Close(int fd);
    void CountPoll(Connection &c);

    int listenFd_       = -1;
    int epollFd_        = -1;
    int stopFd_         = -1; // an eventfd
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::unordered_map<int, std::unique_ptr<Connection>> connections_; // the thread's own

    mutable std::mutex mutex_; // guards the poll counts of every connection and below
    mutable std::condition_variable polled_;
    std::uint64_t epoch_ = 0; // raised by each reset
};

} // namespace m360sim
