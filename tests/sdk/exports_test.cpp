// Results of every export before and after the kit starts, in the order of
// their checks.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "export_codes.h"
#include "loopback_port.h"
#include "sdk_fixture.h"

namespace {

using exportcodes::Call;
using exportcodes::kStranger;
using exportcodes::Set;
using sdktest::SdkSession;

TEST(Exports, RefuseEverythingBeforeInit) {
    ASSERT_EQ(0, zalSdkDeInit()); // not initialised: nothing to do
    for (const Call &c : exportcodes::kBeforeInit) EXPECT_EQ(c.expected, c.run()) << c.name;

    DeviceHandle out = 77;
    EXPECT_EQ(-2, qmrCreate("0.0.0.0", 3721, &out)); // before the registry check
    EXPECT_EQ(77u, out);
    EXPECT_EQ(-1, qmrCreate("127.0.0.1", 3721, &out));
    EXPECT_EQ(0u, out);
}

TEST(Exports, RefuseUnknownHandlesAfterInit) {
    ASSERT_EQ(0, zalSdkInit());
    ASSERT_EQ(0, zalSdkInit()); // a second start changes nothing
    for (const Call &c : exportcodes::kAfterInit) EXPECT_EQ(c.expected, c.run()) << c.name;
    DeviceHandle out = 77;
    EXPECT_EQ(-2, qmrCreate("0.0.0.0", 3721, &out));
    EXPECT_EQ(77u, out);
    EXPECT_EQ(0, zalSdkDeInit());
    EXPECT_EQ(0, zalSdkDeInit());
}

TEST(Exports, RefusedConnectGivesMinusTwoAtOnce) {
    ASSERT_EQ(0, zalSdkInit());
    // A port that was just free: nothing listens there.
    uint16_t port    = sdktest::FreePort(SOCK_STREAM);
    auto start       = std::chrono::steady_clock::now();
    DeviceHandle out = 77;
    EXPECT_EQ(-2, qmrCreate("127.0.0.1", port, &out));
    EXPECT_EQ(0u, out);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(-3, qmrHello(out == 0 ? kStranger : out));
    zalSdkDeInit();
}

TEST(Exports, ConnectToAFullBacklogTimesOutWithMinusTwo) {
    ASSERT_EQ(0, zalSdkInit());
    uint16_t port = 0;
    int listener  = sdktest::BindLoopback(SOCK_STREAM, port);
    ASSERT_EQ(0, listen(listener, 0));
    sockaddr_in a = sdktest::Loopback(port);
    // One connection nobody accepts fills a backlog of 0; the listener turns
    // readable once the kernel has queued it. Later handshakes get no answer.
    int pending = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(pending, reinterpret_cast<sockaddr *>(&a), sizeof a);
    pollfd queued{listener, POLLIN, 0};
    ASSERT_EQ(1, poll(&queued, 1, 5000)) << "the pending connection was not queued";

    auto start       = std::chrono::steady_clock::now();
    DeviceHandle out = 77;
    EXPECT_EQ(-2, qmrCreate("127.0.0.1", port, &out));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(0u, out);
    EXPECT_GE(took, std::chrono::milliseconds(9500));
    EXPECT_LT(took, std::chrono::seconds(15));
    close(pending);
    close(listener);
    zalSdkDeInit();
}

TEST_F(SdkSession, DeInitReleasesEverySession) {
    DeviceHandle second = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &second));
    EXPECT_NE(handle, second);
    EXPECT_EQ(0, qmrDestory(handle));
    EXPECT_EQ(-1, qmrDestory(handle)); // released once only
    EXPECT_EQ(-3, qmrHello(handle));
    EXPECT_EQ(0, zalSdkDeInit());
    ASSERT_EQ(0, zalSdkInit());
    EXPECT_EQ(-3, Set(second, PARA_RESET));
    EXPECT_EQ(-1, qmrDestory(second));
    // Sessions that never logged in send nothing when released.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SdkSession, CreateSendsNothingAndStartsFaulty) {
    zal::DeviceLink &link = sdktest::LinkOf(handle);
    EXPECT_EQ(0u, link.sequence);
    EXPECT_EQ(1, link.linkFault);
    EXPECT_EQ(0, Set(handle, PARA_RESET));
    EXPECT_EQ(1u, link.sequence);
    EXPECT_EQ(0, link.linkFault);
    EXPECT_EQ(1u, Sent().size());
}

} // namespace
