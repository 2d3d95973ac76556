// A session with one M360 module: owns its link; its keepalive runs on the
// shared scheduler.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "device_link.h"
#include "dvr_base.h"

namespace zal {

class DvrAlarmHost : public DvrBase {
public:
    static constexpr size_t kUserNameField = 20;
    static constexpr size_t kPasswordField = 8;

    // 0 and the session; -1 no memory; -2 no connection within the time-out.
    static int Create(uint32_t addressNet, uint16_t port, std::unique_ptr<DvrAlarmHost> &out);

    explicit DvrAlarmHost(std::unique_ptr<DeviceLink> link);
    ~DvrAlarmHost() override;

    int32_t Login(const char *userName, const char *password, int32_t timeoutMs) override;
    int32_t Logout() override;
    bool IsOnline() override;
    bool StartKeepalive() override;
    DeviceLink **GetConnection() override;
    void Release() override;

private:
    void StopKeepalive();
    int32_t LogoutHeld();

    std::unique_ptr<DeviceLink> link_;
    std::unique_ptr<DeviceLink *> connectionCell_;
    std::mutex keepaliveGuard_; // one keepalive start or stop at a time
    bool keepaliveStarted_ = false;
    std::atomic<uint8_t> loggedIn_{0};
    char userName_[32] = {}; // written under the link's turn
    char password_[32] = {};
    std::atomic<int32_t> loginId_{0};
};

} // namespace zal
