#include "platform.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

// WSAPoll came with Windows Vista.
#if !defined(_WIN32_WINNT) || _WIN32_WINNT < 0x0600
#  undef _WIN32_WINNT
#  define _WIN32_WINNT 0x0600
#endif
#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#  define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <timeapi.h>

namespace zal::platform {
namespace {

// Winsock reports these numbers itself; the rest of the kit compares with ours.
static_assert(kWouldBlock == WSAEWOULDBLOCK && kConnectionAborted == WSAECONNABORTED &&
              kConnectionReset == WSAECONNRESET && kConnectionRefused == WSAECONNREFUSED &&
              kNotInitialised == WSANOTINITIALISED && kFault == WSAEFAULT && kNotSocket == WSAENOTSOCK &&
              kAddressInUse == WSAEADDRINUSE);
static_assert(kInvalidSocket == static_cast<Socket>(INVALID_SOCKET));

SOCKET Native(Socket s) { return static_cast<SOCKET>(s); }
HANDLE EventOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Winsock counts in int; no call of the kit comes near the limit.
int Length(size_t length) { return static_cast<int>(std::min<size_t>(length, INT_MAX)); }

timeval Timeval(int timeoutMs) {
    timeoutMs = std::max(timeoutMs, 0);
    timeval tv;
    tv.tv_sec  = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    return tv;
}

// Waits for a connect's outcome. A failed connect shows only in the
// exception set. 1 ready, 0 timed out, -1 failed (error set).
int SelectConnected(Socket s, int timeoutMs, int &error, bool &failed) {
    fd_set ready, exceptions;
    FD_ZERO(&ready);
    FD_ZERO(&exceptions);
    FD_SET(Native(s), &ready);
    FD_SET(Native(s), &exceptions);
    timeval tv = Timeval(timeoutMs);
    int n      = ::select(0, nullptr, &ready, &exceptions, &tv);
    if (n == SOCKET_ERROR) {
        error = ::WSAGetLastError();
        return -1;
    }
    failed = n > 0 && FD_ISSET(Native(s), &exceptions) != 0;
    return n > 0 ? 1 : 0;
}

// Waits up to timeoutMs until the socket can be read (or written).
// 1 ready, 0 timed out, -1 failed (error set).
int Poll(Socket s, bool writable, int timeoutMs, int &error) {
    WSAPOLLFD fd = {Native(s), static_cast<SHORT>(writable ? POLLWRNORM : POLLRDNORM), 0};
    int n        = ::WSAPoll(&fd, 1, std::max(timeoutMs, 0));
    if (n == SOCKET_ERROR) {
        error = ::WSAGetLastError();
        return -1;
    }
    return n > 0 ? 1 : 0;
}

// A call on the non-blocking socket: the byte count, or -1 with `error` set.
long Counted(int n, int &error) {
    if (n != SOCKET_ERROR) return n;
    error = ::WSAGetLastError();
    return -1;
}

SOCKET OpenSocket(int type, int protocol, int &error) {
    SOCKET s = ::WSASocketW(AF_INET, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) error = ::WSAGetLastError();
    return s;
}

void SetOption(Socket s, int level, int name, int value) {
    ::setsockopt(Native(s), level, name, reinterpret_cast<const char *>(&value), sizeof value);
}

} // namespace

namespace {
// The start-ups the kit made and has not ended: Winsock cannot be asked
// whether it is started. Guarded, so that a JoinSockets and the last
// StopSockets cannot cross.
std::mutex g_startsGuard;
int g_starts = 0;
} // namespace

bool StartSockets() {
    std::lock_guard<std::mutex> g(g_startsGuard);
    WSADATA data;
    if (::WSAStartup(0x0202, &data) != 0) return false;
    ++g_starts;
    return true;
}

void StopSockets() {
    std::lock_guard<std::mutex> g(g_startsGuard);
    if (g_starts == 0) return;
    --g_starts;
    ::WSACleanup();
}

bool JoinSockets() {
    std::lock_guard<std::mutex> g(g_startsGuard);
    WSADATA data;
    if (g_starts == 0 || ::WSAStartup(0x0202, &data) != 0) return false;
    ++g_starts;
    return true;
}

uint32_t ParseAddress(const char *text) { return ::inet_addr(text); }

Socket OpenTcp(int &error) {
    SOCKET s = OpenSocket(SOCK_STREAM, IPPROTO_TCP, error);
    return s == INVALID_SOCKET ? kInvalidSocket : static_cast<Socket>(s);
}

int PrepareTcp(Socket s) {
    SetOption(s, IPPROTO_TCP, TCP_NODELAY, 1);
    SetOption(s, SOL_SOCKET, SO_SNDBUF, 0x8000);
    SetOption(s, SOL_SOCKET, SO_RCVBUF, 0x8000);
    u_long nonBlocking = 1;
    if (::ioctlsocket(Native(s), FIONBIO, &nonBlocking) == SOCKET_ERROR) return ::WSAGetLastError();
    return kOk;
}

int ConnectStart(Socket s, uint32_t addressNet, uint16_t port) {
    sockaddr_in to{};
    to.sin_family      = AF_INET;
    to.sin_port        = ::htons(port);
    to.sin_addr.s_addr = addressNet;
    if (::connect(Native(s), reinterpret_cast<sockaddr *>(&to), sizeof to) == 0) return ConnectFinish(s);
    int started = ::WSAGetLastError();
    return started == WSAEWOULDBLOCK ? kInProgress : started;
}

int ConnectFinish(Socket s) {
    int soError = 0;
    int len     = sizeof soError;
    if (::getsockopt(Native(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&soError), &len) == SOCKET_ERROR)
        return ::WSAGetLastError();
    if (soError != 0) return soError;
    // Stays non-blocking: every call on it waits with a poll first.
    SetOption(s, SOL_SOCKET, SO_KEEPALIVE, 1);
    return kOk;
}

int ConnectTimed(Socket s, uint32_t addressNet, uint16_t port, int timeoutMs) {
    int started = ConnectStart(s, addressNet, port);
    if (started != kInProgress) return started;
    int error   = kOk;
    bool failed = false;
    int ready   = SelectConnected(s, timeoutMs, error, failed);
    if (ready < 0) return error;
    if (ready == 0) return WSAEWOULDBLOCK;
    // A refused connect shows in the exception set: report it now rather than
    // wait out the time-out.
    if (failed) {
        int soError = ConnectFinish(s);
        return soError != kOk ? soError : kConnectionRefused;
    }
    return ConnectFinish(s);
}

int CoarseTimeout(int timeoutMs) {
    // Waits end on a tick of the system clock (15.6 ms by default), some
    // ticks late under load.
    int coarse = timeoutMs - timeoutMs / 8 - 50;
    return coarse >= 20 ? coarse : 0;
}

int WaitReady(Socket s, bool writable, int timeoutMs, int &error) {
    // The clock ticks every millisecond while this waits, so the wait ends on
    // time; only a call that is running out of time pays for it.
    ::timeBeginPeriod(1);
    int ready = Poll(s, writable, timeoutMs, error);
    ::timeEndPeriod(1);
    return ready;
}

long SendNow(Socket s, const uint8_t *data, size_t length, int &error) {
    return Counted(::send(Native(s), reinterpret_cast<const char *>(data), Length(length), 0), error);
}

long ReceiveNow(Socket s, uint8_t *data, size_t length, int &error) {
    return Counted(::recv(Native(s), reinterpret_cast<char *>(data), Length(length), 0), error);
}

// Polls up to waitMs, then calls without blocking: no blocking call ever
// times out on a socket that is used again.
template <typename Call> long WhenReady(Socket s, bool writable, int waitMs, int &error, Call call) {
    int ready = Poll(s, writable, waitMs, error);
    if (ready == 0) error = kWouldBlock;
    return ready > 0 ? call() : -1;
}

long SendWaiting(Socket s, const uint8_t *data, size_t length, int waitMs, int & /*timeoutSet*/, int &error) {
    return WhenReady(s, true, waitMs, error, [&] { return SendNow(s, data, length, error); });
}

long ReceiveWaiting(Socket s, uint8_t *data, size_t length, int waitMs, int & /*timeoutSet*/, int &error) {
    return WhenReady(s, false, waitMs, error, [&] { return ReceiveNow(s, data, length, error); });
}

int PollMany(PollItem *items, size_t count, int timeoutMs, int &error) {
    thread_local std::vector<WSAPOLLFD> fds;
    fds.resize(count);
    for (size_t i = 0; i < count; ++i)
        fds[i] = {Native(items[i].socket), static_cast<SHORT>(items[i].writable ? POLLWRNORM : POLLRDNORM), 0};
    int n = count == 0 ? (::Sleep(static_cast<DWORD>(std::max(timeoutMs, 0))), 0)
                       : ::WSAPoll(fds.data(), static_cast<ULONG>(count), std::max(timeoutMs, 0));
    if (n == SOCKET_ERROR) {
        error = ::WSAGetLastError();
        return -1;
    }
    for (size_t i = 0; i < count; ++i) items[i].ready = n > 0 && fds[i].revents != 0;
    return n;
}

// A connection the module closed cannot be told from an idle one here; the
// next exchange finds out.
Pending Peek(Socket s) {
    u_long waiting = 0;
    if (::ioctlsocket(Native(s), FIONREAD, &waiting) == SOCKET_ERROR) return Pending::Nothing;
    return waiting > 0 ? Pending::Bytes : Pending::Nothing;
}

void Shutdown(Socket s) {
    if (s != kInvalidSocket) ::shutdown(Native(s), SD_BOTH);
}

void Close(Socket s) {
    if (s != kInvalidSocket) ::closesocket(Native(s));
}

Socket OpenUdpBound(uint16_t port, int &error) {
    SOCKET s = OpenSocket(SOCK_DGRAM, IPPROTO_UDP, error);
    if (s == INVALID_SOCKET) return kInvalidSocket;
    SetOption(static_cast<Socket>(s), SOL_SOCKET, SO_RCVBUF, kAlarmReceiveBuffer);
    sockaddr_in local{};
    local.sin_family      = AF_INET;
    local.sin_port        = ::htons(port);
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

void PrepareReceiveThread() { ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL); }

void PostNotification(zalWindow window, uint32_t message) { ::PostMessageA(static_cast<HWND>(window), message, 0, 0); }

} // namespace zal::platform
