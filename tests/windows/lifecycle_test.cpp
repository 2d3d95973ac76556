// The life-cycle exports of the DLL and their refusals, and the sockets layer
// they start: without it Winsock itself refuses the receiver's socket.
#include <gtest/gtest.h>

#include "export_codes.h"
#include "kit_started.h"
#include "message_window.h"
#include "test_environment.h"
#include "zalAlarmHost.h"

namespace {

using exportcodes::Call;
using exportcodes::kStranger;
using exportcodes::Set;
using wintest::KitStarted;

TEST(Lifecycle, EveryExportRefusesBeforeInit) {
    ASSERT_EQ(0, zalSdkDeInit());
    for (const Call &c : exportcodes::kBeforeInit) EXPECT_EQ(c.expected, c.run()) << c.name;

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
    for (const Call &c : exportcodes::kAfterInit) EXPECT_EQ(c.expected, c.run()) << c.name;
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
