#include "platform.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace zal::platform {
namespace {

std::atomic<int> g_started{0};

int FromErrno(int e) {
    switch (e) {
    case 0:
        return kOk;
    case EINTR:
        return kInterrupted;
    case EFAULT:
        return kFault;
    case EAGAIN:
        return kWouldBlock;
    case EINPROGRESS:
        return kInProgress;
    case EBADF:
    case ENOTSOCK:
        return kNotSocket;
    case EADDRINUSE:
        return kAddressInUse;
    case ENETDOWN:
        return kNetworkDown;
    case ENETUNREACH:
        return kNetworkUnreachable;
    case ECONNABORTED:
        return kConnectionAborted;
    // A send on a connection the peer closed: Winsock calls it a reset.
    case EPIPE:
    case ECONNRESET:
        return kConnectionReset;
    case ENOBUFS:
    case ENOMEM:
        return kNoBuffers;
    case ENOTCONN:
        return kNotConnected;
    case ETIMEDOUT:
        return kTimedOut;
    case ECONNREFUSED:
        return kConnectionRefused;
    case EHOSTUNREACH:
        return kHostUnreachable;
    default:
        return kInvalid;
    }
}

int Fd(Socket s) { return static_cast<int>(s); }

// Waits for one socket, going on after signals with the time left.
// 1 ready, 0 timed out, -1 failed (error set).
int PollOne(Socket s, short events, int timeoutMs, int &error) {
    using Clock         = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{Fd(s), events, 0};
        int n = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = FromErrno(errno);
            return -1;
        }
        if (n > 0 && (p.revents & POLLNVAL)) {
            error = kNotSocket;
            return -1;
        }
        return n;
    }
}

// A socket time-out this close to the one wanted is kept rather than set
// again: CoarseTimeout leaves far more than this before the deadline.
constexpr int kTimeoutSlackMs = 2;

// Sets the time-out of a blocking call (at least 1 ms) unless the one set is close enough.
void Bound(Socket s, int option, int timeoutMs, int &timeoutSet) {
    if (timeoutSet != kTimeoutUnset && std::abs(timeoutSet - timeoutMs) <= kTimeoutSlackMs) return;
    timeoutMs = timeoutMs < 1 ? 1 : timeoutMs;
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(Fd(s), SOL_SOCKET, option, &tv, sizeof tv);
    timeoutSet = timeoutMs;
}

} // namespace

bool StartSockets() {
    g_started.fetch_add(1);
    return true;
}

void StopSockets() {
    int n = g_started.load();
    while (n > 0 && !g_started.compare_exchange_weak(n, n - 1)) {
    }
}

bool JoinSockets() {
    int n = g_started.load();
    while (n > 0 && !g_started.compare_exchange_weak(n, n + 1)) {
    }
    return n > 0;
}

uint32_t ParseAddress(const char *text) { return ::inet_addr(text); }

Socket OpenTcp(int &error) {
    if (g_started.load() == 0) {
        error = kNotInitialised;
        return kInvalidSocket;
    }
    // Non-blocking from the start, for the connect: no mode switch to pay for.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
    if (fd < 0) {
        error = FromErrno(errno);
        return kInvalidSocket;
    }
    return fd;
}

int PrepareTcp(Socket s) {
    int one = 1, size = 0x8000;
    ::setsockopt(Fd(s), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(Fd(s), SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    ::setsockopt(Fd(s), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    ::setsockopt(Fd(s), SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
    return kOk;
}

int ConnectStart(Socket s, uint32_t addressNet, uint16_t port) {
    sockaddr_in to{};
    to.sin_family      = AF_INET;
    to.sin_port        = htons(port);
    to.sin_addr.s_addr = addressNet;
    if (::connect(Fd(s), reinterpret_cast<sockaddr *>(&to), sizeof to) == 0) return ConnectFinish(s);
    // Interrupted, the connect goes on in the background like one in progress.
    return errno == EINPROGRESS || errno == EINTR ? kInProgress : FromErrno(errno);
}

int ConnectFinish(Socket s) {
    // Writable also means refused: the outcome is in SO_ERROR.
    int soError   = 0;
    socklen_t len = sizeof soError;
    if (::getsockopt(Fd(s), SOL_SOCKET, SO_ERROR, &soError, &len) < 0) return FromErrno(errno);
    if (soError != 0) return FromErrno(soError);
    // A socket has no other status flag worth keeping.
    if (::fcntl(Fd(s), F_SETFL, 0) < 0) return FromErrno(errno);
    return kOk;
}

int ConnectTimed(Socket s, uint32_t addressNet, uint16_t port, int timeoutMs) {
    int started = ConnectStart(s, addressNet, port);
    if (started != kInProgress) return started;
    int error = kOk;
    int ready = PollOne(s, POLLOUT, timeoutMs, error);
    if (ready < 0) return error;
    if (ready == 0) return kWouldBlock;
    return ConnectFinish(s);
}

int CoarseTimeout(int timeoutMs) {
    // Socket time-outs run on the kernel's timer wheel, which rounds a wait up
    // by as much as 8/63 of it (256 ms of 5 s at HZ=250), plus a tick of up to 10 ms.
    int coarse = timeoutMs - timeoutMs / 7 - 20;
    return coarse >= 20 ? coarse : 0;
}

int WaitReady(Socket s, bool writable, int timeoutMs, int &error) {
    // poll sleeps on a high-resolution timer.
    return PollOne(s, writable ? POLLOUT : POLLIN, timeoutMs, error);
}

long SendWaiting(Socket s, const uint8_t *data, size_t length, int waitMs, int &timeoutSet, int &error) {
    Bound(s, SO_SNDTIMEO, waitMs, timeoutSet);
    ssize_t n = ::send(Fd(s), data, length, MSG_NOSIGNAL);
    if (n < 0) error = FromErrno(errno);
    return n;
}

long ReceiveWaiting(Socket s, uint8_t *data, size_t length, int waitMs, int &timeoutSet, int &error) {
    Bound(s, SO_RCVTIMEO, waitMs, timeoutSet);
    ssize_t n = ::recv(Fd(s), data, length, 0);
    if (n < 0) error = FromErrno(errno);
    return n;
}

long SendNow(Socket s, const uint8_t *data, size_t length, int &error) {
    ssize_t n = ::send(Fd(s), data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) error = FromErrno(errno);
    return n;
}

long ReceiveNow(Socket s, uint8_t *data, size_t length, int &error) {
    ssize_t n = ::recv(Fd(s), data, length, MSG_DONTWAIT);
    if (n < 0) error = FromErrno(errno);
    return n;
}

int PollMany(PollItem *items, size_t count, int timeoutMs, int &error) {
    thread_local std::vector<pollfd> fds;
    fds.resize(count);
    for (size_t i = 0; i < count; ++i)
        fds[i] = {Fd(items[i].socket), items[i].writable ? short(POLLOUT) : short(POLLIN), 0};
    int n = ::poll(fds.data(), fds.size(), timeoutMs < 0 ? 0 : timeoutMs);
    if (n < 0 && errno == EINTR) n = 0; // nothing ready yet: the caller's clock decides what is late
    if (n < 0) {
        error = FromErrno(errno);
        return -1;
    }
    for (size_t i = 0; i < count; ++i) items[i].ready = n > 0 && fds[i].revents != 0;
    return n;
}

Pending Peek(Socket s) {
    uint8_t byte;
    ssize_t n = ::recv(Fd(s), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) return Pending::Bytes;
    return n == 0 ? Pending::Closed : Pending::Nothing;
}

void Shutdown(Socket s) {
    if (s != kInvalidSocket) ::shutdown(Fd(s), SHUT_RDWR);
}

void Close(Socket s) {
    if (s != kInvalidSocket) ::close(Fd(s));
}

Socket OpenUdpBound(uint16_t port, int &error) {
    if (g_started.load() == 0) {
        error = kNotInitialised;
        return kInvalidSocket;
    }
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        error = FromErrno(errno);
        return kInvalidSocket;
    }
    int size = kAlarmReceiveBuffer;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in local{};
    local.sin_family      = AF_INET;
    local.sin_port        = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) < 0) {
        error = FromErrno(errno);
        ::close(fd);
        return kInvalidSocket;
    }
    return fd;
}

long ReceiveDatagram(Socket s, uint8_t *data, size_t length, int &error) {
    ssize_t n = ::recvfrom(Fd(s), data, length, MSG_DONTWAIT, nullptr, nullptr);
    if (n < 0) error = FromErrno(errno);
    return n;
}

Waker::Waker() : handle_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Waker::~Waker() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool Waker::Valid() const { return handle_ >= 0; }

bool Waker::Watch(Socket s) {
    watched_ = s;
    return true;
}

void Waker::Wake() {
    uint64_t one = 1;
    // Only fails when the counter is saturated, and then it is already set.
    [[maybe_unused]] ssize_t n = ::write(static_cast<int>(handle_), &one, sizeof one);
}

bool Waker::WaitSignalled() {
    pollfd p[2] = {{static_cast<int>(handle_), POLLIN, 0}, {Fd(watched_), POLLIN, 0}};
    int n;
    do {
        n = ::poll(p, watched_ == kInvalidSocket ? 1 : 2, -1);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    if (p[0].revents & POLLIN) {
        uint64_t count;
        [[maybe_unused]] ssize_t r = ::read(static_cast<int>(handle_), &count, sizeof count);
    }
    return true;
}

void PrepareReceiveThread() {
    ::pthread_setname_np(::pthread_self(), "zal-receiver");
    // A short time slice lets the scheduler switch to the woken thread at
    // once rather than at the end of the running thread's slice (Linux 6.12
    // on; ignored before). Allowed without privileges, unlike a lower nice.
    struct {
        uint32_t size, policy;
        uint64_t flags;
        int32_t nice;
        uint32_t priority;
        uint64_t runtime, deadline, period;
    } attributes{};
    attributes.size    = sizeof attributes;
    attributes.policy  = SCHED_OTHER;
    attributes.runtime = 100'000; // ns: the shortest the kernel takes
    ::syscall(SYS_sched_setattr, 0, &attributes, 0);
}

void PostNotification(zalWindow window, uint32_t message) {
    if (window && window->post) window->post(window->context, message, 0, 0);
}

} // namespace zal::platform
