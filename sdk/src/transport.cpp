// Connect, send and receive on a link's blocking socket. Every call is bounded
// by the one deadline of its exchange, however the bytes trickle, and goes on
// after a signal with the time that is left.
#include <chrono>
#include <cstdlib>

#include "device_link.h"

namespace zal {
namespace {

using Clock = std::chrono::steady_clock;

// A socket time-out this close to the one wanted is kept rather than set
// again: CoarseTimeout leaves far more than this before the deadline.
constexpr int kTimeoutSlackMs = 2;

// Time left until `deadline`, rounded up to whole milliseconds (0 when past),
// so that a wait of that long never ends before it.
int MsLeft(Deadline deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void Bound(int &current, int wanted, void (*set)(platform::Socket, int), platform::Socket s) {
    if (current != kTimeoutUnset && std::abs(current - wanted) <= kTimeoutSlackMs) return;
    set(s, wanted);
    current = wanted;
}

// One send or receive on the link's socket that ends by `deadline`: the byte
// count (0 from a receive: closed by the module), or -1 with `error` set,
// kWouldBlock once the deadline has passed. The socket's own time-out, set
// short of the deadline, serves a peer that answers in time with no extra
// call; only what is left after it runs out is waited for precisely.
// `transfer(wait, error)` waits on the socket's time-out or not at all.
template <typename Transfer>
long TransferBy(DeviceLink &link, bool writable, Deadline deadline, int &error, Transfer transfer) {
    int &current = writable ? link.sendTimeoutMs : link.receiveTimeoutMs;
    auto set = writable ? platform::SetSendTimeout : platform::SetReceiveTimeout;
    bool coarseSpent = false;
    for (;;) {
        const int left = MsLeft(deadline);
        if (left == 0) {
            error = platform::kWouldBlock;
            return -1;
        }
        const int coarse = coarseSpent ? 0 : platform::CoarseTimeout(left);
        long n;
        if (coarse > 0) {
            Bound(current, coarse, set, link.socket);
            n = transfer(true, error);
            coarseSpent = n < 0 && error == platform::kWouldBlock;
        } else {
            int ready = platform::WaitReady(link.socket, writable, left, error);
            if (ready < 0) return -1;
            if (ready == 0) continue;
            n = transfer(false, error);
        }
        if (n < 0 && (error == platform::kWouldBlock || error == platform::kInterrupted)) continue;
        return n;
    }
}

} // namespace

Deadline DeadlineIn(int timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs); }

platform::Socket FreshSocket(DeviceLink &link, int &error) {
    platform::Socket s;
    {
        std::lock_guard<std::mutex> g(link.socketGuard);
        platform::Close(link.socket);
        link.socket = platform::kInvalidSocket;
        link.connected = 0;
        link.receiveTimeoutMs = link.sendTimeoutMs = kTimeoutUnset;
        // A released link gets no new socket: nothing could shut it down.
        if (link.released) {
            error = platform::kNotSocket;
            return platform::kInvalidSocket;
        }
        s = link.socket = platform::OpenTcp(error);
    }
    if (s == platform::kInvalidSocket) return s;
    if ((error = platform::PrepareTcp(s)) != platform::kOk) return platform::kInvalidSocket;
    return s;
}

int ConnectWithTimeout(DeviceLink &link, uint32_t addressNet, uint16_t port, int timeoutMs) {
    int error = platform::kOk;
    platform::Socket s = FreshSocket(link, error);
    if (s == platform::kInvalidSocket) return link.lastSocketError = error;
    error = platform::ConnectTimed(s, addressNet, port, timeoutMs);
    if (error != platform::kOk) return link.lastSocketError = error;
    link.connected = 1;
    return link.lastSocketError = 0;
}

int SendAll(DeviceLink &link, const uint8_t *buffer, size_t length, Deadline deadline) {
    size_t sent = 0;
    while (sent < length) {
        int error = platform::kOk;
        long n = TransferBy(link, true, deadline, error, [&](bool wait, int &e) {
            return wait ? platform::SendSome(link.socket, buffer + sent, length - sent, e)
                        : platform::SendNow(link.socket, buffer + sent, length - sent, e);
        });
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n == 0) return 2;
        link.lastSocketError = error;
        if (error == platform::kConnectionAborted || error == platform::kConnectionReset) return error;
        return 2; // timed out, or the socket cannot send at all
    }
    link.lastSocketError = 0;
    return 0;
}

int ReceiveSome(DeviceLink &link, uint8_t *buffer, size_t length, Deadline deadline, size_t &count) {
    int error = platform::kOk;
    long n = TransferBy(link, false, deadline, error, [&](bool wait, int &e) {
        return wait ? platform::ReceiveSome(link.socket, buffer, length, e)
                    : platform::ReceiveNow(link.socket, buffer, length, e);
    });
    if (n > 0) {
        count = static_cast<size_t>(n);
        return 0;
    }
    if (n == 0) return 2; // closed by the module
    link.lastSocketError = error;
    return error == platform::kWouldBlock ? 2 : error;
}

} // namespace zal
