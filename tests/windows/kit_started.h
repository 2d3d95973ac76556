// A fixture with the kit started for each test and stopped after it, and
// Winsock started for the test's own sockets.
#pragma once

#include <gtest/gtest.h>

#include "winsock_peer.h"
#include "zalAlarmHost.h"

namespace wintest {

class KitStarted : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, zalSdkInit()); }
    void TearDown() override { EXPECT_EQ(0, zalSdkDeInit()); }

    WinsockUser winsock;
};

} // namespace wintest
