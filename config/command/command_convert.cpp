/*
 * Builds command records from list positions, a tick and typed texts. Positions counted from 0
 * become the numbering the records use.
 */
#include "config/command/command_convert.h"

TargetPara TargetRecord(int targetPosition) { return TargetPara{targetPosition}; }

BypassPara BypassRecord(int targetPosition, int zonePosition) {
    // Zone position 0 becomes zone 1, while the target position is stored as it is.
    return BypassPara{static_cast<std::uint8_t>(targetPosition), static_cast<std::uint8_t>(zonePosition + 1)};
}

int BypassZoneCount(int targetPosition) { return targetPosition == TARGET_ALARM_HOST ? kHostZones : kModuleZones; }

// Ticked gives 0 and unticked gives 1.
FactoryResetPara FactoryResetRecord(bool networkTicked) { return FactoryResetPara{networkTicked ? 0 : 1}; }

AlarmOutputPara AlarmOutputRecord(int channelPosition, int actionPosition) {
    return AlarmOutputPara{static_cast<std::uint8_t>(channelPosition + 1), static_cast<std::uint8_t>(actionPosition)};
}

std::uint8_t ProgramByte(std::string_view text) {
    // Unsigned arithmetic wraps modulo 2^32, which keeps the low byte exact
    // however many digits there are.
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        // For example, "300" gives 300, whose low byte is 44. "1x" stops at the x and gives 1.
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::uint8_t>(value);
}

ProgramDataPara ProgramDataRecord(const std::array<std::string, kProgramBytes> &texts) {
    ProgramDataPara record{};
    // Each of the eight texts becomes one byte, in the order the boxes are listed.
    for (std::size_t i = 0; i < texts.size(); ++i) record.data[i] = ProgramByte(texts[i]);
    return record;
}
