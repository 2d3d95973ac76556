// A released handle never names another session: not the next one created,
// not one created after the kit was shut down and started again. A handle
// still registered is never given out again, even once the count came round.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "device_registry.h"
#include "m360sim/simulator.h"
#include "zalAlarmHost.h"

namespace {

struct Restart {
    const char *name;
    bool deInitBetween; // the old handle is from before zalSdkDeInit
};

class ReleasedHandle : public ::testing::TestWithParam<Restart> {
protected:
    void SetUp() override {
        ASSERT_TRUE(first.Start(0));
        ASSERT_TRUE(second.Start(0));
    }
    void TearDown() override { zalSdkDeInit(); }

    m360sim::Simulator first, second;
};

// The allocator hands a freed block of the same size straight back, so a
// handle made from the session's address came back in every round. (The
// sanitizers' quarantine hides that; the plain build shows it.)
TEST_P(ReleasedHandle, IsRefusedAndReachesNoOtherModule) {
    std::set<DeviceHandle> given;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(0, zalSdkInit());
        DeviceHandle old = 0;
        ASSERT_EQ(0, qmrCreate("127.0.0.1", first.Port(), &old));
        ASSERT_TRUE(given.insert(old).second) << "a handle given before";
        if (GetParam().deInitBetween) {
            ASSERT_EQ(0, zalSdkDeInit());
            ASSERT_EQ(0, zalSdkInit());
        } else {
            ASSERT_EQ(0, qmrDestory(old));
        }
        DeviceHandle next = 0;
        ASSERT_EQ(0, qmrCreate("127.0.0.1", second.Port(), &next));
        ASSERT_TRUE(given.insert(next).second) << "a handle given before";

        TargetPara arm{TARGET_ALARM_HOST};
        EXPECT_EQ(-3, zalAlarmHostSetPara(old, PARA_ARM, &arm, sizeof arm));
        NetworkPara net{};
        EXPECT_EQ(-3, zalAlarmHostGetPara(old, PARA_NETWORK, nullptr, 0, &net, sizeof net));
        EXPECT_EQ(-3, qmrHello(old));
        EXPECT_EQ(-1, qmrDestory(old));
        // The new session was neither used nor released through the old handle.
        EXPECT_TRUE(second.Requests().empty());
        EXPECT_EQ(0, zalAlarmHostSetPara(next, PARA_RESET, nullptr, 0));
        EXPECT_EQ(0, qmrDestory(next));
        ASSERT_EQ(0, zalSdkDeInit());
        second.ClearRequests();
    }
}

INSTANTIATE_TEST_SUITE_P(, ReleasedHandle,
                         ::testing::Values(Restart{"Destroyed", false}, Restart{"FromBeforeDeInit", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A 32-bit process comes round after 2^32 sessions; the seam starts the
// count just below its top instead.
TEST(HandleCount, ComingRoundSkipsZeroAndTheHandlesStillRegistered) {
    m360sim::Simulator modules[3];
    for (auto &m : modules) ASSERT_TRUE(m.Start(0));
    ASSERT_EQ(0, zalSdkInit());
    const DeviceHandle saved = zal::Registry().CountOnFrom(0);
    DeviceHandle handles[3]  = {};
    ASSERT_EQ(0, qmrCreate("127.0.0.1", modules[0].Port(), &handles[0]));
    EXPECT_EQ(1u, handles[0]);
    zal::Registry().CountOnFrom(std::numeric_limits<DeviceHandle>::max() - 1);
    ASSERT_EQ(0, qmrCreate("127.0.0.1", modules[1].Port(), &handles[1]));
    EXPECT_EQ(std::numeric_limits<DeviceHandle>::max(), handles[1]);
    ASSERT_EQ(0, qmrCreate("127.0.0.1", modules[2].Port(), &handles[2]));
    EXPECT_EQ(2u, handles[2]); // neither 0 nor the first session's 1

    // Each handle reaches its own module, and releasing it ends its own connection.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(0, zalAlarmHostSetPara(handles[i], PARA_RESET, nullptr, 0));
        for (size_t j = 0; j < 3; ++j) EXPECT_EQ(i == j ? 1u : 0u, modules[j].Requests().size()) << j;
        modules[i].ClearRequests();
    }
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(0, qmrDestory(handles[i]));
        EXPECT_TRUE(modules[i].WaitForOpenConnections(0, 5000));
    }
    zal::Registry().CountOnFrom(saved);
    EXPECT_EQ(0, zalSdkDeInit());
}

} // namespace
