// The life-cycle, session and parameter exports with their front checks.
#include <mutex>
#include <new>
#include <vector>

#include "device_registry.h"
#include "dispatch.h"
#include "dvr_alarm_host.h"
#include "platform.h"
#include "zalAlarmHost.h"

namespace zal {
namespace {

// Serialises start-up and clean-up of the kit; the registry guards itself.
std::mutex g_lifeCycle;

void Release(const DeviceRegistry::Session &session) { session->Release(); }

// A missing cell or link counts as not released.
bool Released(DvrBase &session) {
    DeviceLink **cell = session.GetConnection();
    return cell && *cell && (*cell)->released;
}

// The checks both parameter exports make, in their order; 0 when the call may
// go on, with the session (held for the call) and its link.
int32_t FrontChecks(DeviceHandle handle, int32_t type, DeviceRegistry::Session &session, DeviceLink *&link) {
    // The order fixes which code a caller sees: handle 0 gives -1 even with the kit closed, an
    // unknown handle -3, a session without a cell -2, and an empty cell -1.
    if (handle == 0) return -1;
    if (!TypeInRange(type)) return -1;
    if (!Registry().IsOpen()) return -2;
    // The caller's session variable holds the session until the export returns, so link stays
    // valid for the exchange.
    session = Registry().Find(handle);
    if (!session) return -3;
    DeviceLink **cell = session->GetConnection();
    if (!cell) return -2;
    if (!*cell) return -1;
    link = *cell;
    return 0;
}

} // namespace
} // namespace zal

using namespace zal;

extern "C" {

ZAL_API int32_t ZAL_CALL zalSdkInit(void) {
    std::lock_guard<std::mutex> g(g_lifeCycle);
    // A second init returns 0 without starting sockets again, so the one StopSockets of de-init
    // balances it.
    if (Registry().IsOpen()) return 0;
    if (!platform::StartSockets()) return -1;
    Registry().Open();
    return 0;
}

ZAL_API int32_t ZAL_CALL zalSdkDeInit(void) {
    std::lock_guard<std::mutex> g(g_lifeCycle);
    if (!Registry().IsOpen()) return 0;
    std::vector<DeviceRegistry::Session> sessions = Registry().Close();
    // Releases in reverse order of the registry's list.
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) Release(*it);
    sessions.clear(); // sessions still in use by a call are freed when it returns
    platform::StopSockets();
    return 0;
}

ZAL_API int32_t ZAL_CALL qmrCreate(const char *address, int32_t port, DeviceHandle *out) {
    if (!address || !out) return -3;
    uint32_t addressNet = platform::ParseAddress(address);
    if (addressNet == 0) return -2;
    *out                      = 0;
    // Read before the open check and passed to Add, so a de-init (and re-init) between here and
    // Add makes Add refuse with 0.
    const uint64_t generation = Registry().Generation();
    if (!Registry().IsOpen()) return -1;
    try {
        std::unique_ptr<DvrAlarmHost> created;
        int result = DvrAlarmHost::Create(addressNet, static_cast<uint16_t>(port), created);
        if (result != 0) return result;
        DeviceRegistry::Session session(std::move(created));
        DeviceHandle handle = Registry().Add(session, generation);
        if (handle == 0) { // the kit was shut down meanwhile
            Release(session);
            return -1;
        }
        *out = handle;
        return 0;
    } catch (...) {
        return -1;
    }
}

ZAL_API int32_t ZAL_CALL qmrDestory(DeviceHandle handle) {
    // Unlike the other exports, a closed kit is checked before the handle, so handle 0 on a closed
    // kit gives -1.
    if (!Registry().IsOpen()) return -1;
    if (handle == 0) return -3;
    // Removed first, so a later Find on this handle fails while the release runs.
    auto session = Registry().Remove(handle);
    if (!session) return -1;
    Release(session);
    return 0;
}

ZAL_API int32_t ZAL_CALL qmrHello(DeviceHandle handle) {
    if (handle == 0) return -1;
    if (!Registry().IsOpen()) return -2;
    auto session = Registry().Find(handle);
    if (!session) return -3;
    // 0 when keep-alive does not start; otherwise -3 if the link was released meanwhile, else 1.
    if (!session->StartKeepalive()) return 0;
    return Released(*session) ? -3 : 1;
}

ZAL_API int32_t ZAL_CALL zalAlarmHostSetPara(DeviceHandle handle, int32_t type, const void *record, int32_t size) {
    DeviceRegistry::Session session;
    DeviceLink *link = nullptr;
    if (int32_t refused = FrontChecks(handle, type, session, link)) return refused;
    Route route = SetRoute(type);
    switch (route.payload) {
    // Accepted with no traffic to the module.
    case Payload::NoExchange:
        return 0;
    case Payload::None:
        return Transact(*link, route.command, nullptr, 0, nullptr, 0, link->timing.exchangeMs);
    case Payload::Record:
        if (size < 0) return -1;
        return Transact(*link, route.command, record, static_cast<size_t>(size), nullptr, 0, link->timing.exchangeMs);
    }
    // Reached only for a payload value outside the three cases.
    return -1;
}

ZAL_API int32_t ZAL_CALL zalAlarmHostGetPara(DeviceHandle handle, int32_t type, const void * /*input*/,
                                             int32_t /*inputSize*/, void *record, int32_t size) {
    DeviceRegistry::Session session;
    DeviceLink *link = nullptr;
    if (int32_t refused = FrontChecks(handle, type, session, link)) return refused;
    Route route = GetRoute(type);
    if (route.payload == Payload::NoExchange) return 0;
    // The version record needs a buffer of at least 12 bytes; a negative size elsewhere is passed
    // on as a capacity of 0.
    if (type == PARA_VERSION && (record == nullptr || size < 12)) return -1;
    return Transact(*link, route.command, nullptr, 0, record, size > 0 ? static_cast<size_t>(size) : 0,
                    link->timing.exchangeMs, route.reply);
}

} // extern "C"
