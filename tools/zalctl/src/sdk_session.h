// The SDK calls zalctl makes, with their failures turned into exceptions
// that carry the result in words.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "cli_context.h"
#include "zalAlarmHost.h"

namespace zalctl {

class SdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// zalSdkInit for the lifetime of the object.
class SdkScope {
public:
    SdkScope();  // throws SdkError
    ~SdkScope(); // zalSdkDeInit
    SdkScope(const SdkScope &)            = delete;
    SdkScope &operator=(const SdkScope &) = delete;
};

// One connected module session.
class ModuleSession {
public:
    ModuleSession(const std::string &address, int port); // throws SdkError
    ~ModuleSession();
    ModuleSession(const ModuleSession &)            = delete;
    ModuleSession &operator=(const ModuleSession &) = delete;

    // zalAlarmHostSetPara; throws SdkError on any result but 0.
    void Set(std::int32_t type, const void *record, std::int32_t size);

    // zalAlarmHostGetPara into a zeroed record, so a short reply leaves zeros.
    template <typename Record> Record Get(std::int32_t type) {
        Record record{};
        GetInto(type, &record, static_cast<std::int32_t>(sizeof record));
        return record;
    }

private:
    void GetInto(std::int32_t type, void *record, std::int32_t size);

    SdkScope sdk_;
    DeviceHandle handle_ = 0;
};

// Checks --address and --port and connects. Call after every other argument
// has been checked, so that bad input sends nothing.
ModuleSession Connect(const zal::tools::CliContext &context);

} // namespace zalctl
