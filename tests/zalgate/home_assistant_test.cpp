// What Home Assistant makes of the discovery: every template the gateway
// announces, rendered with Jinja2 by render_templates.py the way Home
// Assistant's MQTT integration does, against the state and the alarms the
// gateway really published (the module's status reports among them), and
// the rendered panel commands sent back to the gateway.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "gateway_rig.h"

namespace zalgate::test {
namespace {

using nlohmann::json;

// A code with what a JSON string must escape; not digits only.
const std::string kTextCode = R"(12"3\4 x)";

// Characters as Home Assistant counts them (Python's len of the text).
std::size_t CodePoints(const std::string &utf8) {
    std::size_t n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The first `count` characters of a UTF-8 text.
std::string FirstCodePoints(const std::string &utf8, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return utf8.substr(0, i);
}

std::string RunPython(const std::string &input) {
    const std::string command =
        "'" ZALGATE_TEST_PYTHON3 "' '" ZALGATE_TEST_SOURCE_DIR "/render_templates.py' '" + input + "'";
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run python3");
    std::string out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (pclose(pipe) != 0) throw std::runtime_error("render_templates.py failed (is python3-jinja2 installed?)");
    return out;
}

class HomeAssistant : public GatewayRig {};

TEST_F(HomeAssistant, EveryTemplateRendersAsHomeAssistantNeedsIt) {
    AlarmHostStatePara state{};
    state.hostAlarm[0] = 0x05; // channels 1 and 3
    state.hostFault[1] = 0x80; // channel 16
    state.moduleArmed  = 1;
    state.programming  = 1;
    state.commState    = 2;
    sim.SetState(state);
    Settings settings   = MakeSettings();
    settings.disarmCode = kTextCode;
    auto watcher        = Watcher();
    watcher->Subscribe("homeassistant/#");
    StartGateway(settings);
    sim.StartStatusReports(600000); // the three reports now, no more during the test
    watcher->WaitForCount("zt/shop/alarm", 3);
    watcher->WaitFor([](const Received &r) { return r.topic == "zt/shop/state"; });
    watcher->WaitFor([](const Received &r) {
        return r.topic.find("/panel/config") != std::string::npos &&
               json::parse(r.payload)["device"].contains("sw_version");
    });

    // The configs as Home Assistant holds them (the latest per topic), the
    // messages they render, the panel's two buttons.
    std::map<std::string, std::string> configs;
    json input = {{"configs", json::array()}, {"messages", json::array()}};
    std::vector<std::string> events;
    for (const Received &r : watcher->Messages()) {
        if (r.topic.rfind("homeassistant/", 0) == 0) {
            configs[r.topic] = r.payload;
        } else {
            input["messages"].push_back({{"topic", r.topic}, {"payload", r.payload}});
            if (r.topic == "zt/shop/alarm") events.push_back(Json(r)["texts"]["event"]);
        }
    }
    for (const auto &[topic, payload] : configs) input["configs"].push_back({{"topic", topic}, {"payload", payload}});
    input["commands"] = {{{"action", "ARM_AWAY"}, {"code", nullptr}}, {{"action", "DISARM"}, {"code", kTextCode}}};
    // The reports must test the cut, as a real module's do.
    ASSERT_TRUE(std::any_of(events.begin(), events.end(), [](const std::string &e) { return CodePoints(e) > 255; }));
    const std::string inputFile = dir.File("templates.json");
    std::ofstream(inputFile) << input.dump();
    const json rendered = json::parse(RunPython(inputFile));

    std::vector<std::string> commands;
    std::map<std::string, std::string> lastOutput; // per config and template
    for (const json &r : rendered) {
        const std::string topic = r["config"];
        const std::string key   = r["template"];
        SCOPED_TRACE(topic + " " + key);
        ASSERT_FALSE(r.contains("error")) << r["error"];
        const std::string output      = r["output"];
        const json config             = json::parse(configs[topic]);
        lastOutput[topic + " " + key] = output;
        if (key == "command_template") {
            commands.push_back(output);
        } else if (key == "json_attributes_template") {
            const json attributes = json::parse(output);
            ASSERT_TRUE(attributes.is_object());
            EXPECT_EQ(attributes["event"], json::parse(r["source"].get<std::string>())["texts"]["event"]);
        } else if (topic.find("/alarm_control_panel/") != std::string::npos) {
            EXPECT_TRUE(output == "disarmed" || output == "armed_away" || output == "triggered") << output;
        } else if (topic.find("/binary_sensor/") != std::string::npos) {
            EXPECT_TRUE(output == config.value("payload_on", "ON") || output == config.value("payload_off", "OFF"))
                << output;
        } else {
            EXPECT_LE(CodePoints(output), 255u) << output;
        }
        if (topic.find("/last-alarm/") != std::string::npos && key == "value_template") {
            const std::string event = json::parse(r["source"].get<std::string>())["texts"]["event"];
            EXPECT_EQ(output, CodePoints(event) <= 255 ? event : FirstCodePoints(event, 254) + "…");
        }
    }
    for (const auto &[topic, payload] : configs) {
        const json config = json::parse(payload);
        for (const auto &[key, value] : config.items()) {
            if (key.ends_with("_template")) {
                EXPECT_EQ(lastOutput.count(topic + " " + key), 1u) << topic << " " << key;
            }
        }
        // The gateway's own device has no module version.
        if (topic.find("/gate_shop/") != std::string::npos) {
            EXPECT_EQ(config["device"]["sw_version"], "M360N V1.0.0") << topic;
        }
        EXPECT_EQ(config["qos"], 1) << topic;
    }
    const std::string panel = "homeassistant/alarm_control_panel/gate_shop/panel/config";
    EXPECT_EQ(json::parse(configs[panel])["code"], "REMOTE_CODE_TEXT");
    // What the recorded state shows, entity by entity.
    const std::map<std::string, std::string> shown = {
        {"alarm_control_panel/gate_shop/panel", "triggered"},
        {"binary_sensor/gate_shop/host-alarm-1", "ON"},
        {"binary_sensor/gate_shop/host-alarm-2", "OFF"},
        {"binary_sensor/gate_shop/host-alarm-3", "ON"},
        {"binary_sensor/gate_shop/host-fault-16", "ON"},
        {"binary_sensor/gate_shop/host-fault-1", "OFF"},
        {"binary_sensor/gate_shop/module-armed", "ON"},
        {"binary_sensor/gate_shop/programming", "ON"},
        {"sensor/gate_shop/comm-state", "the alarm host does not recognise the M360"},
    };
    for (const auto &[entity, value] : shown) {
        EXPECT_EQ(lastOutput["homeassistant/" + entity + "/config value_template"], value) << entity;
    }

    // The rendered buttons, as Home Assistant would publish them.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(json::parse(commands[0]), json::parse(R"({"command": "ARM_AWAY", "code": null})"));
    EXPECT_EQ(json::parse(commands[1])["code"], kTextCode);
    for (const std::string &command : commands) {
        const std::size_t before = watcher->Messages().size();
        watcher->Publish("zt/shop/command", command);
        const Received result = watcher->WaitFor([](const Received &r) { return r.topic == "zt/shop/result"; }, before);
        EXPECT_EQ(Json(result)["text"], "ok") << command << " → " << result.payload;
    }
    EXPECT_EQ(sim.State().hostArmed, 0);
}

} // namespace
} // namespace zalgate::test
