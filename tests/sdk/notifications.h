// The receiver's notification target for tests: counts what the receive
// thread posts, and lets a test wait on the count.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "zalAlarmHost.h"

namespace sdktest {

struct Notifications {
    std::mutex m;
    std::condition_variable cv;
    uint64_t posted        = 0;
    uint32_t lastMessage   = 0;
    bool parametersAllZero = true;
    zalNotifyTarget target{&Notifications::Post, this};

    static void Post(void *self, uint32_t message, uintptr_t w, intptr_t l) {
        auto *n = static_cast<Notifications *>(self);
        std::lock_guard<std::mutex> g(n->m);
        ++n->posted;
        n->lastMessage       = message;
        n->parametersAllZero = n->parametersAllZero && w == 0 && l == 0;
        n->cv.notify_all();
    }
    bool WaitFor(uint64_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> g(m);
        return cv.wait_for(g, limit, [&] { return posted >= count; });
    }
    uint64_t Count() {
        std::lock_guard<std::mutex> g(m);
        return posted;
    }
};

} // namespace sdktest
