// Ports on 127.0.0.1 for tests.
#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sdktest {

inline sockaddr_in Loopback(uint16_t port = 0) {
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_port        = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A socket of `type` bound to an ephemeral loopback port; the port in `port`.
inline int BindLoopback(int type, uint16_t &port) {
    int fd        = socket(AF_INET, type, 0);
    sockaddr_in a = Loopback();
    bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// A port of `type` that was free a moment ago.
inline uint16_t FreePort(int type) {
    uint16_t port = 0;
    close(BindLoopback(type, port));
    return port;
}

} // namespace sdktest
