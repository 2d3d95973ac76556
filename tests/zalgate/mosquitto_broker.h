// A real Mosquitto on a free loopback port with a generated configuration,
// optionally with a password file or TLS. Start waits for the broker's "running"
// line; Stop ends it with SIGTERM. Messages persist across Stop and Start.
#pragma once

#include <sys/types.h>

#include <string>
#include <thread>

namespace zalgate::test {

// The broker's certificate, its key and the CA that signed it.
struct BrokerTls {
    std::string caFile;
    std::string certFile;
    std::string keyFile;
};

class MosquittoBroker {
public:
    // Files go into `dir`. With a user, anonymous clients are refused.
    explicit MosquittoBroker(const std::string &dir, const std::string &user = "", const std::string &password = "");
    // Only TLS connections, anonymous ones allowed.
    MosquittoBroker(const std::string &dir, const BrokerTls &tls);
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker &)            = delete;
    MosquittoBroker &operator=(const MosquittoBroker &) = delete;

    void Start(); // throws when it does not come up
    void Stop();
    int Port() const { return port_; }

private:
    std::string config_;
    int port_  = 0;
    pid_t pid_ = -1;
    std::thread drain_; // reads the broker's log after start so that it never blocks
};

// A loopback port nobody listens on at the moment (TCP or UDP).
int FreePort(int type);

} // namespace zalgate::test
