// The program stopped with SIGTERM, as systemd stops it, as the broker sees
// it: every module's retained availability goes offline with the gateway's,
// and the stop takes under two seconds also when the broker never answers.
#include <gtest/gtest.h>

#include "gateway_process.h"
#include "gateway_rig.h"
#include "never_accepting.h"

namespace zalgate::test {
namespace {

using BrokerStop = GatewayRig;

TEST_F(BrokerStop, SigtermTakesEveryModuleOfflineOnTheBroker) {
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

TEST_F(BrokerStop, SigtermEndsItWithinTwoSecondsWhenTheBrokerNeverAnswers) {
    broker.Stop();
    NeverAccepting stuck(false, broker.Port());
    GatewayProcess process(WriteConfig(broker.Port(), {Module("shop", sim)}));
    process.Log().WaitFor("info: shop: online");
    const auto exit = process.Terminate(kStopLimit);
    ASSERT_TRUE(exit) << "still running after " << kStopLimit.count() << " ms\n" << process.Log().Text();
    EXPECT_EQ(exit->status, 0) << process.Log().Text();
    EXPECT_NE(process.Log().Text().find("info: stopped"), std::string::npos);
}

} // namespace
} // namespace zalgate::test
