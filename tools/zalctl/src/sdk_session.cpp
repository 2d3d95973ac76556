/*
 * Wraps the SDK calls in objects that throw SdkError on any nonzero result. A ModuleSession holds
 * an SdkScope member declared before its handle, so zalSdkInit runs before qmrCreate and
 * zalSdkDeInit after qmrDestory. Set and GetInto time each exchange on a steady clock and pass the
 * elapsed milliseconds to the failure text.
 */
#include "sdk_session.h"

#include <chrono>

#include "result_text.h"

namespace zalctl {

using zal::tools::ConnectResultText;
using zal::tools::ExchangeResultText;

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

} // namespace

SdkScope::SdkScope() {
    if (zalSdkInit() != 0) throw SdkError("the SDK could not start the sockets layer");
}

SdkScope::~SdkScope() { zalSdkDeInit(); }

ModuleSession::ModuleSession(const std::string &address, int port) {
    const std::int32_t result = qmrCreate(address.c_str(), port, &handle_);
    // Throwing from the constructor means the destructor never runs for a handle that was not
    // created. The SdkScope member is still destroyed.
    if (result != 0) throw SdkError(ConnectResultText(result, address, port));
}

ModuleSession::~ModuleSession() { qmrDestory(handle_); }

void ModuleSession::Set(std::int32_t type, const void *record, std::int32_t size) {
    const auto start          = Clock::now();
    const std::int32_t result = zalAlarmHostSetPara(handle_, type, record, size);
    if (result != 0) throw SdkError(ExchangeResultText(result, Since(start)));
}

void ModuleSession::GetInto(std::int32_t type, void *record, std::int32_t size) {
    const auto start          = Clock::now();
    const std::int32_t result = zalAlarmHostGetPara(handle_, type, nullptr, 0, record, size);
    if (result != 0) throw SdkError(ExchangeResultText(result, Since(start)));
}

} // namespace zalctl
