// The plainest possible module for the exchange benchmark: on loopback, one
// blocking thread per connection reads each request frame and answers it with
// one fixed reply frame. The kit and the bare baseline talk to the same one.
#pragma once

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {

class CannedResponder {
public:
    // Replies carry status 0 and `replyPayload` bytes of payload.
    explicit CannedResponder(size_t replyPayload);
    ~CannedResponder();
    CannedResponder(const CannedResponder &)            = delete;
    CannedResponder &operator=(const CannedResponder &) = delete;

    bool Start();
    uint16_t Port() const { return port_; }
    size_t ReplySize() const { return reply_.size(); }

private:
    void AcceptLoop();
    void Serve(int fd);

    std::vector<uint8_t> reply_;
    int listenFd_  = -1;
    uint16_t port_ = 0;
    std::thread acceptThread_;
    std::mutex mutex_; // guards the two lists below
    std::vector<int> connections_;
    std::vector<std::thread> servers_;
};

} // namespace bench
