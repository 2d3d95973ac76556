// A TCP relay on loopback between the gateway and a broker, for what a real
// broker cannot be made to do on cue: take what the gateway sends and
// neither forward nor acknowledge it, then break the connection.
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
    explicit BrokerRelay(int brokerPort);  // listens on a free loopback port
    ~BrokerRelay();
    BrokerRelay(const BrokerRelay &) = delete;
    BrokerRelay &operator=(const BrokerRelay &) = delete;

    int Port() const { return port_; }
    // From now on what clients send is kept here, not forwarded.
    void Hold();
    // Waits until the held bytes contain `text`; false after `timeout`.
    bool WaitForHeld(const std::string &text, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Closes every connection, drops what was held and forwards again.
    void CutAndResume();

private:
    struct Pair {
        int client;
        int broker;
    };
    void Run();
    void Accept();
    void CloseAll();

    const int brokerPort_;
    int listener_ = -1;
    int port_ = 0;
    zal::tools::WakePipe wake_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool hold_ = false;
    bool cut_ = false;  // asked for, done by the relay's thread
    std::string held_;
    std::thread thread_;
    std::vector<Pair> pairs_;  // the relay thread's own
};

}  // namespace zalgate::test
