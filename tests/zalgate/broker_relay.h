// A TCP relay on loopback between the gateway and a broker, for what a real
// broker cannot be made to do on cue: take what the gateway sends and
// neither forward nor acknowledge it, then break the connection; or keep
// the broker's answers back and break the connection right behind them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "wake_pipe.h"

namespace zalgate::test {

class BrokerRelay {
public:
    explicit BrokerRelay(int brokerPort); // listens on a free loopback port
    ~BrokerRelay();
    BrokerRelay(const BrokerRelay &)            = delete;
    BrokerRelay &operator=(const BrokerRelay &) = delete;

    int Port() const { return port_; }
    // From now on what clients send is kept here, not forwarded.
    void Hold();
    // Waits until the held bytes contain `text`; false after `timeout`.
    bool WaitForHeld(const std::string &text, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Closes every connection, drops what was held and forwards again.
    void CutAndResume();

    // From now on the broker's packets are kept here, whole, not forwarded.
    void HoldReplies();
    // Waits until `packets` of the broker's packets were kept; false after `timeout`.
    bool WaitForHeldReplies(std::size_t packets, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Sends the kept packets and `pings` PINGRESPs to every client, resets
    // the connections (RST) and forwards again. Bytes and reset arrive
    // together: a client that was stopped meanwhile reads the packets, then
    // finds the connection gone when it next writes.
    void ReleaseRepliesAndReset(std::size_t pings);

private:
    struct Pair {
        int client;
        int broker;
        std::string fromBroker; // the start of a packet not yet whole
    };
    void Run();
    void Accept();
    void CloseAll();
    // Forwards or keeps the whole packets of `p.fromBroker`; false when the client is gone.
    bool PassReplies(Pair &p);
    void ResetAll();

    const int brokerPort_;
    int listener_ = -1;
    int port_     = 0;
    zal::tools::WakePipe wake_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool hold_ = false;
    bool cut_  = false; // asked for, done by the relay's thread
    std::string held_;
    bool holdReplies_        = false;
    std::size_t heldReplies_ = 0;
    std::string heldReplyBytes_;
    std::size_t resetPings_ = 0;
    bool reset_             = false; // asked for, done by the relay's thread
    std::thread thread_;
    std::vector<Pair> pairs_; // the relay thread's own
};

} // namespace zalgate::test
