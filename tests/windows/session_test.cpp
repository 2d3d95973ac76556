// Sessions with the native simulator over real Winsock on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "kit_started.h"
#include "test_environment.h"
#include "winsock_peer.h"
#include "zalAlarmHost.h"

namespace {

using namespace std::chrono_literals;

class Session : public wintest::KitStarted {
protected:
    void SetUp() override {
        KitStarted::SetUp();
        ASSERT_NE(0, wintest::SimulatorPort()) << "ZAL_SIM_PORT names the simulator's port";
        ASSERT_EQ(0, qmrCreate("127.0.0.1", wintest::SimulatorPort(), &handle));
        ASSERT_NE(0u, handle);
    }

    DeviceHandle handle = 0;
};

TEST_F(Session, ReadsAndWritesRecordsWithTheModule) {
    VersionPara version;
    std::memset(&version, 0xEE, sizeof version);
    ASSERT_EQ(0, zalAlarmHostGetPara(handle, PARA_VERSION, nullptr, 0, &version, sizeof version));
    const char expected[] = "M360N V1.0.0";
    EXPECT_EQ(0, std::memcmp(version.text, expected, sizeof expected - 1));
    // Only what the module sent is copied; the rest of the buffer keeps its bytes.
    EXPECT_EQ('\xEE', version.text[31]);
    EXPECT_EQ(-1, zalAlarmHostGetPara(handle, PARA_VERSION, nullptr, 0, &version, 11));

    TargetPara host{TARGET_ALARM_HOST};
    ASSERT_EQ(0, zalAlarmHostSetPara(handle, PARA_ARM, &host, sizeof host));
    AlarmHostStatePara state{};
    ASSERT_EQ(0, zalAlarmHostGetPara(handle, PARA_STATE, nullptr, 0, &state, sizeof state));
    EXPECT_EQ(1, state.hostArmed);
    EXPECT_EQ(0, state.moduleArmed);

    // The module's refusal comes back as its status.
    TargetPara nobody{7};
    EXPECT_EQ(0x11, zalAlarmHostSetPara(handle, PARA_ARM, &nobody, sizeof nobody));
}

using Connect = wintest::KitStarted;

// A peer in place of the module sees the first keepalive request a whole
// period after qmrHello, and the connection end when the session is released.
TEST_F(Connect, TheFirstKeepaliveComesAfterSixSecondsAndReleaseEndsTheLink) {
    wintest::LoopbackListener module;
    DeviceHandle handle = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", module.Port(), &handle));
    wintest::OwnedSocket link = module.Accept();
    ASSERT_TRUE(link.Valid());
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, qmrHello(handle));
    // Header "ZA", plain frame, body of 16 bytes; marker 1, status 0, the
    // fixed word, sequence 0 (the session's first request), command 23.
    const std::vector<uint8_t> keepalive = {0x5A, 0x41, 0x14, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                                            0x00, 0x00, 0x01, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x17, 0x00, 0x00, 0x00};
    EXPECT_EQ(keepalive, wintest::ReceiveExactly(link.Get(), keepalive.size(), 10000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 5900ms);
    EXPECT_EQ(0, qmrDestory(handle));
    EXPECT_TRUE(wintest::ReceivesEnd(link.Get(), 2000));
    EXPECT_EQ(-1, qmrDestory(handle));
    EXPECT_EQ(-3, zalAlarmHostSetPara(handle, PARA_REBOOT, nullptr, 0));
}

TEST_F(Connect, ARefusedConnectFailsBeforeTheConnectTimeOut) {
    wintest::RefusingPort refusing;
    ASSERT_NE(0, refusing.Port());
    DeviceHandle out = 77;
    auto start       = std::chrono::steady_clock::now();
    EXPECT_EQ(-2, qmrCreate("127.0.0.1", refusing.Port(), &out));
    // Winsock reports the refusal in the exception set, not as writable.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 9s);
    EXPECT_EQ(0u, out);
}

} // namespace
