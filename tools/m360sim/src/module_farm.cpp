/*
 * Simulates many modules on one loopback port with a single epoll thread. Each accepted connection
 * gets its own factory-default records. Read splits buffered input into frames, and Respond
 * answers each through HandleCommand and a fault-free PlanAnswer. Output that send cannot take at
 * once stays queued per connection, and EPOLLOUT is watched only while some is pending. The mutex
 * guards connections_ membership and the poll statistics for Polls and WaitForPolls on other
 * threads; ResetPolls starts a new epoch, and older counters read as zero.
 */
#include "m360sim/module_farm.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "answer.h"
#include "frame_codec.h"
#include "m360sim/module_state.h"
#include "m360sim/request.h"

namespace m360sim {
namespace {

namespace frame = zal::frame;
using Clock     = std::chrono::steady_clock;

// The most events taken per epoll_wait; any others arrive on the next call.
constexpr int kEvents = 256;

} // namespace

struct ModuleFarm::Connection {
    int fd = -1;
    std::vector<std::uint8_t> in;
    std::vector<std::uint8_t> out; // not yet sent
    bool watchingOut      = false;
    ModuleRecords records = FactoryDefaults();
    // Under the farm's mutex.
    std::uint64_t epoch = 0;
    std::uint64_t polls = 0;
    Clock::time_point lastPoll;
    // The largest gap between consecutive CMD_GET_STATE requests within the current epoch.
    std::chrono::microseconds longestGap{0};
};

ModuleFarm::ModuleFarm() = default;

ModuleFarm::~ModuleFarm() { Stop(); }

bool ModuleFarm::Start(std::uint16_t port) {
    if (thread_.joinable()) return false;
    sockaddr_in addr{};
    addr.sin_family      = AF_INET;
    addr.sin_port        = htons(port);
    // The farm always binds loopback; unlike FrameServer it takes no bind address.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len        = sizeof addr;
    const int yes        = 1;
    listenFd_            = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    epollFd_             = epoll_create1(EPOLL_CLOEXEC);
    stopFd_              = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event listen{EPOLLIN, {.fd = listenFd_}};
    epoll_event stop{EPOLLIN, {.fd = stopFd_}};
    const bool ok = listenFd_ >= 0 && epollFd_ >= 0 && stopFd_ >= 0 &&
                    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
                    bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
                    ::listen(listenFd_, SOMAXCONN) == 0 &&
                    getsockname(listenFd_, reinterpret_cast<sockaddr *>(&addr), &len) == 0 &&
                    epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &listen) == 0 &&
                    epoll_ctl(epollFd_, EPOLL_CTL_ADD, stopFd_, &stop) == 0;
    if (!ok) {
        // Only descriptors that were opened get closed, and all three reset to -1 for a later
        // Start.
        for (int *fd : {&listenFd_, &epollFd_, &stopFd_}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
        return false;
    }
    port_   = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
    return true;
}

void ModuleFarm::Stop() {
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    // A nonzero eventfd counter wakes the epoll thread; the write is retried only when
    // interrupted.
    while (write(stopFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
    {
        std::lock_guard lock(mutex_);
        for (auto &[fd, c] : connections_) close(fd);
        connections_.clear();
    }
    for (int *fd : {&listenFd_, &epollFd_, &stopFd_}) {
        close(*fd);
        *fd = -1;
    }
    port_ = 0;
}

void ModuleFarm::Run() {
    epoll_event events[kEvents];
    for (;;) {
        const int n = epoll_wait(epollFd_, events, kEvents, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            // Stop returns at once and leaves any other events in this batch unhandled.
            if (fd == stopFd_) return;
            if (fd == listenFd_) {
                Accept();
                continue;
            }
            const auto it = connections_.find(fd);
            // An earlier event in the same batch may have closed this fd and removed it from the
            // map.
            if (it == connections_.end()) continue;
            Connection &c = *it->second;
            // Pending output goes first, then new input.
            if (events[i].events & EPOLLOUT) Flush(c);
            if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) Read(c);
        }
    }
}

void ModuleFarm::Accept() {
    for (;;) {
        // Loops until accept fails, taking every connection that is waiting for this readiness
        // event.
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return; // none left, or out of descriptors: the peer's connect times out
        const int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        epoll_event e{EPOLLIN, {.fd = fd}};
        if (epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &e) != 0) {
            close(fd);
            continue;
        }
        auto c = std::make_unique<Connection>();
        c->fd  = fd;
        std::lock_guard lock(mutex_);
        // A new connection joins the current epoch, so its counts start at zero.
        c->epoch         = epoch_;
        connections_[fd] = std::move(c);
    }
}

void ModuleFarm::Read(Connection &c) {
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            c.in.insert(c.in.end(), buffer, buffer + got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // recv returning 0 or a hard error drops the connection; Close destroys c, so this returns
        // at once.
        Close(c.fd); // the peer closed, or the connection broke
        return;
    }
    // Whole frames, as the single module's server reads them.
    std::size_t at = 0;
    // Stops on a partial header or body; the remainder stays in `in` for the next Read.
    while (c.in.size() - at >= frame::kHeaderSize) {
        const std::uint8_t *head = c.in.data() + at;
        const std::uint32_t body = frame::BodyLength(head);
        if (head[0] != frame::kMagic0 || head[1] != frame::kMagic1 || body < frame::kBodyHeadSize ||
            body > frame::kMaxBody) {
            // A bad header closes the connection, since nothing after it can be framed.
            Close(c.fd);
            return;
        }
        if (c.in.size() - at < frame::kHeaderSize + body) break;
        Respond(c, std::vector<std::uint8_t>(head, head + frame::kHeaderSize + body));
        at += frame::kHeaderSize + body;
    }
    // Consumed frames go in one erase after the loop, so head stays valid while parsing.
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(at));
    // Replies to every frame from this read go out together.
    Flush(c);
}

void ModuleFarm::Respond(Connection &c, std::vector<std::uint8_t> raw) {
    const Request request   = DecodeRequest(std::move(raw));
    const ModuleReply reply = HandleCommand(c.records, request.command, request.payload);
    // Only CMD_GET_STATE counts as a poll, and only after the module has handled it.
    if (request.command == frame::CMD_GET_STATE) CountPoll(c);
    const Answer answer = PlanAnswer(request, reply, std::nullopt);
    // A Silent reply adds nothing, and the connection stays open.
    if (answer.action == Answer::Action::Send) c.out.insert(c.out.end(), answer.bytes.begin(), answer.bytes.end());
}

void ModuleFarm::Flush(Connection &c) {
    std::size_t sent = 0;
    while (sent < c.out.size()) {
        const ssize_t n = send(c.fd, c.out.data() + sent, c.out.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            Close(c.fd);
            return;
        }
    }
    // The unsent tail moves to the front; EAGAIN leaves it for the next EPOLLOUT.
    c.out.erase(c.out.begin(), c.out.begin() + static_cast<std::ptrdiff_t>(sent));
    const bool wantOut = !c.out.empty();
    // epoll_ctl runs only when the interest set changes, not on every flush.
    if (wantOut != c.watchingOut) {
        epoll_event e{EPOLLIN | (wantOut ? EPOLLOUT : 0u), {.fd = c.fd}};
        epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &e);
        c.watchingOut = wantOut;
    }
}

void ModuleFarm::Close(int fd) {
    // The fd leaves epoll before it is closed, then leaves the map, which destroys its Connection.
    epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
    std::lock_guard lock(mutex_);
    connections_.erase(fd);
}

void ModuleFarm::CountPoll(Connection &c) {
    const auto now = Clock::now();
    {
        std::lock_guard lock(mutex_);
        // The first poll in a new epoch resets the counters instead of measuring a gap back to an
        // older poll.
        if (c.epoch != epoch_) {
            c.epoch      = epoch_;
            c.polls      = 0;
            c.longestGap = {};
        } else if (c.polls > 0) {
            c.longestGap =
                std::max(c.longestGap, std::chrono::duration_cast<std::chrono::microseconds>(now - c.lastPoll));
        }
        ++c.polls;
        c.lastPoll = now;
    }
    polled_.notify_all();
}

FarmPolls ModuleFarm::Polls() const {
    std::lock_guard lock(mutex_);
    FarmPolls p;
    p.connections = connections_.size();
    bool first    = true;
    for (const auto &[fd, c] : connections_) {
        // Stale-epoch connections count as zero polls but still count towards connections and
        // fewestPolls.
        const std::uint64_t polls = c->epoch == epoch_ ? c->polls : 0;
        p.polls += polls;
        p.polledConnections += polls > 0;
        // Seeded from the first connection; with none, fewestPolls keeps FarmPolls' default.
        p.fewestPolls = first ? polls : std::min(p.fewestPolls, polls);
        first         = false;
        if (c->epoch == epoch_) p.longestGap = std::max(p.longestGap, c->longestGap);
    }
    return p;
}

void ModuleFarm::ResetPolls() {
    std::lock_guard lock(mutex_);
    // Counters are not cleared here: each connection reads as zero until its next poll resets it.
    ++epoch_;
}

bool ModuleFarm::WaitForPolls(std::size_t connections, std::uint64_t polls, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return polled_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        std::size_t enough = 0;
        // Counts current-epoch connections with at least `polls` polls; e.g. WaitForPolls(3, 2,
        // ...) needs three connections polled twice each since the last ResetPolls.
        for (const auto &[fd, c] : connections_) enough += c->epoch == epoch_ && c->polls >= polls;
        return enough >= connections;
    });
}

} // namespace m360sim
