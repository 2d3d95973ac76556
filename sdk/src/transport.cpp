// Send and receive loops on a link's non-blocking socket. A loop ends when
// its work is done, on a fatal error, or when `timeoutMs` passed without progress.
#include <algorithm>
#include <chrono>

#include "device_link.h"

namespace zal {
namespace {

using Clock = std::chrono::steady_clock;

// Time left until `deadline`, in whole milliseconds (0 when past).
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

int ConnectWithTimeout(DeviceLink &link, uint32_t addressNet, uint16_t port, int timeoutMs) {
    int error = platform::kOk;
    link.socket = platform::OpenTcp(error);
    if (link.socket == platform::kInvalidSocket) return link.lastSocketError = error;
    if ((error = platform::PrepareTcp(link.socket)) != platform::kOk) return link.lastSocketError = error;
    error = platform::ConnectTimed(link.socket, addressNet, port, timeoutMs);
    if (error == platform::kOk) link.connected = 1;
    return link.lastSocketError = error;
}

int SendAll(DeviceLink &link, const uint8_t *buffer, size_t length, int timeoutMs, size_t *sentOut) {
    size_t remaining = length;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (remaining > 0) {
        int error = platform::kOk;
        // A request nearly always fits the socket's buffer: wait only when it does not.
        long sent = platform::SendSome(link.socket, buffer + (length - remaining), remaining, error);
        if (sent < 0 && error == platform::kWouldBlock) {
            platform::Wait w = platform::WaitWritable(link.socket, MsLeft(deadline), error);
            if (w == platform::Wait::TimedOut) return 2;
            if (w == platform::Wait::Ready)
                sent = platform::SendSome(link.socket, buffer + (length - remaining), remaining, error);
        }
        if (sent == 0) return 2;
        if (sent < 0) {
            link.lastSocketError = error;
            if (error == platform::kConnectionAborted || error == platform::kConnectionReset) {
                if (sentOut) *sentOut = length - remaining;
                return error;
            }
            if (MsLeft(deadline) == 0) return 2;
            continue;
        }
        remaining -= static_cast<size_t>(sent);
        deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    if (sentOut) *sentOut = length;
    link.lastSocketError = 0;
    return 0;
}

int ReceiveOnce(DeviceLink &link, uint8_t *buffer, size_t length, int timeoutMs, long *receivedOut) {
    int error = platform::kOk;
    platform::Wait w = platform::WaitReadable(link.socket, timeoutMs, error);
    if (w == platform::Wait::TimedOut) return 0;
    if (w == platform::Wait::Ready) {
        long n = platform::ReceiveSome(link.socket, buffer, length, error);
        if (n >= 0) {
            *receivedOut = n;
            return 0; // 0 bytes: the peer closed the connection
        }
    }
    link.lastSocketError = error;
    return error;
}

int ReceiveArrived(DeviceLink &link, uint8_t *buffer, size_t length, int timeoutMs) {
    int error = platform::kOk;
    long n = platform::ReceiveSome(link.socket, buffer, length, error);
    if (n == 0) return 2; // closed by the module
    if (n < 0 && error != platform::kWouldBlock) {
        link.lastSocketError = error;
        if (error == platform::kNotInitialised || error == platform::kFault ||
            error == platform::kConnectionReset)
            return error;
    }
    size_t taken = n > 0 ? static_cast<size_t>(n) : 0;
    if (taken == length) {
        link.lastSocketError = 0;
        return 0;
    }
    return ReceiveExact(link, buffer + taken, length - taken, timeoutMs, nullptr);
}

int ReceiveExact(DeviceLink &link, uint8_t *buffer, size_t length, int timeoutMs, size_t *receivedOut) {
    size_t remaining = length;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (remaining > 0) {
        long count = 0;
        int error = ReceiveOnce(link, buffer + (length - remaining), remaining, MsLeft(deadline), &count);
        if (error == 0) {
            if (count <= 0) return 2; // time-out, or closed by the module
            remaining -= static_cast<size_t>(count);
            deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
            continue;
        }
        if (error == platform::kNotInitialised || error == platform::kFault ||
            error == platform::kConnectionReset) {
            if (receivedOut) *receivedOut = length - remaining;
            return error;
        }
        if (MsLeft(deadline) == 0) return 2;
    }
    if (receivedOut) *receivedOut = length;
    link.lastSocketError = 0;
    return 0;
}

} // namespace zal
