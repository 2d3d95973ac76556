/*
 * Builds the fixed-layout records that commands send, checking every word with the argument
 * parsers before the record is filled, so bad input throws ArgumentError and no record comes back.
 * The target word decides the range a zone number may take.
 */
#include "command_records.h"

#include "arguments.h"

namespace zal::tools {

namespace {

constexpr int kHostZones            = 16;
constexpr int kModuleZones          = 8;
constexpr int kOutputChannels       = 16;
// Must match the count in ProgramDataRecord's error message, which spells out 8.
constexpr std::size_t kProgramBytes = 8;
// The module reads resetMode 0 as "the network settings too".
constexpr int32_t kResetWithNetwork = 0;
constexpr int32_t kResetKeepNetwork = 1;

} // namespace

int ParseTarget(const std::string &text) {
    // orValue is set, so the target may be written as "host" or "module" (any case) or as its
    // numeric code.
    static constexpr NamedValue kTargets[] = {{"host", TARGET_ALARM_HOST}, {"module", TARGET_M360}};
    return ParseNamed("target", text, kTargets, true);
}

TargetPara TargetRecord(const std::string &target) { return TargetPara{ParseTarget(target)}; }

BypassPara BypassRecord(const std::string &target, const std::string &zoneText) {
    const int t     = ParseTarget(target);
    const bool host = t == TARGET_ALARM_HOST;
    // The argument name carries the target, so zone 12 on the module fails with "zone on the
    // module: '12' is not a number in the range 1-8".
    const int zone  = ParseNumber(host ? "zone on the alarm host" : "zone on the module", zoneText, 1,
                                 host ? kHostZones : kModuleZones);
    return BypassPara{static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(zone)};
}

ProgramDataPara ProgramDataRecord(const std::vector<std::string> &bytes) {
    // The count is checked before any byte is parsed, so a short or long list is refused as a
    // whole.
    if (bytes.size() != kProgramBytes) {
        throw ArgumentError("data", "exactly 8 bytes (0-255 each) are needed, got " + std::to_string(bytes.size()));
    }
    ProgramDataPara record{};
    for (std::size_t i = 0; i < kProgramBytes; ++i) {
        record.data[i] = static_cast<std::uint8_t>(ParseNumber("data", bytes[i], 0, 255));
    }
    return record;
}

FactoryResetPara FactoryResetRecord(bool network) {
    // The flag is inverted into resetMode: asking for the network settings sends 0 and leaving
    // them out sends 1.
    return FactoryResetPara{network ? kResetWithNetwork : kResetKeepNetwork};
}

AlarmOutputPara AlarmOutputRecord(const std::string &channel, const std::string &action) {
    // Channel must be 1-16; "on" or "1" gives action 1, and "off" or "0" gives 0.
    return AlarmOutputPara{static_cast<std::uint8_t>(ParseNumber("channel", channel, 1, kOutputChannels)),
                           static_cast<std::uint8_t>(ParseOnOff("action", action) ? 1 : 0)};
}

} // namespace zal::tools
