// The exact Home Assistant discovery messages of one module. How Home
// Assistant renders their templates: home_assistant_test.cpp.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "discovery.h"

namespace zalgate {
namespace {

using nlohmann::json;

// Builds the messages once per test for module "shop", with client id "site-a", topic prefix
// "alarms", discovery prefix "homeassistant" and "M360N V1.0.0" as the software version.
class Discovery : public ::testing::Test {
protected:
    Discovery() {
        module.id                       = "shop";
        module.name                     = "Shop front";
        settings.broker.clientId        = "site-a";
        settings.broker.topicPrefix     = "alarms";
        settings.broker.discoveryPrefix = "homeassistant";
        settings.disarmCode             = "2468";
        // topics is a member initialized before this body runs, so it is ready for
        // DiscoveryMessages.
        messages                        = DiscoveryMessages(module, settings, topics, "M360N V1.0.0");
    }

    // Finds the message on exactly this topic and parses its payload. When none matches, it
    // records a failure and returns a null json, so the caller's comparison fails as well.
    json Payload(const std::string &topic) const {
        for (const DiscoveryMessage &m : messages) {
            if (m.topic == topic) return json::parse(m.payload);
        }
        ADD_FAILURE() << "no message on " << topic;
        return {};
    }

    ModuleSettings module;
    Settings settings;
    Topics topics{"alarms"};
    std::vector<DiscoveryMessage> messages;
};

// The device identifier joins client id and module id with an underscore: "site-a" and "shop" give
// "site-a_shop".
const json kDevice     = json::parse(R"({"identifiers": ["site-a_shop"], "name": "Shop front", "model": "M360N",
                                      "manufacturer": "zalAlarmHost kit", "sw_version": "M360N V1.0.0"})");
// Lists the gateway's availability topic and the module's; with availability_mode "all", both must
// be online for an entity to be available.
const json kBothOnline = json::parse(R"([{"topic": "alarms/availability"}, {"topic": "alarms/shop/availability"}])");

// Topics come in a fixed order: the panel, then each field's channel sensors, then five single
// entities. A field starting with "host" has 16 sensors and one starting with "module" has 8. That
// gives 1 + (16+8+16+8+16) + 5 = 70 topics, and the vector comparison checks their order too.
TEST_F(Discovery, OneTopicPerEntity) {
    std::vector<std::string> expected = {"homeassistant/alarm_control_panel/site-a_shop/panel/config"};
    for (const char *field : {"host-alarm", "module-alarm", "host-bypass", "module-bypass", "host-fault"}) {
        // rfind with position 0 only matches at the start, so this is a prefix test.
        const int channels = std::string(field).rfind("host", 0) == 0 ? 16 : 8;
        for (int n = 1; n <= channels; ++n) {
            expected.push_back("homeassistant/binary_sensor/site-a_shop/" + std::string(field) + "-" +
                               std::to_string(n) + "/config");
        }
    }
    expected.push_back("homeassistant/binary_sensor/site-a_shop/module-armed/config");
    expected.push_back("homeassistant/binary_sensor/site-a_shop/programming/config");
    expected.push_back("homeassistant/sensor/site-a_shop/comm-state/config");
    expected.push_back("homeassistant/binary_sensor/site-a_shop/connectivity/config");
    expected.push_back("homeassistant/sensor/site-a_shop/last-alarm/config");
    std::vector<std::string> actual;
    for (const DiscoveryMessage &m : messages) actual.push_back(m.topic);
    EXPECT_EQ(actual, expected);
}

// A digits-only code gives the numeric keypad, and arming needs no code while disarming does. The
// state template checks host-alarm first, so an alarm shows as triggered even while armed.
TEST_F(Discovery, AlarmPanel) {
    const json expected = {
        {"name", "Alarm host"},
        {"unique_id", "site-a_shop_panel"},
        {"state_topic", "alarms/shop/state"},
        {"value_template",
         "{% if value_json['host-alarm'] != 'none' %}triggered{% elif value_json['host-armed'] == 'yes' "
         "%}armed_away{% else %}disarmed{% endif %}"},
        {"command_topic", "alarms/shop/command"},
        {"command_template", "{\"command\": {{ action | tojson }}, \"code\": {{ code | tojson }}}"},
        {"code", "REMOTE_CODE"},
        {"code_arm_required", false},
        {"code_disarm_required", true},
        {"supported_features", {"arm_away"}},
        {"availability", kBothOnline},
        {"availability_mode", "all"},
        {"qos", 1},
        {"device", kDevice},
    };
    EXPECT_EQ(Payload("homeassistant/alarm_control_panel/site-a_shop/panel/config"), expected);
}

// Only ASCII digits give REMOTE_CODE, leading zeros included. A letter, space, sign, quote or any
// non-ASCII digit gives REMOTE_CODE_TEXT.
TEST(DiscoveryCodeFormat, ANumericKeypadForDigitsOnly) {
    struct Case {
        const char *code;
        const char *format;
    };
    const Case cases[] = {{"2468", "REMOTE_CODE"},       {"0000123456", "REMOTE_CODE"}, {"12a4", "REMOTE_CODE_TEXT"},
                          {"1234 ", "REMOTE_CODE_TEXT"}, {"-1234", "REMOTE_CODE_TEXT"}, {"12\"34", "REMOTE_CODE_TEXT"},
                          {"١٢٣٤", "REMOTE_CODE_TEXT"}}; // Arabic-Indic digits: not on the keypad
    for (const Case &c : cases) EXPECT_EQ(CodeFormat(c.code), c.format) << c.code;
}

// An empty version string leaves sw_version out of every message's device, not only the panel's.
TEST_F(Discovery, NoVersionYetMeansNoSoftwareVersion) {
    for (const DiscoveryMessage &m : DiscoveryMessages(module, settings, topics, "")) {
        EXPECT_FALSE(json::parse(m.payload)["device"].contains("sw_version")) << m.topic;
    }
}

// A channel is on when its number is an item of the field's ", " separated list, so '12' matches
// only a whole item and not 112. Only the alarm sensors carry the problem device class.
TEST_F(Discovery, ChannelSensors) {
    const json alarm = {
        {"name", "Host alarm 12"},
        {"unique_id", "site-a_shop_host-alarm-12"},
        {"state_topic", "alarms/shop/state"},
        {"value_template", "{{ 'ON' if '12' in value_json['host-alarm'].split(', ') else 'OFF' }}"},
        {"device_class", "problem"},
        {"availability", kBothOnline},
        {"availability_mode", "all"},
        {"qos", 1},
        {"device", kDevice},
    };
    EXPECT_EQ(Payload("homeassistant/binary_sensor/site-a_shop/host-alarm-12/config"), alarm);
    const json bypass = {
        {"name", "Module bypass 8"},
        {"unique_id", "site-a_shop_module-bypass-8"},
        {"state_topic", "alarms/shop/state"},
        {"value_template", "{{ 'ON' if '8' in value_json['module-bypass'].split(', ') else 'OFF' }}"},
        {"availability", kBothOnline},
        {"availability_mode", "all"},
        {"qos", 1},
        {"device", kDevice},
    };
    EXPECT_EQ(Payload("homeassistant/binary_sensor/site-a_shop/module-bypass-8/config"), bypass);
}

// The connection entity reads the module's availability topic as its state and lists only the
// gateway's topic as its availability, so it stays shown and turns off when the module goes
// offline. A last-alarm text over 255 characters becomes its first 254 plus an ellipsis, 255 in
// all.
TEST_F(Discovery, ConnectivityAndLastAlarm) {
    const json connectivity = {
        {"name", "Connection"},
        {"unique_id", "site-a_shop_connectivity"},
        {"state_topic", "alarms/shop/availability"},
        {"payload_on", "online"},
        {"payload_off", "offline"},
        {"device_class", "connectivity"},
        {"entity_category", "diagnostic"},
        {"availability", {{{"topic", "alarms/availability"}}}},
        {"availability_mode", "all"},
        {"qos", 1},
        {"device", kDevice},
    };
    EXPECT_EQ(Payload("homeassistant/binary_sensor/site-a_shop/connectivity/config"), connectivity);
    const json lastAlarm = {
        {"name", "Last alarm"},
        {"unique_id", "site-a_shop_last-alarm"},
        {"state_topic", "alarms/shop/alarm"},
        {"value_template",
         "{% set text = value_json.texts.event %}{{ text if text | length <= 255 else text[:254] ~ '…' }}"},
        {"json_attributes_topic", "alarms/shop/alarm"},
        {"json_attributes_template", "{{ value_json.texts | tojson }}"},
        {"icon", "mdi:alarm-light"},
        {"availability", kBothOnline},
        {"availability_mode", "all"},
        {"qos", 1},
        {"device", kDevice},
    };
    EXPECT_EQ(Payload("homeassistant/sensor/site-a_shop/last-alarm/config"), lastAlarm);
}

// Covers the module-armed, comm-state, programming and host-fault templates; host-fault-16 is the
// last of the sixteen host fault channels.
TEST_F(Discovery, TheModulesOwnStateAndTheLink) {
    const json armed = {
        {"name", "Module armed"},
        {"unique_id", "site-a_shop_module-armed"},
        {"state_topic", "alarms/shop/state"},
        {"value_template", "{{ 'ON' if value_json['module-armed'] == 'yes' else 'OFF' }}"},
        {"icon", "mdi:shield-lock"},
        {"availability", kBothOnline},
        {"availability_mode", "all"},
        {"qos", 1},
        {"device", kDevice},
    };
    EXPECT_EQ(Payload("homeassistant/binary_sensor/site-a_shop/module-armed/config"), armed);
    const json link = {
        {"name", "Link to the alarm host"},
        {"unique_id", "site-a_shop_comm-state"},
        {"state_topic", "alarms/shop/state"},
        {"value_template", "{{ value_json['comm-state'] }}"},
        {"entity_category", "diagnostic"},
        {"icon", "mdi:serial-port"},
        {"availability", kBothOnline},
        {"availability_mode", "all"},
        {"qos", 1},
        {"device", kDevice},
    };
    EXPECT_EQ(Payload("homeassistant/sensor/site-a_shop/comm-state/config"), link);
    EXPECT_EQ(Payload("homeassistant/binary_sensor/site-a_shop/programming/config")["value_template"],
              "{{ 'ON' if value_json['programming'] == 'yes' else 'OFF' }}");
    EXPECT_EQ(Payload("homeassistant/binary_sensor/site-a_shop/host-fault-16/config")["value_template"],
              "{{ 'ON' if '16' in value_json['host-fault'].split(', ') else 'OFF' }}");
}

} // namespace
} // namespace zalgate
