// The module's TCP side: a listener and one thread per connection that reads
// whole frames, hands them to the handler and carries out its answer. Every
// wait also watches a stop pipe, so Stop() returns promptly whatever a
// connection is doing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <thread>
#include <vector>

#include "answer.h"

namespace m360sim {

class FrameServer {
public:
    // Called on connection threads, concurrently.
    using Handler = std::function<Answer(std::vector<uint8_t> frame)>;

    explicit FrameServer(Handler handler);
    ~FrameServer();
    FrameServer(const FrameServer &)            = delete;
    FrameServer &operator=(const FrameServer &) = delete;

    bool Start(uint16_t port, const char *bindAddress);
    void Stop();
    uint16_t Port() const { return port_.load(); }
    size_t OpenConnections() const;
    // True once exactly `count` connections are open.
    bool WaitForOpenConnections(size_t count, int timeoutMs) const;
    // The next connection accepted gets `bytes` at once, before any request.
    void SendOnNextConnect(std::vector<uint8_t> bytes);
    // Answers (and greetings) sent out whole since Start, late, dripped and
    // repeated ones once their last byte went.
    size_t AnswersSent() const;
    bool WaitForAnswersSent(size_t count, int timeoutMs) const;

private:
    struct Connection;

    void AcceptLoop();
    void Serve(Connection &c);
    bool ReadFrame(int fd, std::vector<uint8_t> &frame) const;
    bool Deliver(int fd, const Answer &a) const;
    bool ReadExact(int fd, uint8_t *p, size_t n) const;
    bool SendAll(int fd, const uint8_t *p, size_t n) const;
    bool WaitFor(int fd, short events) const;
    bool SleepUnlessStopped(int ms) const;
    void ReapFinished();
    void CountAnswer();
    void CountConnection(int change);

    Handler handler_;
    int listenFd_  = -1;
    int stopRead_  = -1; // readable once Stop() has begun
    int stopWrite_ = -1;
    std::atomic<uint16_t> port_{0};
    std::thread acceptThread_;
    std::list<std::unique_ptr<Connection>> connections_; // accept thread only, then Stop()
    mutable std::mutex mutex_;                           // guards the four below
    mutable std::condition_variable answered_;
    size_t answersSent_ = 0;
    mutable std::condition_variable connectionsChanged_;
    size_t open_ = 0;
    std::vector<uint8_t> greeting_;
};

} // namespace m360sim
