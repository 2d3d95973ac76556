#include "result_text.h"

namespace zal::tools {

namespace {

constexpr std::int32_t kSendTimedOut = 2;
constexpr std::int32_t kAborted      = 10053;
constexpr std::int32_t kReset        = 10054;
// The SDK gives -1 both when no reply came within its 5 s exchange time-out
// and when the module closed or reset the connection or sent an empty or cut
// reply; only the latter can come this much sooner.
constexpr std::chrono::milliseconds kWellBeforeTimeOut{4500};
constexpr const char *kEndedByModule = "the module closed or reset the connection, or its reply was empty or cut short";

std::string WithResult(const std::string &words, std::int32_t result) {
    return words + " (SDK result " + std::to_string(result) + ")";
}

} // namespace

std::string ExchangeResultText(std::int32_t result, std::chrono::milliseconds elapsed) {
    if (result == -1) {
        return WithResult(elapsed < kWellBeforeTimeOut ? kEndedByModule : "no reply within 5 s", result);
    }
    return ExchangeResultText(result);
}

std::string ExchangeResultText(std::int32_t result) {
    switch (result) {
    case -1:
        return WithResult("no complete reply", result);
    case -2:
    case -3:
        return WithResult("not connected", result);
    // The SDK uses these for failed sends; a module status of the same
    // number cannot be told apart.
    case kSendTimedOut:
        return "the request could not be sent within 5 s, or the module answered status 2";
    case kAborted:
        return WithResult("connection aborted while sending", result);
    case kReset:
        return WithResult("connection reset by the module", result);
    default:
        break;
    }
    if (result > 0) return "the module answered status " + std::to_string(result);
    return WithResult("the SDK refused the call", result);
}

std::string ConnectResultText(std::int32_t result, const std::string &address, int port) {
    const std::string where = address + " port " + std::to_string(port);
    if (result == -2) return WithResult("not connected: no connection to " + where, result);
    return WithResult("not connected: the SDK could not open a session to " + where, result);
}

} // namespace zal::tools
