// Every wait of an exchange ends by its deadline: the socket time-outs run on
// coarse kernel timers, a send may use up nearly all the time, signals come.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <thread>
#include <vector>

#include "sdk_fixture.h"

namespace {

using m360sim::Fault;
using m360sim::FaultKind;
using sdktest::SdkSession;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A send on this socket lasts until this long before the deadline of the
// exchange it belongs to, whose length is kSlowSendExchangeMs.
std::atomic<int> g_slowSocket{-1};
constexpr int kSlowSendExchangeMs = 300;
constexpr auto kSlowSendLeaves    = 1500us;

} // namespace

// Every send of this program passes here; only the chosen socket is slowed.
extern "C" ssize_t send(int fd, const void *data, size_t length, int flags) {
    using Send             = ssize_t (*)(int, const void *, size_t, int);
    static const Send next = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "send"));
    if (fd == g_slowSocket.load() && g_slowSocket.compare_exchange_strong(fd, -1))
        std::this_thread::sleep_for(std::chrono::milliseconds(kSlowSendExchangeMs) - kSlowSendLeaves);
    return next(fd, data, length, flags);
}

namespace {

int ElapsedMs(Clock::time_point since) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// The header promises 5 s. The kernel's timer wheel ends a 5 s socket
// time-out on the next of its 256 ms (HZ=250) or 512 ms (HZ=1000) marks, so
// the last stretch must be waited for apart. Calls started 128 ms apart meet
// those marks at different points: one of them would always end late.
TEST_F(SdkSession, ASilentModuleFailsTheCallWithinAFewMillisecondsOfFiveSeconds) {
    sim.FailCommand(1, Fault{FaultKind::Silent});
    std::vector<std::future<int>> calls;
    for (int i = 0; i < 4; ++i) {
        DeviceHandle h = 0;
        ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
        calls.push_back(std::async(std::launch::async, [h, i] {
            std::this_thread::sleep_for(i * 128ms);
            TargetPara arm{TARGET_ALARM_HOST};
            auto start = Clock::now();
            EXPECT_EQ(-1, zalAlarmHostSetPara(h, PARA_ARM, &arm, sizeof arm));
            return ElapsedMs(start);
        }));
    }
    for (auto &call : calls) {
        const int ms = call.get();
        EXPECT_GE(ms, 5000);
        EXPECT_LE(ms, 5100);
    }
}

// A send that ends with 1.5 ms left leaves the reply a wait too short for any
// socket time-out; the call must still end at its deadline, not block.
TEST_F(SdkSession, AReplyWaitAfterASendThatUsedAlmostAllTheTimeStillEnds) {
    zal::SessionTiming t;
    t.exchangeMs = kSlowSendExchangeMs;
    sdktest::ScopedTiming timing(t);
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
    sim.FailCommand(4, Fault{FaultKind::Silent});
    g_slowSocket = int(sdktest::LinkOf(h).socket);
    auto start   = Clock::now();
    auto call    = std::async(std::launch::async, [h] { return zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0); });
    if (call.wait_for(3s) != std::future_status::ready) {
        qmrDestory(h); // frees the blocked call
        call.wait();
        FAIL() << "the reply wait had no time-out";
    }
    EXPECT_EQ(-1, call.get());
    EXPECT_LE(ElapsedMs(start), kSlowSendExchangeMs + 50);
    EXPECT_EQ(-1, g_slowSocket.load()) << "the slowed send was not reached";
}

// Programs with timers or children get signals at any time; one that comes
// while a reply is awaited ends nothing, whether or not calls restart.
TEST_F(SdkSession, ASignalDuringTheReplyWaitIsNotAFailure) {
    for (int flags : {0, SA_RESTART}) {
        SCOPED_TRACE(flags);
        sdktest::ScopedAlarmSignal alarms(flags);
        ASSERT_TRUE(alarms.Installed());
        const pthread_t caller = pthread_self();
        sim.ClearRequests();
        sim.FailNext(Fault{FaultKind::Late, 0, 400});
        std::thread signaller([&] {
            ASSERT_TRUE(sim.WaitForRequests(1, 5000));
            pthread_kill(caller, SIGALRM);
        });
        NetworkPara net{};
        EXPECT_EQ(0, zalAlarmHostGetPara(handle, PARA_NETWORK, nullptr, 0, &net, sizeof net));
        signaller.join();
    }
}

// The keepalive holds a session's turn for at most its 1 s reply wait: a
// caller queued behind a keepalive to a module that does not answer it goes
// on a moment after that second.
TEST_F(SdkSession, ACallerWaitsBehindAnUnansweredKeepaliveForOneSecond) {
    zal::SessionTiming t; // the product's reply wait
    t.keepalivePeriodMs = 200;
    sdktest::ScopedTiming timing(t);
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
    sim.FailCommand(23, Fault{FaultKind::Silent});
    ASSERT_EQ(0, qmrHello(h));
    ASSERT_TRUE(sim.WaitForRequests(1, 5000));
    const auto arrived = Clock::now();
    ASSERT_EQ(23u, sim.Requests()[0].command);
    EXPECT_EQ(0, zalAlarmHostSetPara(h, PARA_RESET, nullptr, 0));
    const int ms = ElapsedMs(arrived);
    EXPECT_GE(ms, 900);
    EXPECT_LE(ms, 1300);
}

} // namespace
