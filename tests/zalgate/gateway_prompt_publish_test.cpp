// Alarms go to the broker as soon as their rows are committed, also when
// the commit comes late (another writer holds the log): the publisher is
// told after the commit, never before it, and does not wait for its next
// idle turn (one second after its last wake-up) to find them.
#include <gtest/gtest.h>

#include "gateway_rig.h"
#include "m360sim/datagram.h"
#include "write_lock.h"

namespace zalgate::test {
namespace {

class PromptPublish : public GatewayRig {};

TEST_F(PromptPublish, AlarmsWhoseCommitWasHeldUpArePublishedRightAfterIt) {
    constexpr std::uint32_t kBurst = 20;
    constexpr int kRounds = 2;
    auto watcher = Watcher();
    StartGateway(MakeSettings());
    watcher->WaitFor("zt/shop/availability", "online");
    std::uint32_t n = 1;
    for (int round = 0; round < kRounds; ++round) {
        const std::size_t from = watcher->Messages().size();
        WriteLock lock(database);
        for (std::uint32_t i = 0; i < kBurst; ++i) ASSERT_TRUE(sim.SendDatagram(Numbered(n++)));
        // The window in which a publisher told too early looks and finds
        // nothing: the intake has the burst and waits for the log.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto released = std::chrono::steady_clock::now();
        lock.Release();
        watcher->WaitForCount("zt/shop/alarm", kBurst, from);
        // Half the idle turn: a publisher told before the commit would
        // only find the rows at that turn, 0.6 s or more after the release.
        EXPECT_LT(std::chrono::steady_clock::now() - released, std::chrono::milliseconds(500)) << "round " << round;
    }
}

}  // namespace
}  // namespace zalgate::test
