// Many modules on a few threads: 2 000 modules all polled with a bounded
// number of threads; modules whose connect hangs hold up no other module;
// the commands for one module are carried out in the order they came.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <set>

#include "discovery.h"
#include "gateway_rig.h"
#include "m360sim/module_farm.h"
#include "never_accepting.h"

namespace zalgate::test {
namespace {

constexpr std::uint32_t kArm    = 1; // the module's command numbers
constexpr std::uint32_t kDisarm = 2;

// A module per farm connection; device numbers tell their alarms apart.
std::vector<ModuleSettings> FarmModules(int count, int port, const std::string &prefix) {
    std::vector<ModuleSettings> modules;
    for (int i = 0; i < count; ++i) {
        ModuleSettings m;
        m.id           = prefix + std::to_string(i);
        m.name         = m.id;
        m.address      = "127.0.0.1";
        m.ip           = {127, 0, 0, 1};
        m.port         = port;
        m.deviceNumber = i;
        modules.push_back(m);
    }
    return modules;
}

// A socket per module on both sides.
void AllowDescriptors(rlim_t needed) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_cur >= needed) return;
    ASSERT_GE(limit.rlim_max, needed) << "raise the open files limit (ulimit -Hn) to " << needed;
    limit.rlim_cur = needed;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
}

class Scale : public GatewayRig {};

TEST_F(Scale, TwoThousandModulesAreAllPolledOnAtMostSixteenThreads) {
    constexpr int kModules = 2000;
    AllowDescriptors(2 * kModules + 256);
    m360sim::ModuleFarm farm;
    ASSERT_TRUE(farm.Start());
    Settings settings             = MakeSettings();
    settings.modules              = FarmModules(kModules, farm.Port(), "m");
    settings.timings.pollInterval = std::chrono::milliseconds(2000);
    settings.logLevel             = LogLevel::Warning;
    const int before              = ThreadsNow();
    StartGateway(settings);
    // Every module polled twice: its first turn and one interval later.
    ASSERT_TRUE(farm.WaitForPolls(kModules, 2, 60000))
        << farm.Polls().polledConnections << " modules polled, " << farm.Polls().fewestPolls << " times at least";
    const m360sim::FarmPolls polls = farm.Polls();
    EXPECT_EQ(polls.connections, std::size_t(kModules)); // one session each, none made twice
    // The process's main thread is the gateway's too.
    const int added = ThreadsNow() - before;
    EXPECT_LE(added + 1, 16) << added << " threads added";
}

TEST_F(Scale, ModulesWhoseConnectHangsHoldUpNoOtherModule) {
    // More hung modules than workers.
    constexpr int kHung    = int(SupervisionScheduler::kWorkers) + 2;
    constexpr int kHealthy = 20;
    // Only this test connects there: a connect left behind by an earlier
    // test to a port that is a hung module's now is not counted.
    constexpr std::uint32_t kHungAddress = 0x7f0a1c01; // 127.10.28.1
    std::vector<std::unique_ptr<NeverAccepting>> hung;
    m360sim::ModuleFarm farm;
    ASSERT_TRUE(farm.Start());
    Settings settings = MakeSettings();
    settings.modules.clear();
    for (int i = 0; i < kHung; ++i) {
        hung.push_back(std::make_unique<NeverAccepting>(false, 0, kHungAddress));
        ModuleSettings m = Module("hung" + std::to_string(i), sim);
        m.address        = "127.10.28.1";
        m.ip             = {127, 10, 28, 1};
        m.port           = hung.back()->Port();
        settings.modules.push_back(m);
    }
    for (const ModuleSettings &m : FarmModules(kHealthy, farm.Port(), "ok")) settings.modules.push_back(m);
    StartGateway(settings);
    // The kit gives up a connect after 10 s: every healthy module is polled
    // many times over before the first hung connect ends.
    ASSERT_TRUE(farm.WaitForPolls(kHealthy, 5, 8000)) << farm.Polls().fewestPolls;
    int pending = 0;
    for (const auto &h : hung) pending += PendingConnects(h->Port(), h->Address());
    EXPECT_EQ(pending, kHung);
    EXPECT_EQ(logText.Text().find("hung0: offline"), std::string::npos) << "a hung connect ended early";
}

// More discovery messages than may wait for the broker at once: they go
// out a module at a time, and all of them.
TEST_F(Scale, DiscoveryOfManyModulesReachesTheBrokerWhole) {
    Settings settings    = MakeSettings();
    settings.modules     = FarmModules(80, FreePort(SOCK_STREAM), "d"); // nobody there: offline
    std::size_t expected = 1;                                           // the log's health sensor
    for (const ModuleSettings &m : settings.modules) {
        expected += DiscoveryMessages(m, settings, Topics(kPrefix), "").size();
    }
    ASSERT_GT(expected, 2 * BrokerSession::kDiscoveryWindow);
    MqttClient watcher(broker.Port(), "discovery-watcher");
    watcher.Subscribe("homeassistant/#");
    StartGateway(settings);
    watcher.WaitFor([](const Received &) { return true; }, expected - 1);
    std::set<std::string> topics;
    for (const Received &r : watcher.Messages()) topics.insert(r.topic);
    EXPECT_EQ(topics.size(), expected);
}

TEST_F(Scale, CommandsForOneModuleAreCarriedOutInOrder) {
    auto watcher = Watcher();
    StartGateway(MakeSettings());
    watcher->WaitFor("zt/shop/availability", "online");
    sim.ClearRequests();
    const std::size_t from  = watcher->Messages().size();
    constexpr int kCommands = 12;
    for (int i = 0; i < kCommands; ++i) {
        const char *command    = i % 2 == 0 ? "ARM_AWAY" : "DISARM";
        const std::string code = i % 2 == 0 ? "" : std::string(R"(, "code": ")") + kCode + "\"";
        watcher->Publish("zt/shop/command",
                         std::string(R"({"command": ")") + command + R"(", "id": )" + std::to_string(i) + code + "}");
    }
    const auto results = watcher->WaitForCount("zt/shop/result", kCommands, from);
    std::vector<std::uint32_t> sent;
    for (const auto &r : sim.Requests()) {
        if (r.command == kArm || r.command == kDisarm) sent.push_back(r.command);
    }
    ASSERT_EQ(sent.size(), std::size_t(kCommands)) << results[0].payload;
    for (int i = 0; i < kCommands; ++i) {
        EXPECT_EQ(Json(results[std::size_t(i)])["id"], i);
        EXPECT_EQ(Json(results[std::size_t(i)])["result"], 0) << results[std::size_t(i)].payload;
        EXPECT_EQ(sent[std::size_t(i)], i % 2 == 0 ? kArm : kDisarm);
    }
}

} // namespace
} // namespace zalgate::test
