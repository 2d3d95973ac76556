// A loopback listener that never accepts: backlog 0, so that once one
// connection waits in its queue the kernel drops the SYN of the next
// connect, which then never completes. With `takeOne` the first connect
// still completes (and fills the queue). On `port`, or on one the kernel
// picks: a given port is one a broker just left; at `address` (host order),
// a loopback address other tests do not use. And how many connects to it
// still wait.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace zalgate::test {

class NeverAccepting {
public:
    explicit NeverAccepting(bool takeOne = false, int port = 0, std::uint32_t address = INADDR_LOOPBACK)
        : address_(address) {
        sockaddr_in a{};
        a.sin_family      = AF_INET;
        a.sin_addr.s_addr = htonl(address);
        a.sin_port        = htons(static_cast<std::uint16_t>(port));
        socklen_t len     = sizeof a;
        listen_           = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        pending_          = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on      = 1;
        if (listen_ >= 0) setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (listen_ < 0 || pending_ < 0 || bind(listen_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
            listen(listen_, 0) != 0 || getsockname(listen_, reinterpret_cast<sockaddr *>(&a), &len) != 0 ||
            (!takeOne && connect(pending_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)) {
            Close();
            throw std::runtime_error("cannot set up a listener that never accepts");
        }
        port_ = ntohs(a.sin_port);
    }
    ~NeverAccepting() { Close(); }
    NeverAccepting(const NeverAccepting &)            = delete;
    NeverAccepting &operator=(const NeverAccepting &) = delete;

    int Port() const { return port_; }
    std::uint32_t Address() const { return address_; }

private:
    void Close() {
        if (pending_ >= 0) close(pending_);
        if (listen_ >= 0) close(listen_);
        pending_ = listen_ = -1;
    }

    std::uint32_t address_;
    int listen_  = -1;
    int pending_ = -1;
    int port_    = 0;
};

// This process's connects to address:port (host order) still waiting for
// the peer's answer (SYN_SENT). Only its own: a test running beside this one
// may connect to the same port, taken from it as one "where nobody listens".
inline int PendingConnects(int port, std::uint32_t address = INADDR_LOOPBACK) {
    std::set<std::string> own;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.rfind("socket:[", 0) == 0) own.insert(target.substr(8, target.size() - 9));
    }
    std::ifstream f("/proc/net/tcp");
    std::string line;
    std::getline(f, line); // the heading
    char remote[32];
    // The kernel prints the address as the bytes of network order read as a number.
    std::snprintf(remote, sizeof remote, "%08X:%04X", htonl(address), port);
    // Counted by socket: the kernel prints the table a chunk at a time, and a
    // table that changes between two chunks (other tests' connections) can
    // list a socket twice.
    std::set<std::string> pending;
    while (std::getline(f, line)) {
        std::istringstream words(line);
        std::string slot, local, rem, state, queues, timer, retransmits, uid, timeout, inode;
        words >> slot >> local >> rem >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (rem == remote && state == "02" && own.count(inode) != 0) pending.insert(inode);
    }
    return static_cast<int>(pending.size());
}

// This process's threads, as the kernel counts them.
inline int ThreadsNow() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    }
    return -1;
}

} // namespace zalgate::test
