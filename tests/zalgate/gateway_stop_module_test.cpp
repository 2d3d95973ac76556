// SIGTERM stops the gateway within 2 s (systemd's patience is 90 s; the
// kit's connect time-out alone is 10 s) while a module's connect hangs:
// the gateway's own check whether the module accepts, or the kit's connect
// after the check went through.
#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <pthread.h>
#include <sstream>
#include <thread>

#include "gateway_rig.h"
#include "never_accepting.h"
#include "run_zalgate.h"

namespace zalgate::test {
namespace {

class ModuleStop : public GatewayRig, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Connects, ModuleStop, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "KitConnectHangs" : "CheckHangs"; });

TEST_P(ModuleStop, SigtermEndsTheGatewayWithinTwoSecondsWhileAModuleConnectHangs) {
    NeverAccepting module(GetParam());
    ModuleSettings hung      = Module("hung", sim);
    hung.port                = module.Port();
    const std::string config = WriteConfig(broker.Port(), {hung});
    std::promise<int> status;
    auto stopped = status.get_future();
    std::thread runner([&] {
        const char *argv[] = {"zalgate", "--config", config.c_str()};
        std::ostringstream out;
        status.set_value(RunZalgate(3, argv, out, logText));
    });
    // The signal goes once the connect is under way and not before.
    bool tried = true;
    try {
        logText.WaitFor("running:");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (PendingConnects(module.Port()) == 0 && tried) {
            tried = std::chrono::steady_clock::now() < deadline;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
    // To the gateway's own thread, as the kernel may choose: its handler
    // then runs where the stop pipe lives.
    EXPECT_EQ(pthread_kill(runner.native_handle(), SIGTERM), 0);
    const bool inTime = stopped.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    runner.join();
    EXPECT_TRUE(tried) << "the gateway never tried the module";
    EXPECT_TRUE(inTime) << "still running 2 s after SIGTERM";
    EXPECT_EQ(stopped.get(), 0);
    EXPECT_NE(logText.Text().find("stopped"), std::string::npos);
}

} // namespace
} // namespace zalgate::test
