/*
 * Runs one session with a module over a DeviceLink it owns. Create opens the link and wraps it.
 * Login and Logout each run one exchange while holding the link's turn. StartKeepalive hands the
 * link to the shared keepalive scheduler until StopKeepalive takes it back. The destructor and
 * Wipe clear the stored password and the used part of both frame buffers.
 */
#include "dvr_alarm_host.h"

#include "keepalive_scheduler.h"

#include <cstring>
#include <new>

namespace zal {
namespace {

// Clears secrets so that the compiler cannot drop the stores.
void Wipe(void *p, size_t n) {
    volatile uint8_t *v = static_cast<volatile uint8_t *>(p);
    while (n--) *v++ = 0;
}

} // namespace

int DvrAlarmHost::Create(uint32_t addressNet, uint16_t port, std::unique_ptr<DvrAlarmHost> &out) {
    std::unique_ptr<DeviceLink> link;
    // A failed open returns its code unchanged and leaves out untouched.
    int result = OpenDeviceLink(addressNet, port, link);
    if (result != 0) return result;
    // If the nothrow allocation fails, out is null, so the call returns -1.
    out.reset(new (std::nothrow) DvrAlarmHost(std::move(link)));
    return out ? 0 : -1;
}

DvrAlarmHost::DvrAlarmHost(std::unique_ptr<DeviceLink> link)
    : link_(std::move(link)), connectionCell_(new DeviceLink *(link_.get())) {}

DvrAlarmHost::~DvrAlarmHost() {
    connectionCell_.reset();
    // This must run before link_.reset(), since removing a started keepalive dereferences the
    // link.
    StopKeepalive();
    if (link_) {
        // The frame buffers may have held the log-in payload.
        Wipe(link_->sendBuffer.get(), link_->sendUsed);
        Wipe(link_->recvBuffer.get(), link_->recvUsed);
    }
    link_.reset();
    Wipe(password_, sizeof password_);
    loggedIn_ = 0;
}

void DvrAlarmHost::Release() {
    if (!link_) return;
    // Logging out must not wait behind an exchange in flight.
    if (loggedIn_ && link_->lock.TryEnter()) {
        LogoutHeld();
        link_->lock.Leave();
    }
    link_->Release();
    // If the scheduler held the turn in the middle of an exchange, Remove gives it back.
    StopKeepalive();
}

void DvrAlarmHost::StopKeepalive() {
    std::lock_guard<std::mutex> g(keepaliveGuard_);
    // Unstarted means nothing to remove, so a second call, from Release and then the destructor,
    // does nothing.
    if (!keepaliveStarted_) return;
    KeepaliveScheduler::Shared().Remove(*link_);
    keepaliveStarted_ = false;
}

int32_t DvrAlarmHost::Login(const char *userName, const char *password, int32_t timeoutMs) {
    if (!link_ || !userName || !password) return -1;
    size_t nameLength = std::strlen(userName), passwordLength = std::strlen(password);
    // Both must fit their payload fields with a terminating zero.
    if (nameLength >= kUserNameField || passwordLength >= kPasswordField) return -1;
    std::lock_guard<Lock> turn(link_->lock);
    std::memcpy(userName_, userName, nameLength + 1);
    std::memcpy(password_, password, passwordLength + 1);

    // The payload is a zero-filled 20-byte name field followed by an 8-byte password field; for
    // example, the name "ad" fills 'a', 'd', 0 and then 17 zeros.
    uint8_t payload[kUserNameField + kPasswordField] = {};
    std::memcpy(payload, userName, nameLength + 1);
    std::memcpy(payload + kUserNameField, password, passwordLength + 1);
    int32_t result =
        TransactHeld(*link_, frame::CMD_LOGIN, payload, sizeof payload, nullptr, 0, timeoutMs, frame::kAnyPayload);
    // The stack copy of the password is cleared whether or not the exchange succeeded.
    Wipe(payload, sizeof payload);
    if (result == 0) {
        // Every successful log-in resets the id to 0, and LogoutHeld sends it back as its 4-byte
        // payload.
        loginId_  = 0;
        loggedIn_ = 1;
    }
    return result;
}

int32_t DvrAlarmHost::Logout() {
    if (!loggedIn_ || !link_) return 0;
    std::lock_guard<Lock> turn(link_->lock);
    return LogoutHeld();
}

int32_t DvrAlarmHost::LogoutHeld() {
    uint8_t payload[4];
    int32_t id = loginId_;
    std::memcpy(payload, &id, sizeof payload);
    int32_t result = TransactHeld(*link_, frame::CMD_LOGOUT, payload, sizeof payload, nullptr, 0,
                                  link_->timing.logoutMs, frame::kAnyPayload);
    // The session counts as logged out whatever the exchange returned.
    loggedIn_      = 0;
    return result;
}

// Online needs this session's log-in flag, the link's own log-in flag (which the scheduler clears
// after enough keepalive failures) and no link fault.
bool DvrAlarmHost::IsOnline() { return link_ && loggedIn_ && link_->loggedIn && !link_->linkFault; }

bool DvrAlarmHost::StartKeepalive() {
    // As in DvrBase, true means failure: a missing or released link counts as one.
    if (!link_) return true;
    std::lock_guard<std::mutex> g(keepaliveGuard_);
    if (link_->released) return true;
    // One keepalive per session: a further call leaves the running one.
    if (keepaliveStarted_) return false;
    // Any earlier fault is cleared first, and Add returning false (no thread) comes back to the
    // caller as true.
    link_->linkFault  = 0;
    keepaliveStarted_ = KeepaliveScheduler::Shared().Add(*link_);
    return !keepaliveStarted_;
}

DeviceLink **DvrAlarmHost::GetConnection() { return connectionCell_.get(); }

} // namespace zal
