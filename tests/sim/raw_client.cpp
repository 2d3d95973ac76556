/*
 * Implements a TCP client and a UDP receiver over POSIX sockets on 127.0.0.1. Every read first
 * waits with poll, so a time-out yields short or empty data instead of blocking. A socket that
 * fails to open or connect leaves fd_ at -1, and later sends then report false. Le16 and Le32 read
 * little-endian fields through vector::at, so a short buffer throws std::out_of_range.
 */
#include "raw_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace simtest {
namespace {

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_port        = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool Readable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) > 0;
}

} // namespace

// A failed connect closes the socket, so Connected() reports false.
RawClient::RawClient(uint16_t port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    const sockaddr_in a = Loopback(port);
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) Close();
}

RawClient::~RawClient() { Close(); }

void RawClient::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

// MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE. A partial
// send counts as a failure.
bool RawClient::Send(const Bytes &bytes) {
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

// The time-out applies to each poll, not to the whole read. A peer that keeps trickling bytes can
// therefore stretch the read well past timeoutMs.
Bytes RawClient::Read(size_t n, int timeoutMs) {
    Bytes out(n);
    size_t have = 0;
    while (have < n && Readable(fd_, timeoutMs)) {
        const ssize_t got = recv(fd_, out.data() + have, n - have, 0);
        if (got <= 0) break;
        have += size_t(got);
    }
    out.resize(have);
    return out;
}

// Performs a single recv of up to 65536 bytes. A timeout of 0 just takes whatever is already
// buffered.
Bytes RawClient::ReadSome(int timeoutMs) {
    Bytes out(65536);
    ssize_t got = Readable(fd_, timeoutMs) ? recv(fd_, out.data(), out.size(), 0) : 0;
    out.resize(got > 0 ? size_t(got) : 0);
    return out;
}

// Anything received is thrown away. A recv of 0 means an orderly close, ECONNRESET means a reset,
// and any other error also counts as closed. Silence for timeoutMs means the connection is still
// open.
RawClient::End RawClient::WaitForEnd(int timeoutMs) {
    uint8_t sink[4096];
    while (Readable(fd_, timeoutMs)) {
        const ssize_t got = recv(fd_, sink, sizeof sink, 0);
        if (got == 0) return End::Closed;
        if (got < 0) return errno == ECONNRESET ? End::Reset : End::Closed;
    }
    return End::StillOpen;
}

// Binding port 0 lets the kernel choose a free port, which getsockname reads back. On failure
// port_ stays 0.
UdpCatcher::UdpCatcher() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in a = Loopback(0);
    socklen_t len = sizeof a;
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len) == 0) {
        port_ = ntohs(a.sin_port);
    }
}

UdpCatcher::~UdpCatcher() {
    if (fd_ >= 0) close(fd_);
}

// Each call returns one datagram. A time-out maps to -1 and so to an empty result.
Bytes UdpCatcher::Receive(int timeoutMs) {
    Bytes out(2048);
    ssize_t got = Readable(fd_, timeoutMs) ? recv(fd_, out.data(), out.size(), 0) : -1;
    out.resize(got > 0 ? size_t(got) : 0);
    return out;
}

uint32_t Le32(const Bytes &b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}

uint16_t Le16(const Bytes &b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }

} // namespace simtest
