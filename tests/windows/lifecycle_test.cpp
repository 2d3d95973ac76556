// The life-cycle exports of the DLL and their refusals, and the sockets layer
// they start: without it Winsock itself refuses the receiver's socket.
#include <gtest/gtest.h>

#include "kit_started.h"
#include "message_window.h"
#include "test_environment.h"
#include "zalAlarmHost.h"

namespace {

using wintest::KitStarted;
constexpr DeviceHandle kStranger = 0x1234;

struct Call {
    const char *name;
    int32_t (*run)();
    int32_t expected;
};

int32_t Set(DeviceHandle h, int32_t type) { return zalAlarmHostSetPara(h, type, nullptr, 0); }
int32_t Get(DeviceHandle h, int32_t type) { return zalAlarmHostGetPara(h, type, nullptr, 0, nullptr, 0); }

TEST(Lifecycle, EveryExportRefusesBeforeInit) {
    ASSERT_EQ(0, zalSdkDeInit());
    const Call calls[] = {
        {"create, null address", [] { DeviceHandle h; return qmrCreate(nullptr, 1, &h); }, -3},
        {"destroy 0", [] { return qmrDestory(0); }, -1},
        {"destroy stranger", [] { return qmrDestory(kStranger); }, -1},
        {"hello 0", [] { return qmrHello(0); }, -1},
        {"hello stranger", [] { return qmrHello(kStranger); }, -2},
        {"set 0x1011", [] { return Set(kStranger, 0x1011); }, -1},
        {"set", [] { return Set(kStranger, PARA_ARM); }, -2},
        {"get", [] { return Get(kStranger, PARA_STATE); }, -2},
        {"take", [] { AlarmRcvInfo *none = nullptr; return zalAlarmRcvInfoGet(none); }, -1},
        {"disable", [] { return zalAlarmRcvDisable(); }, 0},
    };
    for (const Call &c : calls) EXPECT_EQ(c.expected, c.run()) << c.name;

    DeviceHandle out = 77;
    EXPECT_EQ(-2, qmrCreate("0.0.0.0", 3721, &out));
    EXPECT_EQ(77u, out);
    EXPECT_EQ(-1, qmrCreate("127.0.0.1", 3721, &out));
    EXPECT_EQ(0u, out);
}

TEST(Lifecycle, TheReceiverNeedsTheSocketsLayerTheKitStarts) {
    wintest::MessageWindow window(1225);
    const uint16_t port = [] {
        wintest::WinsockUser user;
        return wintest::FreeUdpPort();
    }();
    // No Winsock user in this process now: the socket cannot be opened.
    EXPECT_EQ(-1, zalAlarmRcvEnable(port, window.Handle(), 1225));
    EXPECT_EQ(0, zalAlarmRcvDisable());
    ASSERT_EQ(0, zalSdkInit());
    EXPECT_EQ(0, zalAlarmRcvEnable(port, window.Handle(), 1225));
    EXPECT_EQ(0, zalAlarmRcvDisable());
    EXPECT_EQ(0, zalSdkDeInit());
}

TEST_F(KitStarted, ASecondInitChangesNothingAndStrangersAreRefused) {
    ASSERT_EQ(0, zalSdkInit());
    const Call calls[] = {
        {"destroy 0", [] { return qmrDestory(0); }, -3},
        {"destroy stranger", [] { return qmrDestory(kStranger); }, -1},
        {"hello stranger", [] { return qmrHello(kStranger); }, -3},
        {"set stranger", [] { return Set(kStranger, PARA_ARM); }, -3},
        {"get stranger", [] { return Get(kStranger, PARA_NETWORK); }, -3},
    };
    for (const Call &c : calls) EXPECT_EQ(c.expected, c.run()) << c.name;
    // One DeInit ends the kit: the second Init did not start a second layer.
    EXPECT_EQ(0, zalSdkDeInit());
    EXPECT_EQ(-2, Set(kStranger, PARA_ARM));
    ASSERT_EQ(0, zalSdkInit());
}

TEST_F(KitStarted, DeInitReleasesEverySession) {
    ASSERT_NE(0, wintest::SimulatorPort()) << "ZAL_SIM_PORT names the simulator's port";
    DeviceHandle first = 0, second = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", wintest::SimulatorPort(), &first));
    ASSERT_EQ(0, qmrCreate("127.0.0.1", wintest::SimulatorPort(), &second));
    EXPECT_NE(first, second);
    ASSERT_EQ(0, qmrHello(second));
    EXPECT_EQ(0, zalSdkDeInit());
    ASSERT_EQ(0, zalSdkInit());
    EXPECT_EQ(-1, qmrDestory(first));
    EXPECT_EQ(-3, qmrHello(second));
}

} // namespace
