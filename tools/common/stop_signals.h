// Ctrl-C and a polite kill (SIGINT, SIGTERM) write a byte to a pipe for the
// lifetime of the object, so a poll() loop can end cleanly; the previous
// handlers come back afterwards. One object at a time.
#pragma once

#include <csignal>

namespace zal::tools {

class StopSignals {
public:
    explicit StopSignals(int wakeFd);
    ~StopSignals();
    StopSignals(const StopSignals &)            = delete;
    StopSignals &operator=(const StopSignals &) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

} // namespace zal::tools
