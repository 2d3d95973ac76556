#include "platform.h"

#include <algorithm>
#include <climits>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

namespace zal::platform {
namespace {

// Winsock reports these numbers itself; the rest of the kit compares with ours.
static_assert(kWouldBlock == WSAEWOULDBLOCK && kConnectionAborted == WSAECONNABORTED &&
              kConnectionReset == WSAECONNRESET && kConnectionRefused == WSAECONNREFUSED &&
              kNotInitialised == WSANOTINITIALISED && kFault == WSAEFAULT &&
              kNotSocket == WSAENOTSOCK && kAddressInUse == WSAEADDRINUSE);
static_assert(kInvalidSocket == static_cast<Socket>(INVALID_SOCKET));

SOCKET Native(Socket s) { return static_cast<SOCKET>(s); }
HANDLE EventOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Winsock counts in int; no call of the kit comes near the limit.
int Length(size_t length) { return static_cast<int>(std::min<size_t>(length, INT_MAX)); }

timeval Timeval(int timeoutMs) {
    timeoutMs = std::max(timeoutMs, 0);
    timeval tv;
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    return tv;
}

// Waits for one socket. A failed connect shows only in the exception set,
// so that set is always watched; what went wrong surfaces in the next call.
Wait SelectOne(Socket s, bool forWriting, int timeoutMs, int &error, bool *failed = nullptr) {
    fd_set ready, exceptions;
    FD_ZERO(&ready);
    FD_ZERO(&exceptions);
    FD_SET(Native(s), &ready);
    FD_SET(Native(s), &exceptions);
    timeval tv = Timeval(timeoutMs);
    int n = ::select(0, forWriting ? nullptr : &ready, forWriting ? &ready : nullptr, &exceptions, &tv);
    if (n == SOCKET_ERROR) {
        error = ::WSAGetLastError();
        return Wait::Failed;
    }
    if (n == 0) return Wait::TimedOut;
    if (failed) *failed = FD_ISSET(Native(s), &exceptions) != 0;
    return Wait::Ready;
}

SOCKET OpenSocket(int type, int protocol, int &error) {
    SOCKET s = ::WSASocketW(AF_INET, type, protocol, nullptr, 0,
                            WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) error = ::WSAGetLastError();
    return s;
}

void SetOption(Socket s, int level, int name, int value) {
    ::setsockopt(Native(s), level, name, reinterpret_cast<const char *>(&value), sizeof value);
}

} // namespace

bool StartSockets() {
    WSADATA data;
    return ::WSAStartup(0x0202, &data) == 0;
}

void StopSockets() { ::WSACleanup(); }

uint32_t ParseAddress(const char *text) { return ::inet_addr(text); }

Socket OpenTcp(int &error) {
    SOCKET s = OpenSocket(SOCK_STREAM, IPPROTO_TCP, error);
    return s == INVALID_SOCKET ? kInvalidSocket : static_cast<Socket>(s);
}

int PrepareTcp(Socket s) {
    u_long nonBlocking = 1;
    if (::ioctlsocket(Native(s), FIONBIO, &nonBlocking) == SOCKET_ERROR) return ::WSAGetLastError();
    SetOption(s, IPPROTO_TCP, TCP_NODELAY, 1);
    SetOption(s, SOL_SOCKET, SO_SNDBUF, 0x8000);
    SetOption(s, SOL_SOCKET, SO_RCVBUF, 0x8000);
    return kOk;
}

int ConnectTimed(Socket s, uint32_t addressNet, uint16_t port, int timeoutMs) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = ::htons(port);
    to.sin_addr.s_addr = addressNet;
    if (::connect(Native(s), reinterpret_cast<sockaddr *>(&to), sizeof to) == SOCKET_ERROR) {
        int started = ::WSAGetLastError();
        if (started != WSAEWOULDBLOCK) return started;
        int error = kOk;
        bool failed = false;
        Wait w = SelectOne(s, true, timeoutMs, error, &failed);
        if (w == Wait::Failed) return error;
        if (w == Wait::TimedOut) return started;
        if (failed) {
            // A refused connect: report it now rather than wait out the time-out.
            int soError = 0;
            int len = sizeof soError;
            if (::getsockopt(Native(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&soError), &len) ==
                SOCKET_ERROR)
                return ::WSAGetLastError();
            return soError != 0 ? soError : kConnectionRefused;
        }
    }
    SetOption(s, SOL_SOCKET, SO_KEEPALIVE, 1);
    return kOk;
}

Wait WaitReadable(Socket s, int timeoutMs, int &error) { return SelectOne(s, false, timeoutMs, error); }
Wait WaitWritable(Socket s, int timeoutMs, int &error) { return SelectOne(s, true, timeoutMs, error); }

long SendSome(Socket s, const uint8_t *data, size_t length, int &error) {
    int n = ::send(Native(s), reinterpret_cast<const char *>(data), Length(length), 0);
    if (n == SOCKET_ERROR) {
        error = ::WSAGetLastError();
        return -1;
    }
    return n;
}

long ReceiveSome(Socket s, uint8_t *data, size_t length, int &error) {
    int n = ::recv(Native(s), reinterpret_cast<char *>(data), Length(length), 0);
    if (n == SOCKET_ERROR) {
        error = ::WSAGetLastError();
        return -1;
    }
    return n;
}

// The kit's TCP sockets are non-blocking from PrepareTcp on, so this never waits.
void DiscardPending(Socket s, uint8_t *scratch, size_t length) {
    while (::recv(Native(s), reinterpret_cast<char *>(scratch), Length(length), 0) > 0) {}
}

void Shutdown(Socket s) { ::shutdown(Native(s), SD_BOTH); }

void Close(Socket s) {
    if (s != kInvalidSocket) ::closesocket(Native(s));
}

Socket OpenUdpBound(uint16_t port, int &error) {
    SOCKET s = OpenSocket(SOCK_DGRAM, IPPROTO_UDP, error);
    if (s == INVALID_SOCKET) return kInvalidSocket;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = ::htons(port);
    local.sin_addr.s_addr = ::htonl(INADDR_ANY);
    if (::bind(s, reinterpret_cast<sockaddr *>(&local), sizeof local) == SOCKET_ERROR) {
        error = ::WSAGetLastError();
        ::closesocket(s);
        return kInvalidSocket;
    }
    return static_cast<Socket>(s);
}

long ReceiveDatagram(Socket s, uint8_t *data, size_t length, int &error) {
    int n = ::recvfrom(Native(s), reinterpret_cast<char *>(data), Length(length), 0, nullptr, nullptr);
    if (n != SOCKET_ERROR) return n;
    error = ::WSAGetLastError();
    // A longer datagram fills the buffer and reports this error; its head counts.
    return error == WSAEMSGSIZE ? static_cast<long>(length) : -1;
}

// An auto-reset event: set by data on the watched socket or by Wake().
Waker::Waker() : handle_(reinterpret_cast<intptr_t>(::CreateEventA(nullptr, FALSE, FALSE, nullptr))) {}

Waker::~Waker() {
    if (handle_ != 0) ::CloseHandle(EventOf(handle_));
}

bool Waker::Valid() const { return handle_ != 0; }

// Also makes the socket non-blocking, so a wake-up without data reads nothing.
bool Waker::Watch(Socket s) { return ::WSAEventSelect(Native(s), EventOf(handle_), FD_READ) == 0; }

void Waker::Wake() { ::SetEvent(EventOf(handle_)); }

bool Waker::WaitSignalled() { return ::WaitForSingleObject(EventOf(handle_), INFINITE) == WAIT_OBJECT_0; }

void PostNotification(zalWindow window, uint32_t message) {
    ::PostMessageA(static_cast<HWND>(window), message, 0, 0);
}

} // namespace zal::platform
