// The session interface: every operation has a neutral default.
#pragma once

#include <cstdint>

namespace zal {

struct DeviceLink;

class DvrBase {
public:
    virtual ~DvrBase() = default;
    virtual int32_t Login(const char * /*userName*/, const char * /*password*/, int32_t /*timeoutMs*/) { return -1; }
    virtual int32_t Logout() { return -1; }
    virtual bool IsOnline() { return false; }
    // True means failure.
    virtual bool StartKeepalive() { return true; }
    // The cell holding the connection record, or null.
    virtual DeviceLink **GetConnection() { return nullptr; }
    // Taken out of the registry: calls in flight are woken and fail, no
    // further exchange starts, the keepalive ends. Never waits for a module;
    // the session is freed when its last user lets go.
    virtual void Release() {}
};

} // namespace zal
