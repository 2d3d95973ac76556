// The program stopped with SIGTERM, as systemd stops it: every module's
// retained availability goes offline with the gateway's, and the stop takes
// under two seconds also when the broker never answers.
#include <gtest/gtest.h>

#include <fstream>

#include "gateway_process.h"
#include "gateway_rig.h"
#include "stuck_listener.h"

namespace zalgate::test {
namespace {

constexpr auto kStopLimit = std::chrono::milliseconds(2000);

class Stop : public GatewayRig {
protected:
    // A configuration file for the program: the rig's broker port unless told.
    std::string WriteConfig(int brokerPort, const std::vector<ModuleSettings> &modules) const {
        const std::string path = dir.File("zalgate.toml");
        std::ofstream toml(path);
        toml << "[gateway]\nalarm_port = " << alarmPort << "\ndatabase = \"" << database
             << "\"\npoll_interval = 0.1\ndisarm_code = \"" << kCode << "\"\nlog_level = \"debug\"\n"
             << "[broker]\nport = " << brokerPort << "\nclient_id = \"gate\"\ntopic_prefix = \"" << kPrefix << "\"\n";
        for (const ModuleSettings &m : modules) {
            toml << "[[module]]\nid = \"" << m.id << "\"\naddress = \"" << m.address << "\"\nport = " << m.port << "\n";
        }
        return path;
    }
};

TEST_F(Stop, SigtermTakesEveryModuleOfflineOnTheBroker) {
    m360sim::Simulator other;
    ASSERT_TRUE(other.Start());
    auto watcher = Watcher();
    GatewayProcess process(WriteConfig(broker.Port(), {Module("shop", sim), Module("back", other)}));
    watcher->WaitFor("zt/shop/availability", "online");
    watcher->WaitFor("zt/back/availability", "online");
    const auto exit = process.Terminate(kStopLimit);
    ASSERT_TRUE(exit) << "still running after " << kStopLimit.count() << " ms\n" << process.Log().Text();
    EXPECT_EQ(exit->status, 0) << process.Log().Text();
    // What a subscriber that comes later is told.
    MqttClient late(broker.Port(), "late");
    late.Subscribe("zt/+/availability");
    late.Subscribe("zt/availability");
    for (const char *topic : {"zt/availability", "zt/shop/availability", "zt/back/availability"}) {
        const Received r = late.WaitFor([&](const Received &m) { return m.topic == topic; });
        EXPECT_EQ(r.payload, "offline") << topic << "\n" << process.Log().Text();
        EXPECT_TRUE(r.retained) << topic;
    }
}

TEST_F(Stop, SigtermEndsItWithinTwoSecondsWhenTheBrokerNeverAnswers) {
    broker.Stop();
    StuckListener stuck(broker.Port());
    GatewayProcess process(WriteConfig(broker.Port(), {Module("shop", sim)}));
    process.Log().WaitFor("info: shop: online");
    const auto exit = process.Terminate(kStopLimit);
    ASSERT_TRUE(exit) << "still running after " << kStopLimit.count() << " ms\n" << process.Log().Text();
    EXPECT_EQ(exit->status, 0) << process.Log().Text();
    EXPECT_NE(process.Log().Text().find("info: stopped"), std::string::npos);
}

}  // namespace
}  // namespace zalgate::test
