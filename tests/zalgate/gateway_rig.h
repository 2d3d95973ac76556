// A gateway in-process against a real Mosquitto, a real SQLite file and
// simulated modules, all on loopback, with the timings shortened.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>
#include <nlohmann/json.hpp>

#include "alarm_log.h"
#include "gateway.h"
#include "log_capture.h"
#include "m360sim/datagram.h"
#include "m360sim/simulator.h"
#include "mosquitto_broker.h"
#include "mqtt_client.h"
#include "temp_dir.h"

namespace zalgate::test {

// The topic prefix, both in Settings and in written configuration files; Watcher subscribes to
// everything under it.
constexpr const char *kPrefix = "zt";
// The disarm code the gateway is given, and that commands must carry to disarm.
constexpr const char *kCode   = "2468";

// A kind-13 alarm whose `extra` carries its number.
inline std::vector<std::uint8_t> Numbered(std::uint32_t n) {
    // Code, kind and time are fixed, so two of these datagrams differ only in `extra`.
    m360sim::StandardDatagram d;
    d.code  = 0x2105;
    d.kind  = 13;
    d.extra = n;
    d.time  = 1765706400;
    return m360sim::BuildDatagram(d);
}

class GatewayRig : public ::testing::Test {
protected:
    // The simulator is pointed at `alarmPort`, the UDP port that MakeSettings and WriteConfig give
    // the gateway, so its alarms reach the gateway.
    void SetUp() override {
        broker.Start();
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(sim.SetAlarmTarget(static_cast<std::uint16_t>(alarmPort)));
    }
    // Destroys the gateway while the broker and simulator still run; subclasses that override this
    // call it first.
    void TearDown() override { gateway.reset(); }

    ModuleSettings Module(const std::string &id, const m360sim::Simulator &s) const {
        ModuleSettings m;
        m.id      = id;
        m.name    = "Module " + id;
        m.address = "127.0.0.1";
        m.ip      = {127, 0, 0, 1};
        m.port    = s.Port();
        return m;
    }

    // Polling, offline detection and reconnect backoff (50 ms, at most 400 ms) are shortened so
    // that they happen within a test.
    Settings MakeSettings() const {
        Settings s;
        s.modules                   = {Module("shop", sim)};
        s.alarmPort                 = alarmPort;
        s.database                  = database;
        s.broker.port               = broker.Port();
        s.broker.clientId           = "gate";
        s.broker.topicPrefix        = kPrefix;
        s.timings.pollInterval      = std::chrono::milliseconds(100);
        s.timings.offlineAfterPolls = 2;
        s.timings.backoffFirst      = std::chrono::milliseconds(50);
        s.timings.backoffMax        = std::chrono::milliseconds(400);
        s.disarmCode                = kCode;
        s.logLevel                  = LogLevel::Debug;
        return s;
    }

    // A configuration file for the program itself.
    std::string WriteConfig(int brokerPort, const std::vector<ModuleSettings> &modules,
                            const std::string &logLevel = "debug") const {
        // The TOML is written without quoting or escaping values, so ids, addresses and paths must
        // not hold quotes. Only a module's id, address and port are written.
        const std::string path = dir.File("zalgate.toml");
        std::ofstream toml(path);
        toml << "[gateway]\nalarm_port = " << alarmPort << "\ndatabase = \"" << database
             << "\"\npoll_interval = 0.1\ndisarm_code = \"" << kCode << "\"\nlog_level = \"" << logLevel << "\"\n"
             << "[broker]\nport = " << brokerPort << "\nclient_id = \"gate\"\ntopic_prefix = \"" << kPrefix << "\"\n";
        for (const ModuleSettings &m : modules) {
            toml << "[[module]]\nid = \"" << m.id << "\"\naddress = \"" << m.address << "\"\nport = " << m.port << "\n";
        }
        return path;
    }

    // The gateway logs through `logger`, so its output lands in `logText`.
    void StartGateway(Settings settings) {
        gateway = std::make_unique<Gateway>(std::move(settings), logger);
        gateway->Start();
    }

    // A subscriber to everything under the prefix.
    std::unique_ptr<MqttClient> Watcher(const std::string &id = "watcher") {
        auto c = std::make_unique<MqttClient>(broker.Port(), id);
        c->Subscribe(std::string(kPrefix) + "/#");
        return c;
    }

    // Opens a new read-only log each call, so it sees rows that other connections have committed.
    std::vector<StoredAlarm> LoggedAlarms() { return AlarmLog(database, AlarmLog::Access::ReadOnly).Query({}); }

    // Members are initialized in declaration order: `dir` comes first because the broker and
    // `database` use its path.
    TempDir dir;
    MosquittoBroker broker{dir.Path()};
    m360sim::Simulator sim;
    // A free UDP port, chosen once per fixture.
    int alarmPort        = FreePort(SOCK_DGRAM);
    std::string database = dir.File("alarms.db");
    LogCapture logText;
    Logger logger{logText, LogLevel::Debug};
    std::unique_ptr<Gateway> gateway;
};

// Throws when the payload is not JSON.
inline nlohmann::json Json(const Received &r) { return nlohmann::json::parse(r.payload); }

// Waits until the log holds `count` rows: the gateway gives no other sign
// while the broker is away.
inline void AwaitRows(const std::string &database, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 20 ms. The ASSERT returns only from this function, so a caller goes on unless it
    // checks for a fatal failure.
    while (AlarmLog(database, AlarmLog::Access::ReadOnly).Query({}).size() < count) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "rows never reached " << count;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The numbers (`extra`) of published alarms, in the order they came.
inline std::vector<std::uint32_t> Numbers(const std::vector<Received> &messages) {
    std::vector<std::uint32_t> numbers;
    for (const Received &m : messages) numbers.push_back(Json(m)["record"]["extra"]);
    return numbers;
}

// 1 to n in order; empty for 0.
inline std::vector<std::uint32_t> OneTo(std::uint32_t n) {
    std::vector<std::uint32_t> v;
    for (std::uint32_t i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

} // namespace zalgate::test
