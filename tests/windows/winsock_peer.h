// The test's own Winsock on 127.0.0.1: stand-ins for a module that the
// simulator cannot play (one that resets, closes or never answers), ports
// where nothing listens, and the sender of alarm datagrams.
#pragma once

#include <cstdint>
#include <vector>

#include <winsock2.h>

namespace wintest {

// Keeps Winsock started for the test's own sockets while it lives.
class WinsockUser {
public:
    WinsockUser();
    ~WinsockUser();
    WinsockUser(const WinsockUser &)            = delete;
    WinsockUser &operator=(const WinsockUser &) = delete;
};

// A socket closed when its owner goes.
class OwnedSocket {
public:
    explicit OwnedSocket(SOCKET s = INVALID_SOCKET) : s_(s) {}
    ~OwnedSocket();
    OwnedSocket(OwnedSocket &&other) noexcept : s_(other.Release()) {}
    OwnedSocket &operator=(OwnedSocket &&other) noexcept;
    SOCKET Get() const { return s_; }
    bool Valid() const { return s_ != INVALID_SOCKET; }
    SOCKET Release();

private:
    SOCKET s_;
};

uint16_t LocalPort(SOCKET s);

// A TCP listener on a free loopback port.
class LoopbackListener {
public:
    LoopbackListener();
    uint16_t Port() const { return port_; }
    // The next connection, or an invalid socket when none came within timeoutMs.
    OwnedSocket Accept(int timeoutMs = 5000);

private:
    OwnedSocket socket_;
    uint16_t port_ = 0;
};

// A TCP port that is bound here and never listens: connects to it are refused.
class RefusingPort {
public:
    RefusingPort();
    uint16_t Port() const { return port_; }

private:
    OwnedSocket socket_;
    uint16_t port_ = 0;
};

// A UDP port bound here, so that nobody else can bind it.
class HeldUdpPort {
public:
    HeldUdpPort();
    uint16_t Port() const { return port_; }

private:
    OwnedSocket socket_;
    uint16_t port_ = 0;
};

// A UDP port that was free a moment ago.
uint16_t FreeUdpPort();

// Ends the connection with a reset (linger 0) instead of an orderly close.
void Reset(OwnedSocket connection);
// Ends the connection in order: the peer reads the end of the stream.
void CloseGracefully(OwnedSocket connection);

// Up to `count` bytes from a connection, as many as arrive within timeoutMs.
std::vector<uint8_t> ReceiveExactly(SOCKET s, size_t count, int timeoutMs);
// True when the peer ends the connection (orderly or by reset) within timeoutMs.
bool ReceivesEnd(SOCKET s, int timeoutMs);

// Sends one datagram to 127.0.0.1:port; true when it went out whole.
bool SendDatagram(uint16_t port, const std::vector<uint8_t> &bytes);

} // namespace wintest
