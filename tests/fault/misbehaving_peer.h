// A module that misbehaves in ways the simulator does not offer: it answers
// each request with a script of steps, such as part of a reply followed by a
// reset, or stops reading altogether, and its replies echo nothing of the
// request. One connection at a time, on loopback: when the client connects
// anew, the scripts go on on the new connection.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace faulttest {

using Bytes = std::vector<uint8_t>;

struct Step {
    enum class Kind { Send, Pause, Close, Reset, StopReading };
    Kind kind;
    Bytes bytes = {}; // Send
    int ms      = 0;  // Pause
};
// What the peer does for one request. An empty script sends nothing.
using Script = std::vector<Step>;

// The reply a module gives: status 0, and `payload`; its head carries
// neither the request's sequence nor its command.
Bytes GoodReply(const Bytes &payload);

class MisbehavingPeer {
public:
    // Requests without a queued script get GoodReply(defaultPayload).
    explicit MisbehavingPeer(Bytes defaultPayload);
    ~MisbehavingPeer();
    MisbehavingPeer(const MisbehavingPeer &)            = delete;
    MisbehavingPeer &operator=(const MisbehavingPeer &) = delete;

    // Listens on 127.0.0.1; `receiveBuffer` above 0 shrinks the accepted
    // socket's receive buffer, so a peer that stops reading fills up soon.
    bool Start(int receiveBuffer = 0);
    uint16_t Port() const { return port_; }
    // Scripts for the coming requests, in order.
    void Queue(Script script);
    size_t RequestsSeen() const;
    // Signals: true once `count` requests arrived / `count` scripts ran to
    // their end, false after timeoutMs.
    bool WaitForRequests(size_t count, int timeoutMs) const;
    bool WaitForScriptsDone(size_t count, int timeoutMs) const;

private:
    void Serve();
    bool ReadRequest(int fd);
    // False when the connection is over.
    bool Run(int fd, const Script &script);
    // True when `fd` is ready; false when the peer is being destroyed.
    bool Wait(int fd, short events) const;
    // False when the peer is being destroyed; -1 sleeps until then.
    bool SleepUnlessStopped(int ms) const;

    Bytes defaultReply_;
    int listenFd_ = -1;
    int stopRead_ = -1, stopWrite_ = -1;
    uint16_t port_ = 0;
    mutable std::mutex mutex_; // guards the four below
    mutable std::condition_variable progress_;
    size_t seen_ = 0;
    size_t done_ = 0;
    std::deque<Script> scripts_;
    std::thread thread_;
};

} // namespace faulttest
