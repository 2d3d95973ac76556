// The broker's connection breaks while the program publishes the discovery
// of many modules: the loss is logged once, not once per message, every
// discovery message goes out after the broker is back, and SIGTERM is served
// within two seconds in that state.
#include <gtest/gtest.h>

#include <set>

#include "broker_relay.h"
#include "discovery.h"
#include "gateway_process.h"
#include "gateway_rig.h"

namespace zalgate::test {
namespace {

constexpr int kModules = 2000;
// More than the messages the program can have in flight when it is
// stopped: its reads end there, before the reset behind them.
constexpr std::size_t kPings = 5000;

class BrokerLostMidDiscovery : public GatewayRig {
protected:
    void SetUp() override {
        GatewayRig::SetUp();
        const int nobody = FreePort(SOCK_STREAM); // every module offline
        for (int i = 0; i < kModules; ++i) {
            ModuleSettings m = Module("m" + std::to_string(i), sim);
            m.port           = nobody;
            modules.push_back(m);
        }
        watcher = std::make_unique<MqttClient>(broker.Port(), "discovery-watcher");
        watcher->Subscribe("homeassistant/#");
        process = std::make_unique<GatewayProcess>(WriteConfig(relay.Port(), modules, "info"));
    }

    // Mid-discovery the broker's acknowledgements are kept back; the program
    // is stopped, gets them with the reset right behind, and goes on: it
    // has room to publish again and its next write fails.
    void BreakMidDiscovery() {
        process->Log().WaitFor("info: connected to the broker");
        relay.HoldReplies();
        ASSERT_TRUE(relay.WaitForHeldReplies(100)) << process->Log().Text();
        process->Pause();
        relay.ReleaseRepliesAndReset(kPings);
        process->Resume();
    }

    std::vector<ModuleSettings> modules;
    BrokerRelay relay{broker.Port()};
    std::unique_ptr<MqttClient> watcher;
    std::unique_ptr<GatewayProcess> process;
};

TEST_F(BrokerLostMidDiscovery, TheLossIsLoggedOnceAndEveryDiscoveryMessageGoesOutAfterIt) {
    BreakMidDiscovery();
    process->Log().WaitFor("lost the broker");
    const std::size_t from = watcher->Messages().size();
    Settings settings      = MakeSettings();
    settings.modules       = modules;
    std::set<std::string> expected;
    for (const ModuleSettings &m : modules) {
        for (const DiscoveryMessage &d : DiscoveryMessages(m, settings, Topics(kPrefix), "")) expected.insert(d.topic);
    }
    // Modules go out in order: the last one's last message ends it.
    const std::string last = DiscoveryMessages(modules.back(), settings, Topics(kPrefix), "").back().topic;
    watcher->WaitFor([&](const Received &r) { return r.topic == last; }, from, std::chrono::seconds(90));
    const std::vector<Received> messages = watcher->Messages();
    std::set<std::string> published;
    for (std::size_t i = from; i < messages.size(); ++i) published.insert(messages[i].topic);
    const std::string log = process->Log().Text();
    EXPECT_EQ(Count(log, "lost the broker"), 1u) << log.substr(0, 20000);
    EXPECT_EQ(Count(log, "info: connected to the broker"), 2u) << log.substr(0, 20000);
    EXPECT_LE(Count(log, "warning:"), 3u) << log.substr(0, 20000);
    for (const std::string &topic : expected) ASSERT_EQ(published.count(topic), 1u) << topic;
}

TEST_F(BrokerLostMidDiscovery, SigtermIsServedWithinTwoSecondsRightAfterTheLoss) {
    BreakMidDiscovery();
    const auto exit = process->Terminate(kStopLimit);
    ASSERT_TRUE(exit) << "still running after " << kStopLimit.count() << " ms\n"
                      << process->Log().Text().substr(0, 20000);
    EXPECT_EQ(exit->status, 0);
    EXPECT_LE(Count(process->Log().Text(), "warning:"), 3u) << process->Log().Text().substr(0, 20000);
}

} // namespace
} // namespace zalgate::test
