// Non-blocking TCP connects that tell whether a module accepts connections
// now, before a worker makes the kit's blocking connect (up to 10 s): a
// module that never answers a connect holds no worker, however many there
// are. The sockets are watched by the caller's epoll; no threads here.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zalgate {

class ConnectProbes {
public:
    using Clock = std::chrono::steady_clock;
    struct Result {
        std::size_t slot;
        int error; // 0: the module accepted; else an errno value (ETIMEDOUT after the time-out)
    };

    ConnectProbes(int epollFd, Clock::duration timeout) : epollFd_(epollFd), timeout_(timeout) {}
    ~ConnectProbes(); // closes what is still open
    ConnectProbes(const ConnectProbes &)            = delete;
    ConnectProbes &operator=(const ConnectProbes &) = delete;

    // A result known at once goes to `done`.
    void Start(std::size_t slot, const std::array<std::uint8_t, 4> &ip, int port, std::vector<Result> &done);
    // `fd` is one of ours and epoll says it is ready; false when it is not ours.
    bool Ready(int fd, std::vector<Result> &done);
    void Expire(Clock::time_point now, std::vector<Result> &done);
    std::optional<Clock::time_point> Next() const;

private:
    struct Deadline {
        Clock::time_point at;
        int fd;
        std::uint64_t serial; // tells a reused descriptor from the one it was
    };
    struct Probe {
        std::size_t slot;
        std::uint64_t serial;
    };
    void Finish(int fd, int error, std::vector<Result> &done);

    const int epollFd_;
    const Clock::duration timeout_;
    std::unordered_map<int, Probe> open_;
    std::deque<Deadline> deadlines_; // in time order: one time-out for all
    std::uint64_t serial_ = 0;
};

} // namespace zalgate
