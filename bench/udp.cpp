/*
 * Opens, binds and addresses loopback UDP sockets for the alarm benchmarks; a failed socket, bind,
 * port lookup or short send ends the run through Fail.
 */
#include "udp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "benches.h"

namespace bench {

int BoundUdpSocket(uint16_t port, uint16_t &bound) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_port        = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t len     = sizeof a;
    // With port 0 the kernel picks an ephemeral port, and getsockname reads it back into `bound`.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        Fail("udp socket");
    bound = ntohs(a.sin_port);
    return fd;
}

// The socket is closed at once, so another socket may take the port before the caller binds it.
uint16_t FreeUdpPort() {
    uint16_t port = 0;
    ::close(BoundUdpSocket(0, port));
    return port;
}

void SendDatagramTo(int fd, uint16_t port, const std::vector<uint8_t> &datagram) {
    sockaddr_in to{};
    to.sin_family      = AF_INET;
    to.sin_port        = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to) !=
        ssize_t(datagram.size()))
        Fail("sendto");
}

} // namespace bench
