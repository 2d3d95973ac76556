// The connection record of one module session: socket, frame buffers,
// sequence number, cipher mode, the exchange lock and the keepalive state.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "frame_codec.h"
#include "lock.h"
#include "platform.h"

namespace zal {

// The product's time-outs and intervals. Tests shorten them through this
// seam only; it is read when a session is created.
struct SessionTiming {
    int connectMs = 10000;
    int exchangeMs = 5000;
    int logoutMs = 100;
    int keepalivePeriodMs = 6000;
    int keepaliveTimeoutMs = 1000;
    int keepaliveFailuresForFault = 5;
};
SessionTiming &DefaultSessionTiming();

// The keepalive thread's auto-reset wake-up event.
class WakeEvent {
public:
    void Set();
    // True when set within timeoutMs; resets it.
    bool WaitFor(int timeoutMs);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool set_ = false;
};

struct DeviceLink {
    std::unique_ptr<uint8_t[]> sendBuffer;
    std::unique_ptr<uint8_t[]> recvBuffer;
    uint32_t sequence = 0;
    const uint8_t protocolByte = frame::kProtocolByte;
    uint32_t address = 0; // network order
    uint16_t port = 0;
    int cipherMode = 0;
    platform::Socket socket = platform::kInvalidSocket;
    uint8_t connected = 0;
    int lastSocketError = 0;
    bool replyMayBePending = false; // an exchange ended without taking its whole reply
    Lock lock;
    std::atomic<uint8_t> loggedIn{0};
    std::atomic<uint8_t> stopRequested{0};
    std::unique_ptr<WakeEvent> keepaliveEvent;
    std::thread keepaliveThread;
    std::atomic<uint8_t> linkFault{1};
    SessionTiming timing = DefaultSessionTiming();

    ~DeviceLink();
    void CloseSocket();
};

// Allocates a link and connects it within its connect time-out.
// Returns 0 and the link, -1 (no memory) or -2 (no connection).
int OpenDeviceLink(uint32_t addressNet, uint16_t port, std::unique_ptr<DeviceLink> &out);

// Transport on the link's socket; see transport.cpp.
int ConnectWithTimeout(DeviceLink &link, uint32_t addressNet, uint16_t port, int timeoutMs);
int SendAll(DeviceLink &link, const uint8_t *buffer, size_t length, int timeoutMs, size_t *sentOut);
int ReceiveOnce(DeviceLink &link, uint8_t *buffer, size_t length, int timeoutMs, long *receivedOut);
int ReceiveExact(DeviceLink &link, uint8_t *buffer, size_t length, int timeoutMs, size_t *receivedOut);
// ReceiveExact for bytes that have most likely arrived already (a reply body
// behind its header): takes what is there before it waits.
int ReceiveArrived(DeviceLink &link, uint8_t *buffer, size_t length, int timeoutMs);

// One request/reply exchange under the link's lock.
// 0; 1..65535 module status; -1 reply missing, empty, incomplete or too large,
// or a request that does not fit; 2/10053/10054 when sending failed.
int Transact(DeviceLink &link, uint32_t command, const void *payload, size_t n, void *reply,
             size_t size, int timeoutMs);

} // namespace zal
