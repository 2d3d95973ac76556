/*
 * Holds the shared default timings, socket teardown, lazy frame buffers and link creation. Every
 * socket change here happens under socketGuard.
 */
#include "device_link.h"

#include <new>

namespace zal {

SessionTiming &DefaultSessionTiming() {
    static SessionTiming timing;
    return timing;
}

// Clearing connected makes the next exchange connect anew.
void DeviceLink::CloseSocket() {
    std::lock_guard<std::mutex> g(socketGuard);
    platform::Close(socket);
    socket          = platform::kInvalidSocket;
    connected       = 0;
    lastSocketError = 0;
}

void DeviceLink::Release() {
    // Set before the lock is taken, so an exchange that checks it stops. The shutdown wakes a
    // blocked one.
    released = true;
    std::lock_guard<std::mutex> g(socketGuard);
    platform::Shutdown(socket);
}

DeviceLink::~DeviceLink() { CloseSocket(); }

bool DeviceLink::HaveBuffers() {
    // If one allocation fails, the next call allocates both again.
    if (sendBuffer && recvBuffer) return true;
    sendBuffer.reset(new (std::nothrow) uint8_t[frame::kBufferSize]);
    recvBuffer.reset(new (std::nothrow) uint8_t[frame::kHeaderSize + frame::kBufferSize]);
    return sendBuffer && recvBuffer;
}

int OpenDeviceLink(uint32_t addressNet, uint16_t port, std::unique_ptr<DeviceLink> &out) {
    std::unique_ptr<DeviceLink> link(new (std::nothrow) DeviceLink);
    if (!link) return -1;
    link->address = addressNet;
    link->port    = port;
    // The result is ignored; connected alone decides.
    ConnectWithTimeout(*link, addressNet, port, link->timing.connectMs);
    if (!link->connected) return -2; // the link's destructor closes the socket
    out = std::move(link);
    return 0;
}

} // namespace zal
