#include "device_link.h"

#include <chrono>
#include <new>

namespace zal {

SessionTiming &DefaultSessionTiming() {
    static SessionTiming timing;
    return timing;
}

void WakeEvent::Set() {
    {
        std::lock_guard<std::mutex> g(mutex_);
        set_ = true;
    }
    cv_.notify_one();
}

bool WakeEvent::WaitFor(int timeoutMs) {
    std::unique_lock<std::mutex> g(mutex_);
    bool was = cv_.wait_for(g, std::chrono::milliseconds(timeoutMs), [this] { return set_; });
    set_ = false;
    return was;
}

void DeviceLink::CloseSocket() {
    platform::Close(socket);
    socket = platform::kInvalidSocket;
    connected = 0;
    lastSocketError = 0;
}

DeviceLink::~DeviceLink() { CloseSocket(); }

int OpenDeviceLink(uint32_t addressNet, uint16_t port, std::unique_ptr<DeviceLink> &out) {
    std::unique_ptr<DeviceLink> link(new (std::nothrow) DeviceLink);
    if (!link) return -1;
    link->address = addressNet;
    link->port = port;
    link->sendBuffer.reset(new (std::nothrow) uint8_t[frame::kBufferSize]);
    link->recvBuffer.reset(new (std::nothrow) uint8_t[frame::kBufferSize]);
    if (!link->sendBuffer || !link->recvBuffer) return -1;
    ConnectWithTimeout(*link, addressNet, port, link->timing.connectMs);
    if (!link->connected) return -2; // the link's destructor closes the socket
    out = std::move(link);
    return 0;
}

} // namespace zal
