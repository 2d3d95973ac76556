// Helpers of the demo's widget tests: acting inside nested modal loops, and
// loopback ports for the simulator's alarms and for a module that is absent.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "when_modal_opens.h"

// A loopback socket bound to an ephemeral port and held for the life of the
// object: a TCP one that never listens refuses connections, a UDP one keeps
// the port from any other user.
class HeldPort {
public:
    explicit HeldPort(int type) : m_fd(socket(AF_INET, type, 0)) {
        sockaddr_in a{};
        a.sin_family      = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t length = sizeof a;
        getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &length);
        m_port = ntohs(a.sin_port);
    }
    ~HeldPort() { close(m_fd); }
    HeldPort(const HeldPort &)            = delete;
    HeldPort &operator=(const HeldPort &) = delete;

    std::uint16_t Port() const { return m_port; }

private:
    int m_fd;
    std::uint16_t m_port = 0;
};

// A UDP port that was free a moment ago, for the viewer's receiver.
inline std::uint16_t FreeUdpPort() { return HeldPort(SOCK_DGRAM).Port(); }
