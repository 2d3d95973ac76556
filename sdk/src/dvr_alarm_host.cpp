#include "dvr_alarm_host.h"

#include <cstring>
#include <new>

namespace zal {
namespace {

// Clears secrets so that the compiler cannot drop the stores.
void Wipe(void *p, size_t n) {
    volatile uint8_t *v = static_cast<volatile uint8_t *>(p);
    while (n--) *v++ = 0;
}

void KeepaliveLoop(DeviceLink *link) {
    int failures = 0;
    for (;;) {
        link->keepaliveEvent->WaitFor(link->timing.keepalivePeriodMs);
        if (link->stopRequested) return;
        int result = Transact(*link, frame::CMD_KEEPALIVE, nullptr, 0, nullptr, 0,
                              link->timing.keepaliveTimeoutMs);
        if (result != 0) {
            if (++failures >= link->timing.keepaliveFailuresForFault) {
                link->linkFault = 1;
                link->loggedIn = 0;
            }
        } else {
            failures = 0;
        }
        std::this_thread::yield();
        if (link->stopRequested) return;
    }
}

} // namespace

int DvrAlarmHost::Create(uint32_t addressNet, uint16_t port, std::unique_ptr<DvrAlarmHost> &out) {
    std::unique_ptr<DeviceLink> link;
    int result = OpenDeviceLink(addressNet, port, link);
    if (result != 0) return result;
    out.reset(new (std::nothrow) DvrAlarmHost(std::move(link)));
    return out ? 0 : -1;
}

DvrAlarmHost::DvrAlarmHost(std::unique_ptr<DeviceLink> link)
    : link_(std::move(link)), connectionCell_(new DeviceLink *(link_.get())) {}

DvrAlarmHost::~DvrAlarmHost() {
    connectionCell_.reset();
    StopKeepalive();
    if (link_) {
        // The frame buffers held the log-in payload.
        Wipe(link_->sendBuffer.get(), frame::kBufferSize);
        Wipe(link_->recvBuffer.get(), frame::kBufferSize);
    }
    link_.reset();
    Wipe(password_, sizeof password_);
    loggedIn_ = 0;
}

void DvrAlarmHost::StopKeepalive() {
    if (!link_ || !link_->keepaliveThread.joinable()) return;
    link_->stopRequested = 1;
    link_->keepaliveEvent->Set();
    link_->keepaliveThread.join();
}

int32_t DvrAlarmHost::Login(const char *userName, const char *password, int32_t timeoutMs) {
    if (!link_ || !userName || !password) return -1;
    size_t nameLength = std::strlen(userName), passwordLength = std::strlen(password);
    // Both must fit their payload fields with a terminating zero.
    if (nameLength >= kUserNameField || passwordLength >= kPasswordField) return -1;
    std::memcpy(userName_, userName, nameLength + 1);
    std::memcpy(password_, password, passwordLength + 1);

    uint8_t payload[kUserNameField + kPasswordField] = {};
    std::memcpy(payload, userName, nameLength + 1);
    std::memcpy(payload + kUserNameField, password, passwordLength + 1);
    int32_t result = Transact(*link_, frame::CMD_LOGIN, payload, sizeof payload, nullptr, 0, timeoutMs);
    Wipe(payload, sizeof payload);
    if (result == 0) {
        loginId_ = 0;
        loggedIn_ = 1;
    }
    return result;
}

int32_t DvrAlarmHost::Logout() {
    if (!loggedIn_ || !link_) return 0;
    uint8_t payload[4];
    std::memcpy(payload, &loginId_, sizeof payload);
    int32_t result = Transact(*link_, frame::CMD_LOGOUT, payload, sizeof payload, nullptr, 0,
                              link_->timing.logoutMs);
    loggedIn_ = 0;
    return result;
}

bool DvrAlarmHost::IsOnline() {
    return link_ && loggedIn_ && link_->loggedIn && !link_->linkFault;
}

bool DvrAlarmHost::StartKeepalive() {
    if (!link_) return true;
    // One keepalive thread per session: a further call leaves the running one.
    if (link_->keepaliveThread.joinable()) return false;
    link_->linkFault = 0;
    link_->keepaliveEvent.reset(new (std::nothrow) WakeEvent);
    if (!link_->keepaliveEvent) return true;
    link_->stopRequested = 0;
    try {
        link_->keepaliveThread = std::thread(KeepaliveLoop, link_.get());
    } catch (const std::system_error &) {
        return true;
    }
    return false;
}

DeviceLink **DvrAlarmHost::GetConnection() { return connectionCell_.get(); }

} // namespace zal
