// What the state page shows of the state record and the version record. Pure.
#pragma once

#include <array>
#include <string>

#include "zalAlarmHost.h"

// Entries of the link-state list, in record order.
inline constexpr const char *kCommStateTexts[] = {"正常", "无通信", "主机未识别M360"};

struct StateView {
    bool hostArmed        = false;
    bool moduleArmed      = false;
    bool programming      = false;
    int commStatePosition = -1; // -1: a value the list has no entry for
    std::array<bool, 16> hostBypass{};
    std::array<bool, 8> moduleBypass{};
    std::array<bool, 16> hostAlarm{};
    std::array<bool, 8> moduleAlarm{};
    std::array<bool, 16> hostFault{};
};

StateView ViewOfState(const AlarmHostStatePara &state);

// The text up to the first zero byte, never beyond the 32-byte field.
std::string VersionText(const VersionPara &version);
