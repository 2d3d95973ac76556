#include "sdk_session.h"

#include "result_text.h"

namespace zalctl {

SdkScope::SdkScope() {
    if (zalSdkInit() != 0) throw SdkError("the SDK could not start the sockets layer");
}

SdkScope::~SdkScope() { zalSdkDeInit(); }

ModuleSession::ModuleSession(const std::string &address, int port) {
    const std::int32_t result = qmrCreate(address.c_str(), port, &handle_);
    if (result != 0) throw SdkError(ConnectResultText(result, address, port));
}

ModuleSession::~ModuleSession() { qmrDestory(handle_); }

void ModuleSession::Set(std::int32_t type, const void *record, std::int32_t size) {
    const std::int32_t result = zalAlarmHostSetPara(handle_, type, record, size);
    if (result != 0) throw SdkError(ExchangeResultText(result));
}

void ModuleSession::GetInto(std::int32_t type, void *record, std::int32_t size) {
    const std::int32_t result = zalAlarmHostGetPara(handle_, type, nullptr, 0, record, size);
    if (result != 0) throw SdkError(ExchangeResultText(result));
}

}  // namespace zalctl
