// The connection record of one module session: socket, frame buffers,
// sequence number, cipher mode and the exchange lock. Its keepalive is run
// by the shared scheduler (keepalive_scheduler.h).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "frame_codec.h"
#include "lock.h"
#include "platform.h"

namespace zal {

// The product's time-outs and intervals. Tests shorten them through this
// seam only; it is read when a session is created.
struct SessionTiming {
    int connectMs                 = 10000;
    int exchangeMs                = 5000;
    int logoutMs                  = 100;
    int keepalivePeriodMs         = 6000;
    int keepaliveTimeoutMs        = 1000;
    int keepaliveFailuresForFault = 5;
};
SessionTiming &DefaultSessionTiming();

// What an exchange returns when its session was released while it ran or
// waited for its turn: the handle is no longer registered.
constexpr int kReleased = -3;

struct DeviceLink {
    // Allocated by the first exchange that needs them (HaveBuffers): a session
    // that only keeps alive never touches their pages.
    std::unique_ptr<uint8_t[]> sendBuffer; // frame::kBufferSize bytes
    // A reply's header and body arrive here together in one read.
    std::unique_ptr<uint8_t[]> recvBuffer; // frame::kHeaderSize + frame::kBufferSize bytes
    uint32_t sequence          = 0;
    const uint8_t protocolByte = frame::kProtocolByte;
    uint32_t address           = 0; // network order
    uint16_t port              = 0;
    int cipherMode             = 0;
    // Replaced only by the holder of the turn, under socketGuard, so that a
    // release can shut down whatever socket is current.
    platform::Socket socket = platform::kInvalidSocket;
    std::mutex socketGuard;
    uint8_t connected   = 0;
    int lastSocketError = 0;
    // A request went out and its whole reply was not taken, or bytes came
    // that nobody asked for: the next exchange connects anew first.
    bool streamSuspect = false;
    // A reply carried its request's sequence and command: from then on every
    // reply must (FindReply). Kept across new connections: it is the module's way.
    bool echoes = false;
    // As set on the socket, or kTimeoutUnset (see platform::SendWaiting).
    int receiveTimeoutMs = platform::kTimeoutUnset;
    int sendTimeoutMs    = platform::kTimeoutUnset;
    size_t sendUsed      = 0; // bytes of each buffer ever written, wiped at release
    size_t recvUsed      = 0;
    Lock lock;
    std::atomic<bool> released{false};
    std::atomic<uint8_t> loggedIn{0};
    std::atomic<uint8_t> linkFault{1};
    SessionTiming timing = DefaultSessionTiming();

    ~DeviceLink();
    // False when the frame buffers cannot be had. Only the holder of the turn calls it.
    bool HaveBuffers();
    void CloseSocket();
    // No further exchange starts; one in flight is woken and fails at once.
    void Release();
};

// Allocates a link and connects it within its connect time-out.
// Returns 0 and the link, -1 (no memory) or -2 (no connection).
int OpenDeviceLink(uint32_t addressNet, uint16_t port, std::unique_ptr<DeviceLink> &out);

// Transport on the link's socket; see transport.cpp. Each call ends by the
// one deadline of its exchange.
using Deadline = std::chrono::steady_clock::time_point;
Deadline DeadlineIn(int timeoutMs);
// Closes the link's socket and opens a new one, non-blocking for its
// connect; invalid (error set) when that fails or the link was released.
platform::Socket FreshSocket(DeviceLink &link, int &error);
// Replaces the link's socket with a new connection. 0 when connected,
// otherwise the socket error; `connected` tells the outcome.
int ConnectWithTimeout(DeviceLink &link, uint32_t addressNet, uint16_t port, int timeoutMs);
// 0; 2 nothing or not all sent in time; 10053/10054 aborted or reset.
int SendAll(DeviceLink &link, const uint8_t *buffer, size_t length, Deadline deadline);
// One receive of up to `length` bytes: 0 and `count` above 0, or 2 (time-out
// or closed by the module), or the socket error.
int ReceiveSome(DeviceLink &link, uint8_t *buffer, size_t length, Deadline deadline, size_t &count);

// Whether the stream must be given up for a new connection before the next
// request: a connect that did not complete, an exchange ended midway, or
// bytes came that nobody asked for.
// A caller that knows the socket has nothing to read passes mayHoldBytes
// false and saves the look.
bool NeedsNewConnection(DeviceLink &link, bool mayHoldBytes = true);
// Looks through the `have` bytes received into `in` for the reply to the
// request in flight (`command`, with the link's sequence). Whole replies at
// the front that a module which echoes requests sent for another request are
// stale: they are dropped, the bytes after them moved to the front and `have`
// reduced. Returns the reply's body length once it is there whole, 0 while
// more bytes are needed, -1 when a header announces an impossible length.
long FindReply(DeviceLink &link, uint32_t command, uint8_t *in, size_t &have);
// Takes a reply frame received whole into `in`: counts it, decodes its body
// in place and hands out its status and payload (see Transact).
int TakeWholeReply(DeviceLink &link, uint8_t *in, uint32_t bodyLength, void *reply, size_t size, size_t expected);

// One request/reply exchange under the link's turn. `expected`: what a reply
// with status 0 must carry (frame::kAnyPayload, kSomeRecord or a record size).
// 0; 1..65535 module status; -1 reply missing, empty, short, incomplete, too
// large or not carrying what was expected, no new connection, a request that
// does not fit, or no memory for the frame buffers; 2/10053/10054
// when sending failed; kReleased when the link was released.
int Transact(DeviceLink &link, uint32_t command, const void *payload, size_t n, void *reply, size_t size, int timeoutMs,
             size_t expected = frame::kAnyPayload);
// The same with the turn already held by the caller.
int TransactHeld(DeviceLink &link, uint32_t command, const void *payload, size_t n, void *reply, size_t size,
                 int timeoutMs, size_t expected);

} // namespace zal
