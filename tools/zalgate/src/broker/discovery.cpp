/*
 * Builds the Home Assistant MQTT discovery configs for one module's device and for the gateway's
 * own log-health sensor. Builder stamps each entity's config with the fields every entity shares:
 * a unique id, the device, availability on both the gateway and the module, and at-least-once QoS.
 * It then files the config under a discovery topic made of the prefix, component, node and object.
 * DiscoveryMessages adds, per module, an alarm panel, 64 channel sensors, two yes/no sensors, the
 * link state, connectivity and the last alarm: 70 messages. The log-health sensor is built apart,
 * on a device of the gateway's own.
 */
#include "discovery.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zalgate {

namespace {

using nlohmann::json;

// Channels are numbered from 1: the host's sensors go 1 to 16, the module's 1 to 8.
constexpr int kHostChannels   = 16;
constexpr int kModuleChannels = 8;

// The state's armed and alarm fields in Home Assistant's words.
constexpr const char *kPanelState = "{% if value_json['host-alarm'] != 'none' %}triggered"
                                    "{% elif value_json['host-armed'] == 'yes' %}armed_away"
                                    "{% else %}disarmed{% endif %}";

// Home Assistant renders this with the button's payload as `action` and what
// was typed as `code` (none when arming); the gateway reads ARM_AWAY and
// DISARM as commands for the alarm host. tojson quotes and escapes.
constexpr const char *kPanelCommand = R"({"command": {{ action | tojson }}, "code": {{ code | tojson }}})";

// Home Assistant refuses a state longer than 255 characters and keeps the
// old one; a status report's text is longer. The whole text is an attribute.
constexpr const char *kLastAlarmState = "{% set text = value_json.texts.event %}"
                                        "{{ text if text | length <= 255 else text[:254] ~ '…' }}";

class Builder {
public:
    // With client id "gw" and module id "hall", the node is "gw_hall", which names the device and
    // prefixes every unique id and topic.
    Builder(const ModuleSettings &module, const Settings &settings, const Topics &topics, const std::string &version)
        : module_(module), settings_(settings), topics_(topics), version_(version),
          node_(settings.broker.clientId + "_" + module.id) {}

    void Add(const std::string &component, const std::string &object, json config) {
        // Each entity's unique id is the node plus its object, e.g. "gw_hall_host-alarm-3".
        config["unique_id"] = node_ + "_" + object;
        config["device"]    = {{"identifiers", json::array({node_})},
                               {"name", module_.name},
                               {"model", "M360N"},
                               {"manufacturer", "zalAlarmHost kit"}};
        // The device carries no software version while the version is empty.
        if (!version_.empty()) config["device"]["sw_version"] = version_;
        // Only a config without its own list gets the pair, so the connectivity sensor keeps its
        // gateway-only one.
        if (!config.contains("availability")) config["availability"] = Availability();
        // "all" makes the entity available only while every listed topic says online.
        config["availability_mode"] = "all";
        config["qos"]               = kAtLeastOnce;
        // The topic is prefix/component/node/object/config, e.g.
        // <prefix>/binary_sensor/gw_hall/host-alarm-3/config.
        messages_.push_back(
            {settings_.broker.discoveryPrefix + "/" + component + "/" + node_ + "/" + object + "/config",
             config.dump()});
    }

    // The gateway and the module both online.
    json Availability() const {
        return json::array({{{"topic", topics_.Gateway()}}, {{"topic", topics_.Availability(module_.id)}}});
    }

    // ON while channel `n` is listed in the state's `field`.
    void ChannelSensor(const std::string &field, const std::string &words, int n, const char *deviceClass) {
        const std::string object = field + "-" + std::to_string(n);
        // The field is split on ", " and searched for n as a whole item: with "3, 11", channel 1
        // is OFF while 3 and 11 are ON.
        json config              = {{"name", words + " " + std::to_string(n)},
                                    {"state_topic", topics_.State(module_.id)},
                                    {"value_template", "{{ 'ON' if '" + std::to_string(n) + "' in value_json['" + field +
                                                           "'].split(', ') else 'OFF' }}"}};
        // Bypass sensors pass nullptr and get no device class.
        if (deviceClass != nullptr) config["device_class"] = deviceClass;
        Add("binary_sensor", object, std::move(config));
    }

    // ON while the state's yes/no `field` says yes.
    void YesSensor(const std::string &field, const std::string &name, const char *icon) {
        Add("binary_sensor", field,
            {{"name", name},
             {"state_topic", topics_.State(module_.id)},
             {"value_template", "{{ 'ON' if value_json['" + field + "'] == 'yes' else 'OFF' }}"},
             {"icon", icon}});
    }

    // Moves the list out: call it once, after the last Add.
    std::vector<DiscoveryMessage> Take() { return std::move(messages_); }

private:
    const ModuleSettings &module_;
    const Settings &settings_;
    const Topics &topics_;
    const std::string &version_;
    const std::string node_;
    std::vector<DiscoveryMessage> messages_;
};

} // namespace

std::string CodeFormat(const std::string &disarmCode) {
    // Non-empty and digits only: "1234" gives REMOTE_CODE, while "12a4" or an empty code gives
    // REMOTE_CODE_TEXT.
    const bool digits = !disarmCode.empty() &&
                        std::all_of(disarmCode.begin(), disarmCode.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? "REMOTE_CODE" : "REMOTE_CODE_TEXT";
}

std::vector<DiscoveryMessage> DiscoveryMessages(const ModuleSettings &module, const Settings &settings,
                                                const Topics &topics, const std::string &version) {
    Builder b(module, settings, topics, version);
    // No code is asked when arming, matching kPanelCommand, which then sends none; the disarm code
    // itself is checked by the command parser.
    b.Add("alarm_control_panel", "panel",
          {{"name", "Alarm host"},
           {"state_topic", topics.State(module.id)},
           {"value_template", kPanelState},
           {"command_topic", topics.Command(module.id)},
           {"command_template", kPanelCommand},
           {"code", CodeFormat(settings.disarmCode)},
           {"code_arm_required", false},
           {"code_disarm_required", true},
           {"supported_features", json::array({"arm_away"})}});
    for (int n = 1; n <= kHostChannels; ++n) b.ChannelSensor("host-alarm", "Host alarm", n, "problem");
    for (int n = 1; n <= kModuleChannels; ++n) b.ChannelSensor("module-alarm", "Module alarm", n, "problem");
    for (int n = 1; n <= kHostChannels; ++n) b.ChannelSensor("host-bypass", "Host bypass", n, nullptr);
    for (int n = 1; n <= kModuleChannels; ++n) b.ChannelSensor("module-bypass", "Module bypass", n, nullptr);
    for (int n = 1; n <= kHostChannels; ++n) b.ChannelSensor("host-fault", "Host fault", n, "problem");
    // These read "module-armed" and "programming" from the same state message as yes/no.
    b.YesSensor("module-armed", "Module armed", "mdi:shield-lock");
    b.YesSensor("programming", "Programming mode", "mdi:wrench");
    // Shows the state's comm-state text as it stands, with no mapping.
    b.Add("sensor", "comm-state",
          {{"name", "Link to the alarm host"},
           {"state_topic", topics.State(module.id)},
           {"value_template", "{{ value_json['comm-state'] }}"},
           {"entity_category", "diagnostic"},
           {"icon", "mdi:serial-port"}});
    // Connectivity shows offline too, so only the gateway's availability counts.
    b.Add("binary_sensor", "connectivity",
          {{"name", "Connection"},
           {"state_topic", topics.Availability(module.id)},
           {"payload_on", "online"},
           {"payload_off", "offline"},
           {"device_class", "connectivity"},
           {"entity_category", "diagnostic"},
           {"availability", json::array({{{"topic", topics.Gateway()}}})}});
    // The state is the event text cut to 255 characters by kLastAlarmState; the whole texts object
    // goes into the attributes, read from the same alarm topic.
    b.Add("sensor", "last-alarm",
          {{"name", "Last alarm"},
           {"state_topic", topics.Alarm(module.id)},
           {"value_template", kLastAlarmState},
           {"json_attributes_topic", topics.Alarm(module.id)},
           {"json_attributes_template", "{{ value_json.texts | tojson }}"},
           {"icon", "mdi:alarm-light"}});
    return b.Take();
}

DiscoveryMessage LogHealthDiscovery(const BrokerSettings &broker, const Topics &topics) {
    // Not made by Builder, so it has no module and its availability is the gateway's alone; with
    // client id "gw" the node is "gw_gateway".
    const std::string node = broker.clientId + "_gateway";
    const json config      = {{"name", "Alarm log"},
                              {"unique_id", node + "_log"},
                              {"state_topic", topics.GatewayLog()},
                              {"value_template", "{{ value_json.state }}"},
                              {"json_attributes_topic", topics.GatewayLog()},
                              {"entity_category", "diagnostic"},
                              {"icon", "mdi:database-alert"},
                              {"availability", json::array({{{"topic", topics.Gateway()}}})},
                              {"qos", kAtLeastOnce},
                              {"device",
                               {{"identifiers", json::array({node})},
                                {"name", "zalgate " + broker.clientId},
                                {"model", "zalgate"},
                                {"manufacturer", "zalAlarmHost kit"}}}};
    // Filed as <prefix>/sensor/gw_gateway/log/config.
    return {broker.discoveryPrefix + "/sensor/" + node + "/log/config", config.dump()};
}

} // namespace zalgate
