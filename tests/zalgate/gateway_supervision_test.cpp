// A module that stops answering goes offline within the configured polls
// and comes back after the back-off, while the other module keeps its pace.
#include <gtest/gtest.h>

#include "frame_codec.h"
#include "gateway_rig.h"

namespace zalgate::test {
namespace {

std::size_t StatePolls(const m360sim::Simulator &s) {
    std::size_t n = 0;
    for (const auto &r : s.Requests()) n += r.command == zal::frame::CMD_GET_STATE;
    return n;
}

class Supervision : public GatewayRig {};

TEST_F(Supervision, OfflineAfterFailedPollsOnlineAgainAfterBackoffOthersUnaffected) {
    m360sim::Simulator other;
    ASSERT_TRUE(other.Start());
    Settings settings = MakeSettings();
    settings.modules.push_back(Module("back", other));
    auto watcher = Watcher();
    StartGateway(settings);
    watcher->WaitFor("zt/shop/availability", "online");
    watcher->WaitFor("zt/back/availability", "online");

    const std::uint16_t port = sim.Port();
    sim.Stop();
    watcher->WaitFor("zt/shop/availability", "offline");
    // The other module is polled on while this one is away.
    other.ClearRequests();
    ASSERT_TRUE(other.WaitForRequests(3, 5000));
    EXPECT_EQ(StatePolls(other), other.Requests().size());

    // Armed meanwhile: the state read once the module is back is published.
    AlarmHostStatePara armed = sim.State();
    armed.hostArmed          = 1;
    sim.SetState(armed);
    ASSERT_TRUE(sim.Start(port));
    const std::size_t restartedAt = watcher->Messages().size();
    watcher->WaitFor("zt/shop/availability", "online", restartedAt);
    const Received state = watcher->WaitFor([](const Received &r) { return r.topic == "zt/shop/state"; }, restartedAt);
    EXPECT_EQ(Json(state)["host-armed"], "yes");
    EXPECT_EQ(Json(state)["comm-state"], "normal");
    // "back" never went offline.
    for (const Received &r : watcher->Messages()) {
        if (r.topic == "zt/back/availability") {
            EXPECT_EQ(r.payload, "online");
        }
    }
    const std::string log = logText.Text();
    EXPECT_NE(log.find("zalgate: info: shop: offline"), std::string::npos);
    EXPECT_EQ(log.find("back: offline"), std::string::npos);
}

} // namespace
} // namespace zalgate::test
