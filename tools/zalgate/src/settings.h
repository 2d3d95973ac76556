// What a configuration file says: the modules, the alarm port, the log, the
// broker and the timings.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zalgate {

using Milliseconds = std::chrono::milliseconds;

enum class LogLevel { Error, Warning, Info, Debug };

struct ModuleSettings {
    std::string id;                   // in topics: letters, digits, '-' and '_'
    std::string name;                 // shown in Home Assistant
    std::string address;              // dotted IPv4, as qmrCreate takes it
    std::array<std::uint8_t, 4> ip{}; // the same, first octet first
    int port = 3721;
    // Tells modules apart that report the same address in their alarms.
    std::optional<std::int32_t> deviceNumber;
};

struct TlsSettings {
    std::string caFile;   // empty: no TLS
    std::string certFile; // client certificate, optional
    std::string keyFile;
};

struct BrokerSettings {
    std::string host     = "127.0.0.1";
    int port             = 1883;
    std::string clientId = "zalgate";
    std::string username;
    std::string password; // never logged
    TlsSettings tls;
    std::string topicPrefix     = "zalgate";
    std::string discoveryPrefix = "homeassistant";
    int keepaliveSeconds        = 30;
};

struct SupervisionTimings {
    Milliseconds pollInterval{10000};
    int offlineAfterPolls = 3;
    Milliseconds backoffFirst{1000};
    Milliseconds backoffMax{60000};
    // A broker connection not accepted by then (TCP, TLS and the broker's
    // answer) is given up and tried again after the back-off.
    Milliseconds brokerConnectTimeout{10000};
};

struct Settings {
    std::vector<ModuleSettings> modules;
    int alarmPort        = 2134;
    std::string database = "zalgate.db";
    BrokerSettings broker;
    SupervisionTimings timings;
    std::string disarmCode; // never logged
    bool acceptUnknownSenders = false;
    LogLevel logLevel         = LogLevel::Info;
};

} // namespace zalgate
