// Every request the module received, shared between connection threads and
// the test that inspects them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "m360sim/request.h"

namespace m360sim {

class RequestLog {
public:
    void Add(Request r);
    std::vector<Request> All() const;
    void Clear();
    bool WaitFor(size_t count, int timeoutMs) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    std::vector<Request> requests_;
};

} // namespace m360sim
