// Results of every export before and after the kit starts, in the order of
// their checks.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "loopback_port.h"
#include "sdk_fixture.h"

namespace {

using sdktest::SdkSession;
constexpr DeviceHandle kStranger = 0x1234;

struct Call {
    const char *name;
    int32_t (*run)();
    int32_t expected;
};

int32_t Set(DeviceHandle h, int32_t type) { return zalAlarmHostSetPara(h, type, nullptr, 0); }
int32_t Get(DeviceHandle h, int32_t type) { return zalAlarmHostGetPara(h, type, nullptr, 0, nullptr, 0); }

TEST(Exports, RefuseEverythingBeforeInit) {
    ASSERT_EQ(0, zalSdkDeInit()); // not initialised: nothing to do
    const Call calls[] = {
        {"create with null address", [] { DeviceHandle h; return qmrCreate(nullptr, 1, &h); }, -3},
        {"create with null out", [] { return qmrCreate("127.0.0.1", 1, nullptr); }, -3},
        {"destroy 0", [] { return qmrDestory(0); }, -1},
        {"destroy stranger", [] { return qmrDestory(kStranger); }, -1},
        {"hello 0", [] { return qmrHello(0); }, -1},
        {"hello stranger", [] { return qmrHello(kStranger); }, -2},
        {"set null handle", [] { return Set(0, PARA_ARM); }, -1},
        {"set 0x0FFF", [] { return Set(kStranger, 0x0FFF); }, -1},
        {"set 0x1011", [] { return Set(kStranger, 0x1011); }, -1},
        {"set negative type", [] { return Set(kStranger, -1); }, -1},
        {"set valid", [] { return Set(kStranger, PARA_ARM); }, -2},
        {"get null handle", [] { return Get(0, PARA_STATE); }, -1},
        {"get 0x1011", [] { return Get(kStranger, 0x1011); }, -1},
        {"get valid", [] { return Get(kStranger, PARA_STATE); }, -2},
    };
    for (const Call &c : calls) EXPECT_EQ(c.expected, c.run()) << c.name;

    DeviceHandle out = 77;
    EXPECT_EQ(-2, qmrCreate("0.0.0.0", 3721, &out)); // before the registry check
    EXPECT_EQ(77u, out);
    EXPECT_EQ(-1, qmrCreate("127.0.0.1", 3721, &out));
    EXPECT_EQ(0u, out);
}

TEST(Exports, RefuseUnknownHandlesAfterInit) {
    ASSERT_EQ(0, zalSdkInit());
    ASSERT_EQ(0, zalSdkInit()); // a second start changes nothing
    const Call calls[] = {
        {"destroy 0", [] { return qmrDestory(0); }, -3},
        {"destroy stranger", [] { return qmrDestory(kStranger); }, -1},
        {"hello stranger", [] { return qmrHello(kStranger); }, -3},
        {"set stranger", [] { return Set(kStranger, PARA_ARM); }, -3},
        {"get stranger", [] { return Get(kStranger, PARA_NETWORK); }, -3},
        {"set 0x1011 stranger", [] { return Set(kStranger, 0x1011); }, -1},
    };
    for (const Call &c : calls) EXPECT_EQ(c.expected, c.run()) << c.name;
    DeviceHandle out = 77;
    EXPECT_EQ(-2, qmrCreate("0.0.0.0", 3721, &out));
    EXPECT_EQ(77u, out);
    EXPECT_EQ(0, zalSdkDeInit());
    EXPECT_EQ(0, zalSdkDeInit());
}

TEST(Exports, RefusedConnectGivesMinusTwoAtOnce) {
    ASSERT_EQ(0, zalSdkInit());
    // A port that was just free: nothing listens there.
    uint16_t port = sdktest::FreePort(SOCK_STREAM);
    auto start = std::chrono::steady_clock::now();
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
    int listener = sdktest::BindLoopback(SOCK_STREAM, port);
    ASSERT_EQ(0, listen(listener, 0));
    sockaddr_in a = sdktest::Loopback(port);
    // Fill the accept queue with connections nobody accepts.
    std::vector<int> pending;
    for (int i = 0; i < 8; ++i) {
        int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(c, reinterpret_cast<sockaddr *>(&a), sizeof a);
        pending.push_back(c);
        usleep(50 * 1000);
    }

    auto start = std::chrono::steady_clock::now();
    DeviceHandle out = 77;
    EXPECT_EQ(-2, qmrCreate("127.0.0.1", port, &out));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(0u, out);
    EXPECT_GE(took, std::chrono::milliseconds(9500));
    EXPECT_LT(took, std::chrono::seconds(15));
    for (int c : pending) close(c);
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
