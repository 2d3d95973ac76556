// A bare TCP client on loopback for checking the simulator's bytes, and a
// UDP socket that catches its alarm datagrams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace simtest {

using Bytes = std::vector<uint8_t>;

class RawClient {
public:
    explicit RawClient(uint16_t port);
    ~RawClient();
    RawClient(const RawClient &)            = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool Connected() const { return fd_ >= 0; }
    bool Send(const Bytes &bytes);
    // Up to n bytes: fewer when the peer closes or timeoutMs passes first.
    Bytes Read(size_t n, int timeoutMs = 2000);
    // One recv: whatever arrived first (empty on time-out or close).
    Bytes ReadSome(int timeoutMs = 2000);

    enum class End { Closed, Reset, StillOpen };
    // How the peer ends the connection, after discarding anything it sends.
    End WaitForEnd(int timeoutMs = 2000);
    void Close();

private:
    int fd_ = -1;
};

class UdpCatcher {
public:
    UdpCatcher(); // bound to an ephemeral loopback port
    ~UdpCatcher();
    UdpCatcher(const UdpCatcher &)            = delete;
    UdpCatcher &operator=(const UdpCatcher &) = delete;

    uint16_t Port() const { return port_; }
    // The next datagram, or empty after timeoutMs.
    Bytes Receive(int timeoutMs = 2000);

private:
    int fd_        = -1;
    uint16_t port_ = 0;
};

uint32_t Le32(const Bytes &b, size_t at);
uint16_t Le16(const Bytes &b, size_t at);

} // namespace simtest
