/*
 * Reads the simulator's ports from environment variables.
 */
#include "test_environment.h"

#include <cstdlib>

namespace wintest {
namespace {

uint16_t PortFrom(const char *variable) {
    const char *text = std::getenv(variable);
    if (!text) return 0;
    char *end  = nullptr;
    long value = std::strtol(text, &end, 10);
    // Any trailing text, such as "80x", and an empty value (parsed as 0) both give 0.
    return (*end == '\0' && value > 0 && value <= 65535) ? static_cast<uint16_t>(value) : 0;
}

} // namespace

uint16_t SimulatorPort() { return PortFrom("ZAL_SIM_PORT"); }
uint16_t SimulatorAlarmPort() { return PortFrom("ZAL_SIM_ALARM_PORT"); }

} // namespace wintest
