// The zalgate program as a child process with a configuration file, its
// standard error captured: for what only a whole process shows (signals,
// the exit status, the time a stop takes).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "log_capture.h"

namespace zalgate::test {

// A stop ends within this, whatever the broker or a module does.
inline constexpr auto kStopLimit = std::chrono::milliseconds(2000);

class GatewayProcess {
public:
    explicit GatewayProcess(const std::string &configFile); // throws when it cannot start
    ~GatewayProcess();                                      // kills it if still running
    GatewayProcess(const GatewayProcess &)            = delete;
    GatewayProcess &operator=(const GatewayProcess &) = delete;

    const LogCapture &Log() const { return log_; }

    struct Exit {
        int status = -1; // the exit status; -1 when ended by a signal
        std::chrono::milliseconds took{};
    };
    // SIGSTOP, returning once every thread of it stopped; SIGCONT.
    void Pause();
    void Resume();

    // SIGTERM, then waits up to `limit` for the end; nothing when it did not
    // end in time (it is killed then).
    std::optional<Exit> Terminate(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    LogCapture log_;
    std::mutex mutex_;
    std::condition_variable closed_;
    bool eof_ = false; // the program closed its standard error: it ended
    std::thread reader_;
};

} // namespace zalgate::test
