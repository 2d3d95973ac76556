// One request/reply exchange over a link.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

#include "device_link.h"

namespace zal {
namespace {

using frame::kBodyHeadSize;
using frame::kBufferSize;
using frame::kHeaderSize;

// Applied before a log-in: a faulty link is connected anew.
bool Reconnect(DeviceLink &link, int timeoutMs) {
    if (!link.linkFault) return true;
    link.loggedIn = 0;
    link.CloseSocket();
    ConnectWithTimeout(link, link.address, link.port, timeoutMs);
    if (link.connected) return true;
    link.linkFault = 1;
    return false;
}

// Reads and drops an announced body that does not fit the buffer, so the
// stream stays framed. When that cannot be done in time the connection is
// taken out of use: its remaining bytes would otherwise be read as replies.
void DropOversizedBody(DeviceLink &link, uint32_t length, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    uint64_t remaining = length;
    while (remaining > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        long count = 0;
        if (left <= 0 ||
            ReceiveOnce(link, link.recvBuffer.get(), std::min<uint64_t>(remaining, kBufferSize),
                        static_cast<int>(left), &count) != 0 ||
            count <= 0) {
            platform::Shutdown(link.socket);
            return;
        }
        remaining -= static_cast<uint64_t>(count);
    }
}

} // namespace

int Transact(DeviceLink &link, uint32_t command, const void *payload, size_t n, void *reply,
             size_t size, int timeoutMs) {
    std::lock_guard<Lock> guard(link.lock);
    if ((n > 0 && payload == nullptr) || n > frame::MaxPayload(kBufferSize, link.cipherMode))
        return -1;
    if (command == frame::CMD_LOGIN && !Reconnect(link, timeoutMs)) return -1;
    if (command != frame::CMD_KEEPALIVE) link.linkFault = 1;

    uint8_t *out = link.sendBuffer.get();
    uint8_t *in = link.recvBuffer.get();
    // Modules send nothing unasked over TCP: whatever is waiting is a reply
    // to an exchange that already gave up, and must not answer this one.
    // Only an exchange that did not take its whole reply can leave one.
    if (link.replyMayBePending) platform::DiscardPending(link.socket, in, kBufferSize);
    link.replyMayBePending = true;

    size_t frameSize = frame::BuildFrame(out, kBufferSize, link.cipherMode, 0, link.sequence,
                                         command, payload, n);
    int sent = SendAll(link, out, frameSize, timeoutMs, nullptr);
    if (sent != 0) return sent;
    if (command == frame::CMD_LOGOUT) return 0;

    if (ReceiveExact(link, in, kHeaderSize, timeoutMs, nullptr) != 0) return -1;
    uint32_t bodyLength = frame::BodyLength(in);
    if (bodyLength == 0) return -1;
    if (bodyLength > frame::kMaxBody) {
        DropOversizedBody(link, bodyLength, timeoutMs);
        return -1;
    }
    if (ReceiveArrived(link, in, bodyLength, timeoutMs) != 0) return -1;
    link.replyMayBePending = false;
    ++link.sequence;

    frame::DecodeBody(in, bodyLength, link.cipherMode);
    // A body shorter than its head reads as zeros past its end.
    if (bodyLength < kBodyHeadSize) std::memset(in + bodyLength, 0, kBodyHeadSize - bodyLength);
    int result = frame::ReadBodyHead(in).status;
    if (result == 0 && reply != nullptr && size > 0 && bodyLength > kBodyHeadSize)
        std::memcpy(reply, in + kBodyHeadSize, std::min<size_t>(size, bodyLength - kBodyHeadSize));

    link.linkFault = 0;
    if (command == frame::CMD_LOGIN) {
        link.loggedIn = result == 0;
        link.linkFault = result != 0;
    }
    return result;
}

} // namespace zal
