// A TCP listener on loopback whose queue (backlog 0) is filled by one
// connection that is never accepted: a connect to it never completes, its
// SYNs go unanswered, as with a broker that does not keep up.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace zalgate::test {

class StuckListener {
public:
    explicit StuckListener(int port) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        pending_ = socket(AF_INET, SOCK_STREAM, 0);
        if (bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(listener_, 0) != 0 ||
            connect(pending_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            Close();
            throw std::runtime_error("cannot set up the stuck listener");
        }
    }
    ~StuckListener() { Close(); }
    StuckListener(const StuckListener &) = delete;
    StuckListener &operator=(const StuckListener &) = delete;

    void Close() {
        if (pending_ >= 0) close(pending_);
        if (listener_ >= 0) close(listener_);
        pending_ = listener_ = -1;
    }

private:
    int listener_ = -1;
    int pending_ = -1;
};

}  // namespace zalgate::test
