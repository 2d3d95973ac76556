// Home Assistant MQTT discovery: the retained config messages that make one
// device per module with an alarm panel, binary sensors for the channels'
// alarms, bypasses and faults and for the module's own armed state and
// programming mode, the link and connectivity states and the last alarm's
// text. Pure.
#pragma once

#include <string>
#include <vector>

#include "settings.h"
#include "topics.h"

namespace zalgate {

struct DiscoveryMessage {
    std::string topic;
    std::string payload; // JSON
};

// `version` is the module's version text, empty while unknown.
std::vector<DiscoveryMessage> DiscoveryMessages(const ModuleSettings &module, const Settings &settings,
                                                const Topics &topics, const std::string &version);

// Home Assistant's keypad for the disarm code: digits only, or any text.
std::string CodeFormat(const std::string &disarmCode);

// The gateway's own device: a sensor for the alarm log's health.
DiscoveryMessage LogHealthDiscovery(const BrokerSettings &broker, const Topics &topics);

} // namespace zalgate
