// Keepalive, log-in and log-out, and callers on several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "dvr_alarm_host.h"
#include "sdk_fixture.h"

namespace {

using m360sim::Fault;
using m360sim::FaultKind;
using sdktest::SdkSession;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

size_t CountCommand(const std::vector<m360sim::Request> &log, uint32_t command) {
    size_t n = 0;
    for (const auto &r : log) n += r.command == command;
    return n;
}

zal::DvrAlarmHost &SessionOf(DeviceHandle h) {
    return *static_cast<zal::DvrAlarmHost *>(reinterpret_cast<zal::DvrBase *>(h));
}

TEST_F(SdkSession, KeepaliveStartsAfterOnePeriod) {
    zal::SessionTiming t;
    t.keepalivePeriodMs = 400;
    sdktest::ScopedTiming timing(t);
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
    auto start = Clock::now();
    ASSERT_EQ(0, qmrHello(h));
    EXPECT_EQ(0, sdktest::LinkOf(h).linkFault); // cleared by the start
    ASSERT_TRUE(sim.WaitForRequests(1, 5000));
    EXPECT_GE(Clock::now() - start, 350ms);
    auto first = sim.Requests()[0];
    EXPECT_EQ(23u, first.command);
    EXPECT_EQ(16u, first.bodyLength);
}

TEST_F(SdkSession, FiveKeepaliveFailuresMarkTheLinkFaulty) {
    sdktest::ScopedTiming timing(sdktest::FastTiming());
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
    zal::DeviceLink &link = sdktest::LinkOf(h);
    sim.FailCommand(23, Fault{FaultKind::Status, 9});
    ASSERT_EQ(0, qmrHello(h));
    ASSERT_TRUE(sim.WaitForRequests(4, 5000));
    EXPECT_EQ(0, link.linkFault) << "four failures are not enough";
    ASSERT_TRUE(sim.WaitForRequests(6, 5000));
    EXPECT_EQ(1, link.linkFault);
    EXPECT_EQ(0, link.loggedIn);
    // Every parameter call still runs; a later keepalive success clears the fault.
    sim.ClearFaults();
    size_t seen = sim.Requests().size();
    ASSERT_TRUE(sim.WaitForRequests(seen + 2, 5000));
    EXPECT_EQ(0, link.linkFault);
}

TEST_F(SdkSession, ReleasingEndsAWaitingKeepaliveAtOnce) {
    zal::SessionTiming t;
    t.keepalivePeriodMs = 60000;
    sdktest::ScopedTiming timing(t);
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
    ASSERT_EQ(0, qmrHello(h));
    auto start = Clock::now();
    EXPECT_EQ(0, qmrDestory(h));
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(SdkSession, ASecondHelloKeepsTheOneKeepaliveThread) {
    ASSERT_EQ(0, qmrHello(handle));
    auto id = sdktest::LinkOf(handle).keepaliveThread.get_id();
    EXPECT_EQ(0, qmrHello(handle));
    EXPECT_EQ(id, sdktest::LinkOf(handle).keepaliveThread.get_id());
}

TEST_F(SdkSession, ExchangesFromManyThreadsAndTheKeepaliveNeverInterleave) {
    zal::SessionTiming t;
    t.keepalivePeriodMs = 1;
    sdktest::ScopedTiming timing(t);
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
    ASSERT_EQ(0, qmrHello(h));
    constexpr int kThreads = 4, kCalls = 40;
    std::atomic<int> failures{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < kThreads; ++i)
        callers.emplace_back([&, i] {
            for (int n = 0; n < kCalls; ++n) {
                AlarmHostPara host{};
                int32_t r = (n + i) % 2 ? zalAlarmHostGetPara(h, PARA_ALARMHOST, nullptr, 0, &host, sizeof host)
                                        : zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0);
                failures += r != 0;
            }
        });
    for (auto &c : callers) c.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(0, qmrDestory(h));
    auto log = sim.Requests();
    EXPECT_GE(CountCommand(log, 23), 1u);
    EXPECT_EQ(size_t(kThreads * kCalls), log.size() - CountCommand(log, 23));
    // Every frame arrived whole, one after another, numbered in order.
    for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(i, log[i].sequence) << "request " << i;
}

TEST_F(SdkSession, LoginSendsItsFieldsAndLogoutSendsTheId) {
    zal::DvrAlarmHost &session = SessionOf(handle);
    EXPECT_EQ(0, session.Logout()); // never logged in: nothing sent
    EXPECT_EQ(-1, session.Login("a-user-name-of-20-ch", "pw", 1000));
    EXPECT_EQ(-1, session.Login("admin", "8-chars!", 1000));
    EXPECT_TRUE(sim.Requests().empty());

    // A new session's link is faulty, so the log-in connects anew first.
    ASSERT_EQ(0, session.Login("admin", "1234567", 1000));
    EXPECT_TRUE(session.IsOnline());
    auto login = sim.Requests().at(0);
    EXPECT_EQ(0x01000000u, login.command);
    ASSERT_EQ(28u, login.payload.size());
    EXPECT_STREQ("admin", reinterpret_cast<const char *>(login.payload.data()));
    EXPECT_STREQ("1234567", reinterpret_cast<const char *>(login.payload.data() + 20));

    EXPECT_EQ(0, session.Logout()); // no reply is read
    ASSERT_TRUE(sim.WaitForRequests(2, 2000));
    auto logout = sim.Requests().at(1);
    EXPECT_EQ(0x01000001u, logout.command);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), logout.payload);
    EXPECT_FALSE(session.IsOnline());
}

TEST_F(SdkSession, ReleasingALoggedInSessionLogsOut) {
    ASSERT_EQ(0, SessionOf(handle).Login("admin", "pw", 1000));
    EXPECT_EQ(0, qmrDestory(handle));
    ASSERT_TRUE(sim.WaitForRequests(2, 2000));
    EXPECT_EQ(0x01000001u, sim.Requests().at(1).command);
}

TEST_F(SdkSession, ARefusedLoginLeavesTheLinkFaulty) {
    sim.FailNext(Fault{FaultKind::Status, 4});
    EXPECT_EQ(4, SessionOf(handle).Login("admin", "pw", 1000));
    EXPECT_EQ(1, sdktest::LinkOf(handle).linkFault);
    EXPECT_FALSE(SessionOf(handle).IsOnline());
}

} // namespace
