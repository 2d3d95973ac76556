// A kit started against an in-process simulated module on loopback.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "device_link.h"
#include "device_registry.h"
#include "dvr_base.h"
#include "m360sim/simulator.h"
#include "zalAlarmHost.h"

namespace sdktest {

// Threads of this process, as the kernel counts them.
inline int ThreadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// The session stays alive while registered.
inline zal::DvrBase &SessionOf(DeviceHandle h) { return *zal::Registry().Find(h); }

inline zal::DeviceLink &LinkOf(DeviceHandle h) { return **SessionOf(h).GetConnection(); }

// Shortened time-outs through the internal seam; the product values are restored.
class ScopedTiming {
public:
    explicit ScopedTiming(const zal::SessionTiming &t) : saved_(zal::DefaultSessionTiming()) {
        zal::DefaultSessionTiming() = t;
    }
    ~ScopedTiming() { zal::DefaultSessionTiming() = saved_; }

private:
    zal::SessionTiming saved_;
};

// SIGALRM caught, and nothing done, while in scope: a signal that interrupts
// blocking calls, as a program's timers or children send them.
class ScopedAlarmSignal {
public:
    explicit ScopedAlarmSignal(int flags) {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        action.sa_flags   = flags;
        sigemptyset(&action.sa_mask);
        installed_ = sigaction(SIGALRM, &action, &previous_) == 0;
    }
    ~ScopedAlarmSignal() {
        if (installed_) sigaction(SIGALRM, &previous_, nullptr);
    }
    ScopedAlarmSignal(const ScopedAlarmSignal &)            = delete;
    ScopedAlarmSignal &operator=(const ScopedAlarmSignal &) = delete;
    bool Installed() const { return installed_; }

private:
    struct sigaction previous_ {};
    bool installed_ = false;
};

inline zal::SessionTiming FastTiming() {
    zal::SessionTiming t;
    t.exchangeMs         = 300;
    t.keepalivePeriodMs  = 100;
    t.keepaliveTimeoutMs = 100;
    return t;
}

class SdkSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, zalSdkInit());
        ASSERT_TRUE(sim.Start(0));
        ASSERT_EQ(0, qmrCreate("127.0.0.1", sim.Port(), &handle));
        ASSERT_NE(0u, handle);
    }
    void TearDown() override {
        zalSdkDeInit();
        sim.Stop();
    }
    std::vector<m360sim::Request> Sent() { return sim.Requests(); }

    m360sim::Simulator sim;
    DeviceHandle handle = 0;
};

} // namespace sdktest
