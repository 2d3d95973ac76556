// The gateway whole: Home Assistant arms a module, the state and the alarm
// follow on the broker and in the log; alarms that arrive while the broker
// is away are all published later, in order.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

#include "gateway_rig.h"
#include "m360sim/datagram.h"
#include "zalctl.h"

namespace zalgate::test {
namespace {

using nlohmann::json;

// UtcText formats seconds since the epoch as UTC through the thread-safe gmtime_r; for example, 0
// gives 1970-01-01 00:00:00.
std::string UtcText(std::uint32_t t) {
    const std::time_t time = t;
    std::tm tm{};
    gmtime_r(&time, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

class EndToEnd : public GatewayRig {};

TEST_F(EndToEnd, HomeAssistantArmsTheModuleAndTheAlarmReachesBrokerAndLog) {
    // With event alarms on, the test expects the arm to produce an alarm on zt/shop/alarm.
    sim.SetEventAlarms(true);
    auto watcher = Watcher();
    StartGateway(MakeSettings());
    watcher->WaitFor("zt/availability", "online");
    watcher->WaitFor("zt/shop/availability", "online");
    const Received first = watcher->WaitFor([](const Received &r) { return r.topic == "zt/shop/state"; });
    EXPECT_EQ(Json(first)["host-armed"], "no");
    watcher->WaitFor("zt/shop/version", "M360N V1.0.0");

    // What Home Assistant sends for "arm away" with the discovery's template.
    const std::size_t before = watcher->Messages().size();
    // The empty code is accepted for ARM_AWAY, and the result names the command arm.
    watcher->Publish("zt/shop/command", R"({"command": "ARM_AWAY", "code": ""})");
    const Received result = watcher->WaitFor([](const Received &r) { return r.topic == "zt/shop/result"; }, before);
    EXPECT_EQ(Json(result), json::parse(R"({"command": "arm", "result": 0, "text": "ok"})"));
    // The simulator's own state confirms the arm reached the module, not only that the result was
    // published.
    EXPECT_EQ(sim.State().hostArmed, 1);
    watcher->WaitFor([](const Received &r) { return r.topic == "zt/shop/state" && Json(r)["host-armed"] == "yes"; },
                     before);

    const Received alarm     = watcher->WaitFor([](const Received &r) { return r.topic == "zt/shop/alarm"; }, before);
    const json a             = Json(alarm);
    const std::uint32_t time = a["record"]["time"];
    // Row 1 is the first row of the fresh log, and the published row number matches the stored id.
    EXPECT_EQ(a["row"], 1);
    EXPECT_EQ(a["module"], "shop");
    EXPECT_EQ(a["record"]["kind"], 1);
    EXPECT_EQ(a["record"]["code"], 0x2105);
    EXPECT_EQ(a["record"]["deviceIp"], json::parse("[127, 0, 0, 1]"));
    EXPECT_EQ(a["record"]["deviceNo"], 1);
    EXPECT_EQ(a["texts"]["event"], "布防事件");
    EXPECT_EQ(a["texts"]["deviceIp"], "127.0.0.1");
    EXPECT_EQ(a["texts"]["deviceNo"], "1");
    EXPECT_EQ(a["texts"]["channel"], "0");
    // The expected text is derived from the record's own time, so the test does not depend on the
    // clock.
    EXPECT_EQ(a["texts"]["time"], UtcText(time));

    const auto rows = LoggedAlarms();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].module, "shop");
    EXPECT_EQ(rows[0].code, 0x2105u);
    EXPECT_EQ(rows[0].time, time);
    EXPECT_EQ(rows[0].texts.event, "布防事件");
    EXPECT_EQ(rows[0].texts.time, UtcText(time));

    std::ostringstream out, err;
    const char *argv[] = {"zalctl", "alarms", "--db", database.c_str()};
    // zalctl reads the same database and prints one tab-separated line per alarm: row, time,
    // event, address, device number, channel and module.
    EXPECT_EQ(zalctl::RunZalctl(4, argv, out, err), 0);
    EXPECT_EQ(out.str(), "1\t" + UtcText(time) + "\t布防事件\t127.0.0.1\t1\t0\tshop\n");
}

class BrokerAway : public GatewayRig {
protected:
    // The broker is stopped, 50 alarms are logged while it is away, the gateway is restarted if
    // asked, and then the broker returns.
    void Run(bool restartGateway) {
        auto watcher = Watcher();
        StartGateway(MakeSettings());
        watcher->WaitFor("zt/shop/availability", "online");
        broker.Stop();
        for (std::uint32_t n = 1; n <= 50; ++n) ASSERT_TRUE(sim.SendDatagram(Numbered(n)));
        // All 50 rows must be in the log before any restart, so that none is still in flight when
        // the gateway stops.
        AwaitRows(database, 50);
        if (restartGateway) {
            gateway.reset();
            StartGateway(MakeSettings());
        }
        broker.Start();
        // The watcher's session and its subscription outlive the restart.
        const auto alarms = watcher->WaitForCount("zt/shop/alarm", 50);
        EXPECT_EQ(Numbers(alarms), OneTo(50));
        EXPECT_EQ(LoggedAlarms().size(), 50u);
        // Every row acknowledged: nothing goes again at the next start.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // This polls every 20 ms until Unsent returns nothing and fails after 20 seconds.
        while (!AlarmLog(database).Unsent(0, 100).empty()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "rows never marked";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

// Without a restart, the same gateway publishes its backlog when the broker returns.
TEST_F(BrokerAway, FiftyAlarmsArePublishedInOrderWhenItReturns) { Run(false); }

// A gateway started while the broker is down finds the 50 rows in the log and publishes them.
TEST_F(BrokerAway, AGatewayRestartedMeanwhileResumesFromTheLog) { Run(true); }

} // namespace
} // namespace zalgate::test
