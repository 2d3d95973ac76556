// A keepalive that has to connect anew and cannot leaves the session marked
// to connect anew: the next call makes its own connection and its request
// reaches the module once.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "loopback_port.h"
#include "sdk_fixture.h"

namespace {

using namespace std::chrono_literals;

// What stands at the module's address while the keepalive connects anew.
enum class Outage {
    Refused, // nothing listens
    Dropped, // a listener whose accept queue is full: the connect never completes
};

class KeepaliveReconnect : public ::testing::TestWithParam<Outage> {
protected:
    void TearDown() override {
        zalSdkDeInit();
        for (int fd : {filler_, listener_})
            if (fd >= 0) close(fd);
    }

    void BeginOutage(uint16_t port) {
        if (GetParam() == Outage::Refused) return;
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes   = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a = sdktest::Loopback(port);
        ASSERT_EQ(0, bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a));
        ASSERT_EQ(0, listen(listener_, 0));
        filler_ = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(0, connect(filler_, reinterpret_cast<sockaddr *>(&a), sizeof a));
    }
    void EndOutage() {
        for (int *fd : {&filler_, &listener_}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
    }

private:
    int listener_ = -1, filler_ = -1;
};

TEST_P(KeepaliveReconnect, TheNextCallConnectsAnewAndItsRequestArrivesOnce) {
    zal::SessionTiming t;
    t.keepalivePeriodMs  = 200;
    t.keepaliveTimeoutMs = 200;
    sdktest::ScopedTiming timing(t);
    ASSERT_EQ(0, zalSdkInit());
    auto module = std::make_unique<m360sim::Simulator>();
    // A reply nobody asked for: the keepalive must not use this stream.
    module->SendOnNextConnect({0x5A, 0x41, 0x14, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(module->Start(0));
    const uint16_t port = module->Port();
    DeviceHandle h      = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", port, &h));
    ASSERT_TRUE(module->WaitForAnswersSent(1, 5000));
    module.reset(); // the module goes away; its bytes stay in the stream
    ASSERT_NO_FATAL_FAILURE(BeginOutage(port));
    ASSERT_EQ(0, qmrHello(h));

    // Between keepalives the session's turn is free: then the link shows
    // that a keepalive connected anew and failed.
    zal::DeviceLink &link = sdktest::LinkOf(h);
    bool reconnectFailed  = false;
    for (auto until = std::chrono::steady_clock::now() + 10s;
         !reconnectFailed && std::chrono::steady_clock::now() < until;) {
        link.lock.Enter();
        reconnectFailed = !link.connected;
        link.lock.Leave();
        if (!reconnectFailed) std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(reconnectFailed);

    EndOutage();
    m360sim::Simulator back;
    ASSERT_TRUE(back.Start(port));
    TargetPara arm{TARGET_ALARM_HOST};
    EXPECT_EQ(0, zalAlarmHostSetPara(h, PARA_ARM, &arm, sizeof arm));
    size_t arms = 0;
    for (const auto &r : back.Requests()) arms += r.command == 1;
    EXPECT_EQ(1u, arms);
}

INSTANTIATE_TEST_SUITE_P(, KeepaliveReconnect, ::testing::Values(Outage::Refused, Outage::Dropped),
                         [](const auto &info) { return info.param == Outage::Refused ? "Refused" : "Dropped"; });

} // namespace
