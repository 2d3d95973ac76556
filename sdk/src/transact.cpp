// One request/reply exchange over a link.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "device_link.h"

namespace zal {
namespace {

using frame::kBodyHeadSize;
using frame::kBufferSize;
using frame::kHeaderSize;

bool Reconnect(DeviceLink &link, int timeoutMs) {
    link.loggedIn = 0;
    ConnectWithTimeout(link, link.address, link.port, timeoutMs);
    link.streamSuspect = !link.connected;
    return link.connected;
}

// A module that once echoed its request's sequence and command in a reply is
// held to it: a reply that does not is an earlier request's, sent twice or
// late. A module that never echoed is taken at its word, as is a reply too
// short to have a head.
bool IsStale(DeviceLink &link, const uint8_t *body, uint32_t bodyLength, uint32_t command) {
    if (bodyLength < kBodyHeadSize) return false;
    const frame::BodyHead head = frame::ReadWireBodyHead(body, link.cipherMode);
    if (head.sequence == link.sequence && head.command == command) {
        link.echoes = true;
        return false;
    }
    return link.echoes;
}

// Reads the reply to `command`, header and body, into `in`: its body length,
// or 0 when it did not arrive whole in time or a header announced an
// impossible length. Bytes read past the frame leave the stream suspect.
uint32_t ReceiveReply(DeviceLink &link, uint32_t command, uint8_t *in, Deadline deadline) {
    const size_t capacity = kHeaderSize + kBufferSize;
    size_t have           = 0;
    for (;;) {
        const long found = FindReply(link, command, in, have);
        if (found < 0) return 0;
        if (found > 0) {
            link.streamSuspect = have > kHeaderSize + static_cast<size_t>(found);
            return static_cast<uint32_t>(found);
        }
        size_t count = 0;
        if (ReceiveSome(link, in + have, capacity - have, deadline, count) != 0) return 0;
        have += count;
        link.recvUsed = std::max(link.recvUsed, have);
    }
}

} // namespace

// Not every module echoes its requests (and a retried request carries the
// same sequence number again), so a stream that may hold a reply nobody waits
// for any more, or bytes nobody asked for, is given up for a new connection.
bool NeedsNewConnection(DeviceLink &link, bool mayHoldBytes) {
    if (link.streamSuspect || !link.connected) return true;
    return mayHoldBytes && platform::Peek(link.socket) == platform::Pending::Bytes;
}

long FindReply(DeviceLink &link, uint32_t command, uint8_t *in, size_t &have) {
    for (;;) {
        if (have < kHeaderSize) return 0;
        const uint32_t bodyLength = frame::BodyLength(in);
        if (bodyLength == 0 || bodyLength > frame::kMaxBody) return -1;
        const size_t frameSize = kHeaderSize + bodyLength;
        if (have < frameSize) return 0;
        if (!IsStale(link, in + kHeaderSize, bodyLength, command)) return static_cast<long>(bodyLength);
        std::memmove(in, in + frameSize, have - frameSize);
        have -= frameSize;
    }
}

int TakeWholeReply(DeviceLink &link, uint8_t *in, uint32_t bodyLength, void *reply, size_t size, size_t expected) {
    ++link.sequence;
    uint8_t *body = in + kHeaderSize;
    frame::DecodeBody(body, bodyLength, link.cipherMode);
    // Without a whole head there is no status to believe.
    if (bodyLength < kBodyHeadSize) return -1;
    int result = frame::ReadBodyHead(body).status;
    if (result != 0) return result;
    // A read answered without its record, or with a record of another size,
    // has nothing to give the caller. Such a reply is most likely an earlier
    // request's from a module that echoes nothing, and this one's may still
    // come: the stream is not trusted any more.
    if (!frame::PayloadFits(expected, bodyLength, link.cipherMode)) {
        link.streamSuspect = true;
        return -1;
    }
    if (reply != nullptr && size > 0)
        std::memcpy(reply, body + kBodyHeadSize, std::min<size_t>(size, bodyLength - kBodyHeadSize));
    return 0;
}

int Transact(DeviceLink &link, uint32_t command, const void *payload, size_t n, void *reply, size_t size, int timeoutMs,
             size_t expected) {
    std::lock_guard<Lock> turn(link.lock);
    return TransactHeld(link, command, payload, n, reply, size, timeoutMs, expected);
}

int TransactHeld(DeviceLink &link, uint32_t command, const void *payload, size_t n, void *reply, size_t size,
                 int timeoutMs, size_t expected) {
    // A call woken by a release reports that, not the broken exchange.
    auto failed = [&link](int code) { return link.released ? kReleased : code; };
    if (link.released) return kReleased;
    if ((n > 0 && payload == nullptr) || n > frame::MaxPayload(kBufferSize, link.cipherMode) || !link.HaveBuffers())
        return -1;
    if (command == frame::CMD_LOGIN) {
        if ((link.linkFault || NeedsNewConnection(link)) && !Reconnect(link, timeoutMs)) {
            link.linkFault = 1;
            return failed(-1);
        }
    } else if (NeedsNewConnection(link)) {
        // The keepalive stays within its own short time-out.
        int connectMs = command == frame::CMD_KEEPALIVE ? timeoutMs : link.timing.connectMs;
        if (!Reconnect(link, connectMs)) {
            link.linkFault = 1;
            return failed(-1);
        }
    }
    if (command != frame::CMD_KEEPALIVE) link.linkFault = 1;

    uint8_t *out     = link.sendBuffer.get();
    uint8_t *in      = link.recvBuffer.get();
    size_t frameSize = frame::BuildFrame(out, kBufferSize, link.cipherMode, 0, link.sequence, command, payload, n);
    link.sendUsed    = std::max(link.sendUsed, frameSize);
    const Deadline deadline = DeadlineIn(timeoutMs);
    link.streamSuspect      = true;
    int sent                = SendAll(link, out, frameSize, deadline);
    if (sent != 0) return failed(sent);
    if (command == frame::CMD_LOGOUT) {
        link.streamSuspect = false; // no reply is read; one that comes is caught as unasked
        return 0;
    }

    uint32_t bodyLength = ReceiveReply(link, command, in, deadline);
    if (bodyLength == 0) return failed(-1);
    int result = TakeWholeReply(link, in, bodyLength, reply, size, expected);
    if (result < 0) return result;

    link.linkFault = 0;
    if (command == frame::CMD_LOGIN) {
        link.loggedIn  = result == 0;
        link.linkFault = result != 0;
    }
    return result;
}

} // namespace zal
