// Keepalive, log-in and log-out, and callers on several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <future>
#include <latch>
#include <mutex>
#include <pthread.h>
#include <string>
#include <cstring>
#include <thread>
#include <vector>

#include "dvr_alarm_host.h"
#include "loopback_port.h"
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

zal::DvrAlarmHost &SessionOf(DeviceHandle h) { return static_cast<zal::DvrAlarmHost &>(sdktest::SessionOf(h)); }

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
    zal::SessionTiming t = sdktest::FastTiming();
    t.keepaliveTimeoutMs = 5000; // the held fifth keepalive must not time out while the test looks
    sdktest::ScopedTiming timing(t);
    // The module holds the fifth keepalive until the test has looked: the
    // fifth request arriving means the fourth failure has been counted.
    std::mutex mutex;
    std::condition_variable cv;
    bool fifthArrived = false, goOn = false;
    m360sim::Simulator module;
    module.SetRequestObserver([&](const m360sim::Request &) {
        std::unique_lock<std::mutex> g(mutex);
        if (module.Requests().size() != 4) return;
        fifthArrived = true;
        cv.notify_all();
        cv.wait(g, [&] { return goOn; });
    });
    ASSERT_TRUE(module.Start(0));
    module.FailCommand(23, Fault{FaultKind::Status, 9});
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", module.Port(), &h));
    zal::DeviceLink &link = sdktest::LinkOf(h);
    ASSERT_EQ(0, qmrHello(h));
    {
        std::unique_lock<std::mutex> g(mutex);
        ASSERT_TRUE(cv.wait_for(g, 5s, [&] { return fifthArrived; }));
        EXPECT_EQ(0, link.linkFault) << "four failures are not enough";
        goOn = true;
        cv.notify_all();
    }
    ASSERT_TRUE(module.WaitForRequests(6, 5000));
    EXPECT_EQ(1, link.linkFault);
    EXPECT_EQ(0, link.loggedIn);
    // Every parameter call still runs; a later keepalive success clears the fault.
    module.ClearFaults();
    size_t seen = module.Requests().size();
    ASSERT_TRUE(module.WaitForRequests(seen + 2, 5000));
    EXPECT_EQ(0, link.linkFault);
    EXPECT_EQ(0, qmrDestory(h));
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

TEST_F(SdkSession, HelloFromManyThreadsAtOnceStartsOneKeepalive) {
    ASSERT_EQ(0, zalAlarmHostSetPara(handle, PARA_RESET, nullptr, 0)); // the module serves us by now
    const int before       = sdktest::ThreadCount();
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::atomic<int> started{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < kThreads; ++i)
        callers.emplace_back([&] {
            start.arrive_and_wait();
            started += qmrHello(handle) == 0;
        });
    for (auto &c : callers) c.join();
    EXPECT_EQ(kThreads, started.load());
    EXPECT_LE(sdktest::ThreadCount(), before + 1);
    EXPECT_EQ(0, qmrHello(handle));
    EXPECT_LE(sdktest::ThreadCount(), before + 1);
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
    // The keepalive takes its turn only when no caller wants one: at the latest now.
    ASSERT_TRUE(sim.WaitForRequests(kThreads * kCalls + 1, 5000));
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

// A module that drips its reply one byte every 900 ms: the call ends by its
// one time-out, not by a time-out per byte.
TEST_F(SdkSession, ADrippingModuleCannotStretchACall) {
    zal::SessionTiming t;
    t.exchangeMs = 1500;
    sdktest::ScopedTiming timing(t);
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
    sim.FailNext(Fault{FaultKind::Drip, 0, 900});
    AlarmHostPara host{};
    auto start = Clock::now();
    EXPECT_EQ(-1, zalAlarmHostGetPara(h, PARA_ALARMHOST, nullptr, 0, &host, sizeof host));
    auto took = Clock::now() - start;
    EXPECT_GE(took, 1500ms);
    EXPECT_LT(took, 2500ms) << "each byte restarted the time-out";
}

// Releasing a session never waits for its module: calls in flight on it, and
// callers queued behind them, are woken and return -3, as does every later call.
TEST_F(SdkSession, ReleasingWakesEveryCallOnTheSession) {
    const struct {
        const char *what;
        bool keepalive; // the exchange in flight is the keepalive's
        int callers;
    } cases[] = {
        {"record read in flight", false, 1},
        {"record read in flight and one queued", false, 2},
        {"keepalive in flight", true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zal::SessionTiming t;
        t.keepalivePeriodMs  = 1;
        t.keepaliveTimeoutMs = 60000;
        sdktest::ScopedTiming timing(t);
        m360sim::Simulator module;
        ASSERT_TRUE(module.Start(0));
        module.FailNext(Fault{FaultKind::Drip, 0, 900});
        DeviceHandle h = 0;
        ASSERT_EQ(0, qmrCreate("127.0.0.1", module.Port(), &h));
        if (c.keepalive) {
            ASSERT_EQ(0, qmrHello(h));
            ASSERT_TRUE(module.WaitForRequests(1, 5000));
        }
        std::vector<std::future<int32_t>> calls;
        for (int i = 0; i < c.callers; ++i) {
            calls.push_back(std::async(std::launch::async, [h] {
                AlarmHostPara host{};
                return zalAlarmHostGetPara(h, PARA_ALARMHOST, nullptr, 0, &host, sizeof host);
            }));
            if (i == 0) {
                ASSERT_TRUE(module.WaitForRequests(1, 5000));
            }
        }
        auto start = Clock::now();
        EXPECT_EQ(0, qmrDestory(h));
        for (auto &call : calls) {
            ASSERT_EQ(std::future_status::ready, call.wait_for(2s));
            EXPECT_EQ(-3, call.get());
        }
        EXPECT_LT(Clock::now() - start, 2s);
        EXPECT_EQ(-3, zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0));
        EXPECT_EQ(-3, qmrHello(h));
        EXPECT_EQ(-1, qmrDestory(h));
        EXPECT_EQ(1u, module.Requests().size());
    }
}

TEST_F(SdkSession, DeInitWakesCallsInFlightOnEverySession) {
    sim.FailCommand(13, Fault{FaultKind::Silent});
    std::vector<DeviceHandle> handles(3, 0);
    for (auto &h : handles) ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
    std::vector<std::future<int32_t>> calls;
    for (DeviceHandle h : handles)
        calls.push_back(std::async(std::launch::async, [h] {
            AlarmHostPara host{};
            return zalAlarmHostGetPara(h, PARA_ALARMHOST, nullptr, 0, &host, sizeof host);
        }));
    ASSERT_TRUE(sim.WaitForRequests(handles.size(), 5000));
    auto start = Clock::now();
    EXPECT_EQ(0, zalSdkDeInit());
    for (auto &call : calls) {
        ASSERT_EQ(std::future_status::ready, call.wait_for(2s));
        EXPECT_EQ(-3, call.get());
    }
    EXPECT_LT(Clock::now() - start, 2s);
    for (DeviceHandle h : handles) EXPECT_EQ(-2, zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0));
}

// The product's timing, unshortened: an exchange waits 5 s for its reply, the
// first keepalive goes 6 s after qmrHello and the next one 6 s later. Lower
// bounds only: a shared machine may be late, never early.
TEST_F(SdkSession, ProductTimingExchangeFiveSecondsKeepaliveEverySix) {
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
    sim.ClearRequests();
    auto hello = Clock::now();
    ASSERT_EQ(0, qmrHello(h));
    sim.FailNext(Fault{FaultKind::Silent});
    EXPECT_EQ(-1, zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0));
    EXPECT_GE(Clock::now() - hello, 5000ms);
    auto msUntil = [&](std::chrono::milliseconds at) {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(hello + at - Clock::now()).count());
    };
    EXPECT_FALSE(sim.WaitForRequests(2, msUntil(5900ms))) << "first keepalive before 6 s";
    ASSERT_TRUE(sim.WaitForRequests(2, 3000));
    EXPECT_EQ(23u, sim.Requests()[1].command);
    EXPECT_FALSE(sim.WaitForRequests(3, msUntil(11900ms))) << "second keepalive before 12 s";
    ASSERT_TRUE(sim.WaitForRequests(3, 3000));
    EXPECT_EQ(23u, sim.Requests()[2].command);
}

// A signal during the connect wait (any program with timers or children
// gets them) must not end the wait: the module accepts a moment later.
TEST(SessionConnect, ASignalDuringTheConnectWaitIsNotAFailure) {
    for (int flags : {0, SA_RESTART}) {
        SCOPED_TRACE(flags);
        sdktest::ScopedAlarmSignal alarms(flags);
        ASSERT_TRUE(alarms.Installed());
        ASSERT_EQ(0, zalSdkInit());
        // Backlog 0 with one connection pending: the next connect waits until
        // that one is accepted and its SYN is sent again, about 1 s in.
        uint16_t port = 0;
        int listener  = sdktest::BindLoopback(SOCK_STREAM, port);
        ASSERT_EQ(0, listen(listener, 0));
        int filler    = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = sdktest::Loopback(port);
        ASSERT_EQ(0, connect(filler, reinterpret_cast<sockaddr *>(&a), sizeof a));
        const pthread_t caller = pthread_self();
        std::thread module([&] {
            std::this_thread::sleep_for(200ms);
            pthread_kill(caller, SIGALRM);
            std::this_thread::sleep_for(600ms);
            close(accept(listener, nullptr, nullptr));
        });
        DeviceHandle h = 0;
        EXPECT_EQ(0, qmrCreate("127.0.0.1", port, &h));
        module.join();
        zalSdkDeInit();
        close(filler);
        close(listener);
    }
}

} // namespace
