/*
 * Makes non-blocking TCP connects on the caller's epoll. Start opens a socket and either reports a
 * result at once or registers it for EPOLLOUT and adds a deadline. Ready reads the outcome from
 * SO_ERROR once epoll reports the socket. Expire reports ETIMEDOUT for probes past their deadline.
 * Every probe placed on the epoll ends in Finish, which reports it, takes it off the epoll and
 * closes it. Deadlines stay queued after their probe has ended, and their serial tells them apart
 * when the descriptor number has been reused.
 */
#include "connect_probes.h"

#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace zalgate {

ConnectProbes::~ConnectProbes() {
    for (const auto &[fd, probe] : open_) close(fd);
}

void ConnectProbes::Start(std::size_t slot, const std::array<std::uint8_t, 4> &ip, int port,
                          std::vector<Result> &done) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        done.push_back({slot, errno});
        return;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port   = htons(static_cast<std::uint16_t>(port));
    // The bytes are taken most significant first, so {192, 168, 1, 10} makes 0xC0A8010A before
    // conversion to network order.
    a.sin_addr.s_addr =
        htonl(std::uint32_t{ip[0]} << 24 | std::uint32_t{ip[1]} << 16 | std::uint32_t{ip[2]} << 8 | ip[3]);
    // A non-blocking connect can also succeed at once. The socket was only a probe, so it is
    // closed and the success reported.
    if (connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0) {
        close(fd);
        done.push_back({slot, 0});
        return;
    }
    const int error = errno;
    epoll_event e{EPOLLOUT, {.fd = fd}};
    // Any error other than EINPROGRESS is final. If the epoll registration fails, that errno is
    // reported instead.
    if (error != EINPROGRESS || epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &e) != 0) {
        close(fd);
        done.push_back({slot, error == EINPROGRESS ? errno : error});
        return;
    }
    // A fresh serial for each probe keeps a deadline left by an earlier probe on the same
    // descriptor number from ending this one.
    open_[fd] = {slot, ++serial_};
    // The time-out is the same for every probe and the clock is monotonic, so appending keeps the
    // deque in time order.
    deadlines_.push_back({Clock::now() + timeout_, fd, serial_});
}

bool ConnectProbes::Ready(int fd, std::vector<Result> &done) {
    if (open_.count(fd) == 0) return false;
    int error     = 0;
    socklen_t len = sizeof error;
    // If the error cannot be read, the errno of getsockopt stands in as the probe's result.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
    Finish(fd, error, done);
    return true;
}

void ConnectProbes::Expire(Clock::time_point now, std::vector<Result> &done) {
    while (!deadlines_.empty() && deadlines_.front().at <= now) {
        const Deadline d = deadlines_.front();
        deadlines_.pop_front();
        const auto it = open_.find(d.fd);
        // A deadline whose probe has ended, or whose descriptor now belongs to a newer probe, is
        // dropped with no result.
        if (it != open_.end() && it->second.serial == d.serial) Finish(d.fd, ETIMEDOUT, done);
    }
}

std::optional<ConnectProbes::Clock::time_point> ConnectProbes::Next() const {
    // Deadlines of finished probes go as they reach the front.
    if (deadlines_.empty()) return std::nullopt;
    return deadlines_.front().at;
}

// Precondition: fd is in open_, which Ready and Expire check before calling this.
void ConnectProbes::Finish(int fd, int error, std::vector<Result> &done) {
    const auto it = open_.find(fd);
    done.push_back({it->second.slot, error});
    open_.erase(it);
    epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
}

} // namespace zalgate
