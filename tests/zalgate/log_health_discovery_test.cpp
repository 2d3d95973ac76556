// Home Assistant's sensor for the alarm log's health: on the gateway's own
// device, reading the retained health message.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "discovery.h"

namespace zalgate {
namespace {

TEST(LogHealthDiscovery, ASensorOfTheGatewayReadsTheHealthTopic) {
    BrokerSettings broker;
    broker.clientId        = "site-a";
    broker.discoveryPrefix = "homeassistant";
    const Topics topics("alarms");
    const DiscoveryMessage m = LogHealthDiscovery(broker, topics);
    EXPECT_EQ(m.topic, "homeassistant/sensor/site-a_gateway/log/config");
    const auto config = nlohmann::json::parse(m.payload);
    EXPECT_EQ(config["state_topic"], "alarms/gateway/log");
    EXPECT_EQ(config["json_attributes_topic"], "alarms/gateway/log");
    EXPECT_EQ(config["value_template"], "{{ value_json.state }}");
    EXPECT_EQ(config["unique_id"], "site-a_gateway_log");
    EXPECT_EQ(config["device"]["identifiers"], nlohmann::json::array({"site-a_gateway"}));
    EXPECT_EQ(config["qos"], 1);
    EXPECT_EQ(config["availability"], nlohmann::json::parse(R"([{"topic": "alarms/availability"}])"));
}

} // namespace
} // namespace zalgate
