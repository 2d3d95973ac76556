// Connect, send and receive on a link's blocking socket. Every call is bounded
// by the one deadline of its exchange, however the bytes trickle, and goes on
// after a signal with the time that is left.
#include <chrono>
#include <cstdlib>

#include "device_link.h"

namespace zal {
namespace {

using Clock = std::chrono::steady_clock;

// A socket time-out this close to the time left is kept rather than set
// again: a call then ends at most this much after its deadline.
constexpr int kTimeoutSlackMs = 2;

// Time left until `deadline`, in whole milliseconds (0 when past).
int MsLeft(Deadline deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void Bound(int &current, int left, void (*set)(platform::Socket, int), platform::Socket s) {
    if (std::abs(current - left) <= kTimeoutSlackMs) return;
    set(s, left);
    current = left;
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
        link.receiveTimeoutMs = link.sendTimeoutMs = 0;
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
        int left = MsLeft(deadline);
        if (left == 0) return 2;
        Bound(link.sendTimeoutMs, left, platform::SetSendTimeout, link.socket);
        int error = platform::kOk;
        long n = platform::SendSome(link.socket, buffer + sent, length - sent, error);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n == 0) return 2;
        link.lastSocketError = error;
        if (error == platform::kInterrupted) continue;
        if (error == platform::kConnectionAborted || error == platform::kConnectionReset) return error;
        return 2; // timed out, or the socket cannot send at all
    }
    link.lastSocketError = 0;
    return 0;
}

int ReceiveSome(DeviceLink &link, uint8_t *buffer, size_t length, Deadline deadline, size_t &count) {
    for (;;) {
        int left = MsLeft(deadline);
        if (left == 0) return 2;
        Bound(link.receiveTimeoutMs, left, platform::SetReceiveTimeout, link.socket);
        int error = platform::kOk;
        long n = platform::ReceiveSome(link.socket, buffer, length, error);
        if (n > 0) {
            count = static_cast<size_t>(n);
            return 0;
        }
        if (n == 0) return 2; // closed by the module
        link.lastSocketError = error;
        if (error == platform::kInterrupted) continue;
        return error == platform::kWouldBlock ? 2 : error;
    }
}

} // namespace zal
