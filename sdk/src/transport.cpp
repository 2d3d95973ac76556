// Connect, send and receive on a link's socket. Every call is bounded
// by the one deadline of its exchange, however the bytes trickle, and goes on
// after a signal with the time that is left.
#include <chrono>

#include "device_link.h"

namespace zal {
namespace {

using Clock = std::chrono::steady_clock;

// Time left until `deadline`, rounded up to whole milliseconds (0 when past),
// so that a wait of that long never ends before it.
int MsLeft(Deadline deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// One send or receive on the link's socket that ends by `deadline`: the byte
// count (0 from a receive: closed by the module), or -1 with `error` set,
// kWouldBlock once the deadline has passed. A first wait on the system's
// coarse timers, short of the deadline, serves a peer that answers in time
// at the least cost; only what is left after it runs out is waited for
// precisely. `transfer(waitMs, error)` waits up to waitMs on the coarse
// timers, or not at all for 0.
template <typename Transfer>
long TransferBy(DeviceLink &link, bool writable, Deadline deadline, int &error, Transfer transfer) {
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
            n           = transfer(coarse, error);
            coarseSpent = n < 0 && error == platform::kWouldBlock;
        } else {
            int ready = platform::WaitReady(link.socket, writable, left, error);
            if (ready < 0) return -1;
            if (ready == 0) continue;
            n = transfer(0, error);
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
        link.socket           = platform::kInvalidSocket;
        link.connected        = 0;
        link.receiveTimeoutMs = link.sendTimeoutMs = platform::kTimeoutUnset;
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
    int error          = platform::kOk;
    platform::Socket s = FreshSocket(link, error);
    if (s == platform::kInvalidSocket) return link.lastSocketError = error;
    error = platform::ConnectTimed(s, addressNet, port, timeoutMs);
    if (error != platform::kOk) return link.lastSocketError = error;
    link.connected              = 1;
    return link.lastSocketError = 0;
}

int SendAll(DeviceLink &link, const uint8_t *buffer, size_t length, Deadline deadline) {
    size_t sent = 0;
    while (sent < length) {
        int error = platform::kOk;
        long n    = TransferBy(link, true, deadline, error, [&](int waitMs, int &e) {
            return waitMs > 0
                          ? platform::SendWaiting(link.socket, buffer + sent, length - sent, waitMs, link.sendTimeoutMs, e)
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
    long n    = TransferBy(link, false, deadline, error, [&](int waitMs, int &e) {
        return waitMs > 0 ? platform::ReceiveWaiting(link.socket, buffer, length, waitMs, link.receiveTimeoutMs, e)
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
