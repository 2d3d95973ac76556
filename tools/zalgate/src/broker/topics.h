// The gateway's MQTT topics, all under the configured prefix. Pure.
#pragma once

#include <optional>
#include <string>

namespace zalgate {

// The QoS of every message the gateway publishes and of its subscription.
inline constexpr int kAtLeastOnce = 1;

class Topics {
public:
    explicit Topics(std::string prefix) : prefix_(std::move(prefix)) {}

    std::string Gateway() const { return prefix_ + "/availability"; }     // online/offline, will
    std::string GatewayLog() const { return prefix_ + "/gateway/log"; }   // the alarm log's health
    std::string UnknownSenderAlarm() const { return prefix_ + "/alarm"; } // accepted unknown senders
    std::string Availability(const std::string &module) const { return Module(module, "availability"); }
    std::string State(const std::string &module) const { return Module(module, "state"); }
    std::string Version(const std::string &module) const { return Module(module, "version"); }
    std::string Alarm(const std::string &module) const { return Module(module, "alarm"); }
    std::string Command(const std::string &module) const { return Module(module, "command"); }
    std::string Result(const std::string &module) const { return Module(module, "result"); }
    std::string AllCommands() const { return prefix_ + "/+/command"; }

    // The module id of a command topic; nothing for any other topic.
    std::optional<std::string> CommandModule(const std::string &topic) const;

private:
    std::string Module(const std::string &module, const char *leaf) const {
        return prefix_ + "/" + module + "/" + leaf;
    }

    std::string prefix_;
};

} // namespace zalgate
