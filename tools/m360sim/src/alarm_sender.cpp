/*
 * Sends alarm datagrams over one UDP socket to a target that only loopback addresses may set. The
 * target has its own lock, so Send can copy it from any thread. A periodic thread sends each batch
 * the callback builds, then waits on a condition variable for the period or a stop request. The
 * destructor stops that thread before closing the socket.
 */
#include "alarm_sender.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "m360sim/datagram.h"

namespace m360sim {

std::optional<in_addr> ParseLoopbackAddress(const char *text) {
    in_addr a{};
    if (text == nullptr || inet_pton(AF_INET, text, &a) != 1) return std::nullopt;
    if ((ntohl(a.s_addr) >> 24) != 127) return std::nullopt;
    return a;
}

AlarmSender::AlarmSender() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    target_.sin_family      = AF_INET;
    target_.sin_port        = htons(kDefaultAlarmPort);
    target_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
}

AlarmSender::~AlarmSender() {
    StopPeriodic();
    if (fd_ >= 0) close(fd_);
}

bool AlarmSender::SetTarget(uint16_t port, const char *address) {
    const auto a = ParseLoopbackAddress(address);
    if (!a || port == 0) return false;
    std::lock_guard lock(targetMutex_);
    target_.sin_port = htons(port);
    target_.sin_addr = *a;
    return true;
}

bool AlarmSender::Send(std::span<const uint8_t> datagram) {
    sockaddr_in to;
    {
        std::lock_guard lock(targetMutex_);
        // The target is copied under the lock so that the send runs unlocked and a concurrent
        // SetTarget cannot tear the address.
        to = target_;
    }
    const ssize_t sent =
        sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    return sent >= 0 && size_t(sent) == datagram.size();
}

void AlarmSender::StartPeriodic(int periodMs, Batch make) {
    StopPeriodic();
    stopPeriodic_ = false;
    periodic_     = std::thread([this, periodMs, make = std::move(make)] {
        std::unique_lock lock(periodicMutex_);
        do {
            // The lock is dropped while the batch is built and sent, so StopPeriodic can set the
            // flag meanwhile; the wait predicate then sees it and ends the loop at once.
            lock.unlock();
            for (const auto &d : make()) Send(d);
            lock.lock();
        } while (!periodicWake_.wait_for(lock, std::chrono::milliseconds(periodMs), [this] { return stopPeriodic_; }));
    });
}

void AlarmSender::StopPeriodic() {
    if (!periodic_.joinable()) return;
    {
        std::lock_guard lock(periodicMutex_);
        stopPeriodic_ = true;
    }
    periodicWake_.notify_all();
    periodic_.join();
}

} // namespace m360sim
