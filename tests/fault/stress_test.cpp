// Every export from eight threads at once, on a few handles that are created
// and destroyed meanwhile, with keepalive storms, the kit shut down and
// started again, and the alarm receiver switched on and off and taken from
// under a datagram flood. Every result must be one the interface documents.
// Bounded in count and in time; meant for the sanitizer builds above all.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "frame_codec.h"
#include "loopback_port.h"
#include "m360sim/datagram.h"
#include "m360sim/simulator.h"
#include "notifications.h"
#include "sdk_fixture.h"
#include "zalAlarmHost.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kThreads        = 8;
constexpr int kCallsPerThread = 400;
constexpr auto kTimeLimit     = 20s;

bool OneOf(int32_t r, std::initializer_list<int32_t> allowed) {
    for (int32_t a : allowed)
        if (r == a) return true;
    return false;
}

// Results an exchange may end with when handles vanish and the kit stops
// under it: refusals, a missing reply, a failed send.
const std::initializer_list<int32_t> kExchangeResults = {0, -1, -2, -3, 2, 10053, 10054};

class Stress : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, zalSdkInit());
        ASSERT_TRUE(sim.Start(0));
        alarmPort = sdktest::FreePort(SOCK_DGRAM);
    }
    void TearDown() override {
        zalAlarmRcvDisable();
        zalSdkDeInit();
        sim.Stop();
    }

    // One call of a randomly chosen export; false when its result is not a
    // documented one.
    bool OneCall(std::mt19937 &random, AlarmRcvInfo &record, std::string &what) {
        std::atomic<DeviceHandle> &slot = slots[random() % slots.size()];
        DeviceHandle h                  = slot.load();
        int32_t r                       = 0;
        switch (random() % 12) {
        case 0: {
            DeviceHandle created = 0;
            r                    = qmrCreate("127.0.0.1", sim.Port(), &created);
            what                 = "qmrCreate";
            if (r == 0) {
                DeviceHandle old = slot.exchange(created);
                if (old != 0) qmrDestory(old);
            }
            return OneOf(r, {0, -1, -2});
        }
        case 1:
            r    = qmrDestory(h);
            what = "qmrDestory";
            return OneOf(r, {0, -1, -3});
        case 2:
        case 3:
            r    = qmrHello(h);
            what = "qmrHello";
            return OneOf(r, {0, 1, -1, -2, -3});
        case 4:
        case 5: {
            TargetPara arm{0};
            r    = zalAlarmHostSetPara(h, random() % 2 ? PARA_ARM : PARA_RESET, &arm, sizeof arm);
            what = "zalAlarmHostSetPara";
            return h == 0 ? r == -1 : OneOf(r, kExchangeResults);
        }
        case 6:
        case 7: {
            NetworkPara net{};
            r    = zalAlarmHostGetPara(h, PARA_NETWORK, nullptr, 0, &net, sizeof net);
            what = "zalAlarmHostGetPara";
            return h == 0 ? r == -1 : OneOf(r, kExchangeResults);
        }
        case 8:
            if (random() % 8 != 0) return true; // rarely: every session goes with it
            what = "zalSdkDeInit / zalSdkInit";
            return zalSdkDeInit() == 0 && zalSdkInit() == 0;
        case 9:
            r    = zalAlarmRcvEnable(alarmPort, &notifications.target, 1225);
            what = "zalAlarmRcvEnable";
            return OneOf(r, {0, -1, -2});
        case 10:
            r    = zalAlarmRcvDisable();
            what = "zalAlarmRcvDisable";
            return r == 0;
        default:
            r    = zalAlarmRcvInfoGet(&record);
            what = "zalAlarmRcvInfoGet";
            return OneOf(r, {0, -1, -2});
        }
    }

    m360sim::Simulator sim;
    uint16_t alarmPort = 0;
    std::array<std::atomic<DeviceHandle>, 3> slots{};
    sdktest::Notifications notifications;
};

TEST_F(Stress, EveryExportFromEightThreadsReturnsADocumentedCode) {
    zal::SessionTiming t;
    t.exchangeMs         = 200;
    t.connectMs          = 500;
    t.keepalivePeriodMs  = 20;
    t.keepaliveTimeoutMs = 100;
    sdktest::ScopedTiming timing(t);
    // Some replies come late or not at all, so that streams are given up and
    // connected anew while the rest goes on.
    sim.FailCommand(zal::frame::CMD_ARM, m360sim::Fault{m360sim::FaultKind::Late, 0, 250});
    sim.FailCommand(zal::frame::CMD_KEEPALIVE, m360sim::Fault{m360sim::FaultKind::Twice, 0, 5});

    const auto deadline = Clock::now() + kTimeLimit;
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        int fd         = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in to = sdktest::Loopback(alarmPort);
        m360sim::StandardDatagram d;
        d.code = 0x1101;
        d.data.assign(64, 0xA5);
        const std::vector<uint8_t> alarm = m360sim::BuildDatagram(d);
        for (int i = 0; i < 200000 && flooding && Clock::now() < deadline; ++i) {
            sendto(fd, alarm.data(), alarm.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
            if (i % 64 == 0) std::this_thread::yield();
        }
        close(fd);
    });

    std::atomic<int> undocumented{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < kThreads; ++i)
        callers.emplace_back([&, i] {
            std::mt19937 random(1234u + unsigned(i));
            auto record = std::make_unique<AlarmRcvInfo>();
            for (int n = 0; n < kCallsPerThread && Clock::now() < deadline; ++n) {
                std::string what;
                if (!OneCall(random, *record, what)) {
                    ++undocumented;
                    ADD_FAILURE() << what << " returned an undocumented code";
                }
            }
        });
    for (auto &c : callers) c.join();
    flooding = false;
    flood.join();
    EXPECT_EQ(0, undocumented.load());
    EXPECT_LT(Clock::now(), deadline + 5s) << "calls outlived every time-out";

    // The kit is still whole: a new session exchanges as ever.
    ASSERT_EQ(0, zalSdkInit());
    sim.ClearFaults();
    DeviceHandle h = 0;
    ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &h));
    NetworkPara net{};
    EXPECT_EQ(0, zalAlarmHostGetPara(h, PARA_NETWORK, nullptr, 0, &net, sizeof net));
}

} // namespace
