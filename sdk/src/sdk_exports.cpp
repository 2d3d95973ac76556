// The life-cycle, session and parameter exports with their front checks.
#include <new>

#include "device_registry.h"
#include "dispatch.h"
#include "dvr_alarm_host.h"
#include "platform.h"
#include "zalAlarmHost.h"

namespace zal {
namespace {

DeviceRegistry *g_registry = nullptr;

void Release(std::unique_ptr<DvrBase> session) {
    session->Logout();
    session.reset();
}

// The checks both parameter exports make, in their order; 0 when the call may
// go on, with the session's link.
int32_t FrontChecks(DeviceHandle handle, int32_t type, DeviceLink *&link) {
    if (handle == 0) return -1;
    if (!TypeInRange(type)) return -1;
    if (!g_registry) return -2;
    DvrBase *session = g_registry->Find(handle);
    if (!session) return -3;
    DeviceLink **cell = session->GetConnection();
    if (!cell) return -2;
    if (!*cell) return -1;
    link = *cell;
    return 0;
}

} // namespace

DeviceRegistry *Registry() { return g_registry; }

} // namespace zal

using namespace zal;

extern "C" {

ZAL_API int32_t ZAL_CALL zalSdkInit(void) {
    if (g_registry) return 0;
    g_registry = new (std::nothrow) DeviceRegistry;
    if (!g_registry) return -1;
    if (!platform::StartSockets()) {
        delete g_registry;
        g_registry = nullptr;
        return -1;
    }
    return 0;
}

ZAL_API int32_t ZAL_CALL zalSdkDeInit(void) {
    if (!g_registry) return 0;
    while (auto session = g_registry->RemoveLast()) Release(std::move(session));
    platform::StopSockets();
    delete g_registry;
    g_registry = nullptr;
    return 0;
}

ZAL_API int32_t ZAL_CALL qmrCreate(const char *address, int32_t port, DeviceHandle *out) {
    if (!address || !out) return -3;
    uint32_t addressNet = platform::ParseAddress(address);
    if (addressNet == 0) return -2;
    *out = 0;
    if (!g_registry) return -1;
    try {
        std::unique_ptr<DvrAlarmHost> session;
        int result = DvrAlarmHost::Create(addressNet, static_cast<uint16_t>(port), session);
        if (result != 0) return result;
        *out = g_registry->Add(std::move(session));
        return 0;
    } catch (...) {
        return -1;
    }
}

ZAL_API int32_t ZAL_CALL qmrDestory(DeviceHandle handle) {
    if (!g_registry) return -1;
    if (handle == 0) return -3;
    auto session = g_registry->Remove(handle);
    if (!session) return -1;
    Release(std::move(session));
    return 0;
}

ZAL_API int32_t ZAL_CALL qmrHello(DeviceHandle handle) {
    if (handle == 0) return -1;
    if (!g_registry) return -2;
    DvrBase *session = g_registry->Find(handle);
    if (!session) return -3;
    return session->StartKeepalive() ? 1 : 0;
}

ZAL_API int32_t ZAL_CALL zalAlarmHostSetPara(DeviceHandle handle, int32_t type, const void *record,
                                             int32_t size) {
    DeviceLink *link = nullptr;
    if (int32_t refused = FrontChecks(handle, type, link)) return refused;
    Route route = SetRoute(type);
    switch (route.payload) {
    case Payload::NoExchange: return 0;
    case Payload::None:
        return Transact(*link, route.command, nullptr, 0, nullptr, 0, link->timing.exchangeMs);
    case Payload::Record:
        if (size < 0) return -1;
        return Transact(*link, route.command, record, static_cast<size_t>(size), nullptr, 0,
                        link->timing.exchangeMs);
    }
    return -1;
}

ZAL_API int32_t ZAL_CALL zalAlarmHostGetPara(DeviceHandle handle, int32_t type, const void * /*input*/,
                                             int32_t /*inputSize*/, void *record, int32_t size) {
    DeviceLink *link = nullptr;
    if (int32_t refused = FrontChecks(handle, type, link)) return refused;
    Route route = GetRoute(type);
    if (route.payload == Payload::NoExchange) return 0;
    if (type == PARA_VERSION && (record == nullptr || size < 12)) return -1;
    return Transact(*link, route.command, nullptr, 0, record, size > 0 ? static_cast<size_t>(size) : 0,
                    link->timing.exchangeMs);
}

} // extern "C"
