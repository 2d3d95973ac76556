// Home Assistant MQTT discovery: the retained config messages that make one
// device per module with an alarm panel, a binary sensor per channel alarm
// and bypass, a connectivity sensor and the last alarm's text. Pure.
#pragma once

#include <string>
#include <vector>

#include "settings.h"
#include "topics.h"

namespace zalgate {

struct DiscoveryMessage {
    std::string topic;
    std::string payload;  // JSON
};

std::vector<DiscoveryMessage> DiscoveryMessages(const ModuleSettings &module, const BrokerSettings &broker,
                                                const Topics &topics);

// The gateway's own device: a sensor for the alarm log's health.
DiscoveryMessage LogHealthDiscovery(const BrokerSettings &broker, const Topics &topics);

}  // namespace zalgate
