#include "log_checkpointer.h"

#include <poll.h>
#include <pthread.h>

namespace zalgate {

LogCheckpointer::LogCheckpointer(const std::string &database, Logger &logger) : log_(database), logger_(logger) {}

LogCheckpointer::~LogCheckpointer() { Stop(); }

void LogCheckpointer::Start() {
    thread_ = std::thread([this] { Run(); });
}

void LogCheckpointer::Stop() {
    if (!thread_.joinable()) return;
    stop_.Wake();
    thread_.join();
}

void LogCheckpointer::Run() {
    pthread_setname_np(pthread_self(), "zalgate-ckpt");
    std::string reported; // one line per change, not one per copy
    for (;;) {
        pollfd fds[2] = {{due_.ReadFd(), POLLIN, 0}, {stop_.ReadFd(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue; // EINTR
        if (fds[1].revents != 0) return;
        due_.Drain();
        try {
            log_.Checkpoint();
            reported.clear();
        } catch (const zal::alarmlog::AlarmLogError &e) {
            // The rows stay in the write-ahead log, which the next copy takes.
            if (reported != e.what()) logger_.Warning(e.what());
            reported = e.what();
        }
    }
}

} // namespace zalgate
