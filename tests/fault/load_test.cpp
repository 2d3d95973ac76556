// Many sessions at once: 200 modules' sessions exchange from several caller
// threads while each session's keepalive runs, then all are released.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk_fixture.h"

namespace {

// Creates 200 sessions on one simulator and says hello on each. Eight caller threads then take the
// sessions through four rounds while each session's 100 ms keepalive runs. Afterwards the test
// checks each session's sequence and fault flag and the simulator's request log, then destroys
// every session before the kit is shut down.
constexpr int kSessions = 200;
constexpr int kCallers  = 8;
constexpr int kRounds   = 4;

size_t CountCommand(const std::vector<m360sim::Request> &log, uint32_t command) {
    size_t n = 0;
    for (const auto &r : log) n += r.command == command;
    return n;
}

TEST(Load, TwoHundredSessionsExchangeWhileTheirKeepalivesRun) {
    zal::SessionTiming t;
    t.keepalivePeriodMs = 100;
    sdktest::ScopedTiming timing(t);
    ASSERT_EQ(0, zalSdkInit());
    m360sim::Simulator sim;
    ASSERT_TRUE(sim.Start(0));

    std::vector<DeviceHandle> handles(kSessions, 0);
    for (DeviceHandle &h : handles) {
        ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
        ASSERT_EQ(0, qmrHello(h));
    }

    // Each caller thread serves its own share of the sessions, round after round.
    std::atomic<int> failures{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int round = 0; round < kRounds; ++round)
                for (size_t i = size_t(c); i < handles.size(); i += kCallers) {
                    DeviceHandle h = handles[i];
                    NetworkPara net;
                    AlarmHostStatePara state;
                    TargetPara arm{TARGET_M360};
                    // Rounds 0 and 2 arm and rounds 1 and 3 read the network record; the state
                    // read added in round 3 makes 4 + 1 = 5 exchanges per session.
                    int32_t r = round % 2 ? zalAlarmHostGetPara(h, PARA_NETWORK, nullptr, 0, &net, sizeof net)
                                          : zalAlarmHostSetPara(h, PARA_ARM, &arm, sizeof arm);
                    if (r == 0 && round == kRounds - 1)
                        r = zalAlarmHostGetPara(h, PARA_STATE, nullptr, 0, &state, sizeof state);
                    failures += r != 0;
                }
        });
    for (auto &c : callers) c.join();
    EXPECT_EQ(0, failures.load());
    // 200 × 5 caller exchanges plus 200 more requests, 1200 in all.
    ASSERT_TRUE(sim.WaitForRequests(size_t(kSessions * (kRounds + 1) + kSessions), 10000))
        << "the keepalives kept going";

    for (DeviceHandle h : handles) {
        zal::DeviceLink &link = sdktest::LinkOf(h);
        // Holding the session's lock keeps the running keepalive from changing sequence or
        // linkFault while they are read.
        std::lock_guard<zal::Lock> exchange(link.lock);  // the keepalive is still running
        EXPECT_GE(link.sequence, uint32_t(kRounds + 1)); // every exchange of its own, plus keepalives
        EXPECT_EQ(0, link.linkFault);
    }
    auto log = sim.Requests();
    // Requests that do not carry command 23 are the callers' exchanges, exactly 5 per session, so
    // 1000; command 23 must appear at least once per session.
    EXPECT_EQ(size_t(kSessions * (kRounds + 1)), log.size() - CountCommand(log, 23));
    EXPECT_GE(CountCommand(log, 23), size_t(kSessions));

    for (DeviceHandle h : handles) EXPECT_EQ(0, qmrDestory(h));
    EXPECT_TRUE(sim.WaitForOpenConnections(0, 5000))
        << sim.OpenConnections() << " open: every connection is closed with its session";
    EXPECT_EQ(0, zalSdkDeInit());
    sim.Stop();
}

} // namespace
