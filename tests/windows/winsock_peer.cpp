#include "winsock_peer.h"

#include <chrono>

#include <ws2tcpip.h>

namespace wintest {
namespace {

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_port        = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A socket bound to 127.0.0.1 on a port the system picks.
OwnedSocket BoundOnLoopback(int type, int protocol) {
    OwnedSocket s(::socket(AF_INET, type, protocol));
    sockaddr_in a = Loopback(0);
    // On a failed bind `s` closes as it leaves scope, and an invalid socket is returned.
    if (s.Valid() && ::bind(s.Get(), reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) return OwnedSocket();
    return s;
}

} // namespace

WinsockUser::WinsockUser() {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
}

// Each WSACleanup balances the WSAStartup of the same object.
WinsockUser::~WinsockUser() { ::WSACleanup(); }

OwnedSocket::~OwnedSocket() {
    if (Valid()) ::closesocket(s_);
}

OwnedSocket &OwnedSocket::operator=(OwnedSocket &&other) noexcept {
    if (this != &other) {
        if (Valid()) ::closesocket(s_);
        // The other object is left invalid, so only one owner closes the socket; the self-move
        // check keeps the socket from closing itself.
        s_ = other.Release();
    }
    return *this;
}

// Hands the socket to the caller without closing it.
SOCKET OwnedSocket::Release() {
    SOCKET s = s_;
    s_       = INVALID_SOCKET;
    return s;
}

uint16_t LocalPort(SOCKET s) {
    sockaddr_in a{};
    int len = sizeof a;
    // Gives 0 when the address cannot be read.
    if (::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) != 0) return 0;
    return ntohs(a.sin_port);
}

LoopbackListener::LoopbackListener() : socket_(BoundOnLoopback(SOCK_STREAM, IPPROTO_TCP)) {
    // Backlog of one connection; port_ stays 0 when bind or listen fails.
    if (socket_.Valid() && ::listen(socket_.Get(), 1) == 0) port_ = LocalPort(socket_.Get());
}

OwnedSocket LoopbackListener::Accept(int timeoutMs) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(socket_.Get(), &ready);
    // E.g. 1500 ms gives 1 s and 500000 µs.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    // select gives 1 when a connection is pending, 0 on timeout and SOCKET_ERROR on failure; only
    // 1 leads to accept.
    if (::select(0, &ready, nullptr, nullptr, &tv) != 1) return OwnedSocket();
    return OwnedSocket(::accept(socket_.Get(), nullptr, nullptr));
}

RefusingPort::RefusingPort() : socket_(BoundOnLoopback(SOCK_STREAM, IPPROTO_TCP)) {
    if (socket_.Valid()) port_ = LocalPort(socket_.Get());
}

HeldUdpPort::HeldUdpPort() : socket_(BoundOnLoopback(SOCK_DGRAM, IPPROTO_UDP)) {
    if (socket_.Valid()) port_ = LocalPort(socket_.Get());
}

// The socket closes on return, so the port is free again and another socket may take it.
uint16_t FreeUdpPort() { return HeldUdpPort().Port(); }

// Closing with a zero linger time sends a reset; `connection` closes on return.
void Reset(OwnedSocket connection) {
    linger abortive{1, 0};
    ::setsockopt(connection.Get(), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&abortive), sizeof abortive);
}

// A shutdown first, so the end of the stream goes out before the close.
void CloseGracefully(OwnedSocket connection) { ::shutdown(connection.Get(), SD_BOTH); }

namespace {

bool ReadableWithin(SOCKET s, std::chrono::steady_clock::time_point deadline) {
    // A negative remainder means the deadline passed; a zero remainder still polls once.
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) return false;
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(s, &ready);
    // E.g. 2500000 µs gives 2 s and 500000 µs.
    timeval tv{static_cast<long>(left.count() / 1000000), static_cast<long>(left.count() % 1000000)};
    return ::select(0, &ready, nullptr, nullptr, &tv) == 1;
}

} // namespace

std::vector<uint8_t> ReceiveExactly(SOCKET s, size_t count, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<uint8_t> bytes(count);
    size_t got = 0;
    // Stops on the deadline, an orderly end (recv 0) or an error, so a shorter vector means the
    // bytes did not all arrive.
    while (got < count && ReadableWithin(s, deadline)) {
        int n = ::recv(s, reinterpret_cast<char *>(bytes.data() + got), static_cast<int>(count - got), 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

bool ReceivesEnd(SOCKET s, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char scratch[64];
    // Data arriving before the end is read and dropped; recv giving 0 (orderly close) or
    // SOCKET_ERROR (reset) counts as the end.
    while (ReadableWithin(s, deadline))
        if (::recv(s, scratch, sizeof scratch, 0) <= 0) return true;
    return false;
}

bool SendDatagram(uint16_t port, const std::vector<uint8_t> &bytes) {
    OwnedSocket s(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    sockaddr_in to = Loopback(port);
    int n          = ::sendto(s.Get(), reinterpret_cast<const char *>(bytes.data()), static_cast<int>(bytes.size()), 0,
                              reinterpret_cast<sockaddr *>(&to), sizeof to);
    // SOCKET_ERROR is negative, so a failed send never matches the size.
    return n == static_cast<int>(bytes.size());
}

} // namespace wintest
