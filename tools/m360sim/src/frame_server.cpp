/*
 * Runs the module's TCP side. Start binds a listener and a stop pipe, AcceptLoop gives each
 * accepted socket its own Serve thread, and Serve reads whole frames, passes them to the handler
 * and lets Deliver carry out each Answer. Sockets are non-blocking and every wait also polls the
 * stop pipe, so one write in Stop wakes the accept thread and all connections. The mutex guards
 * the greeting and both counters, each counter with a condition variable for its Wait method.
 * Finished threads are joined by ReapFinished on the next accept, or by Stop.
 */
#include "frame_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

#include "frame_codec.h"

namespace m360sim {
namespace {

namespace frame = zal::frame;

// Read-modify-write keeps the existing flags; returns false if either fcntl fails.
bool SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Resets to -1, so a second call, or Stop after a failed Start, does nothing.
void CloseIfOpen(int &fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

bool Interrupted() { return errno == EINTR; }
bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

} // namespace

struct FrameServer::Connection {
    int fd;
    std::atomic<bool> done{false};
    std::thread thread;
};

FrameServer::FrameServer(Handler handler) : handler_(std::move(handler)) {}

FrameServer::~FrameServer() { Stop(); }

bool FrameServer::Start(uint16_t port, const char *bindAddress) {
    // A joinable accept thread means Start already succeeded, so Stop must come first.
    if (acceptThread_.joinable()) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port   = htons(port);
    // Only a dotted IPv4 text is accepted; host names fail here.
    if (inet_pton(AF_INET, bindAddress, &addr.sin_addr) != 1) return false;

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    stopRead_  = pipeFds[0];
    stopWrite_ = pipeFds[1];
    fcntl(stopRead_, F_SETFD, FD_CLOEXEC);
    fcntl(stopWrite_, F_SETFD, FD_CLOEXEC);

    listenFd_     = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    // getsockname writes addr back, so a requested port of 0 becomes the port the kernel picked,
    // e.g. Start(0, ...) makes Port() report the real port.
    socklen_t len = sizeof addr;
    const bool ok = listenFd_ >= 0 && setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
                    bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
                    listen(listenFd_, SOMAXCONN) == 0 && SetNonBlocking(listenFd_) &&
                    getsockname(listenFd_, reinterpret_cast<sockaddr *>(&addr), &len) == 0;
    if (!ok) {
        CloseIfOpen(listenFd_);
        CloseIfOpen(stopRead_);
        CloseIfOpen(stopWrite_);
        return false;
    }
    port_         = ntohs(addr.sin_port);
    acceptThread_ = std::thread(&FrameServer::AcceptLoop, this);
    return true;
}

void FrameServer::Stop() {
    if (!acceptThread_.joinable()) return;
    // Never read: the pipe stays readable and wakes every waiter.
    const char wake = 1;
    // The write is retried only when a signal interrupted it.
    while (write(stopWrite_, &wake, 1) < 0 && Interrupted()) {
    }
    // The accept thread is joined first, so nothing adds to connections_ while it is walked; each
    // connection thread sees the pipe in its next wait.
    acceptThread_.join();
    for (auto &c : connections_) c->thread.join();
    connections_.clear();
    // Descriptors close only after every thread is joined, so no thread polls a closed or reused
    // fd.
    CloseIfOpen(listenFd_);
    CloseIfOpen(stopRead_);
    CloseIfOpen(stopWrite_);
    port_ = 0;
}

void FrameServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (Interrupted()) continue;
            return;
        }
        // Stop wins even when a connection is waiting at the same time.
        if (fds[1].revents) return;
        const int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue; // the peer gave up before we took it
        // Finished connections are joined here, so connections_ does not grow with every client
        // that ever closed.
        ReapFinished();
        const int yes = 1;
        // Drip replies must leave one byte per segment.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        if (!SetNonBlocking(fd)) {
            close(fd);
            continue;
        }
        auto c = std::make_unique<Connection>();
        c->fd  = fd;
        // The count rises before the thread starts, so Serve's decrement cannot run first and wrap
        // open_.
        CountConnection(+1);
        try {
            // The Connection is passed by reference; its unique_ptr in connections_ keeps it alive
            // until the thread is joined.
            c->thread = std::thread(&FrameServer::Serve, this, std::ref(*c));
        } catch (const std::system_error &) {
            CountConnection(-1);
            close(fd);
            continue;
        }
        connections_.push_back(std::move(c));
    }
}

void FrameServer::ReapFinished() {
    for (auto it = connections_.begin(); it != connections_.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

void FrameServer::SendOnNextConnect(std::vector<uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    greeting_ = std::move(bytes);
}

size_t FrameServer::AnswersSent() const {
    std::lock_guard lock(mutex_);
    return answersSent_;
}

bool FrameServer::WaitForAnswersSent(size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return answered_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return answersSent_ >= count; });
}

void FrameServer::CountAnswer() {
    {
        std::lock_guard lock(mutex_);
        ++answersSent_;
    }
    answered_.notify_all();
}

size_t FrameServer::OpenConnections() const {
    std::lock_guard lock(mutex_);
    return open_;
}

bool FrameServer::WaitForOpenConnections(size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    // The wait is for equality, not "at least", so it can also wait for connections to drop, e.g.
    // to zero.
    return connectionsChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return open_ == count; });
}

void FrameServer::CountConnection(int change) {
    {
        std::lock_guard lock(mutex_);
        // A change of -1 cast to size_t wraps, and the unsigned addition then takes one off open_.
        open_ += size_t(change);
    }
    connectionsChanged_.notify_all();
}

void FrameServer::Serve(Connection &c) {
    std::vector<uint8_t> greeting;
    {
        std::lock_guard lock(mutex_);
        // The swap takes the greeting and leaves it empty, so only one connection receives it.
        greeting.swap(greeting_);
    }
    // An empty greeting counts as success; a failed greeting send ends the connection before any
    // request is read.
    bool open = greeting.empty() || SendAll(c.fd, greeting.data(), greeting.size());
    if (open && !greeting.empty()) CountAnswer();
    std::vector<uint8_t> request;
    while (open && ReadFrame(c.fd, request)) {
        const Answer answer = handler_(std::move(request));
        // Close, Reset and failed sends end the connection; Silent goes on to the next request.
        if (!Deliver(c.fd, answer)) break;
        if (answer.action == Answer::Action::Send) CountAnswer();
        request.clear();
    }
    close(c.fd);
    CountConnection(-1);
    // Set last, after the fd is closed and the count dropped, so ReapFinished only joins a thread
    // with nothing left to do.
    c.done = true;
}

bool FrameServer::ReadFrame(int fd, std::vector<uint8_t> &out) const {
    out.resize(frame::kHeaderSize);
    if (!ReadExact(fd, out.data(), frame::kHeaderSize)) return false;
    // Bad magic or an out-of-range length drops the connection; there is no attempt to resync.
    if (out[0] != frame::kMagic0 || out[1] != frame::kMagic1) return false;
    const uint32_t body = frame::BodyLength(out.data());
    if (body < frame::kBodyHeadSize || body > frame::kMaxBody) return false;
    out.resize(frame::kHeaderSize + body);
    return ReadExact(fd, out.data() + frame::kHeaderSize, body);
}

bool FrameServer::Deliver(int fd, const Answer &a) const {
    switch (a.action) {
    case Answer::Action::Silent:
        return true;
    case Answer::Action::Close:
        return false;
    case Answer::Action::Reset: {
        const linger abort{1, 0};
        // Linger on with a zero timeout makes the coming close send a reset instead of an orderly
        // shutdown.
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        return false;
    }
    case Answer::Action::Send:
        break;
    }
    if (a.delayMs > 0 && !SleepUnlessStopped(a.delayMs)) return false;
    if (a.byteDelayMs <= 0) {
        if (!SendAll(fd, a.bytes.data(), a.bytes.size())) return false;
    } else {
        for (size_t i = 0; i < a.bytes.size(); ++i) {
            // There is no sleep before the first byte, so n bytes take n-1 gaps; e.g. 8 bytes at 5
            // ms span 35 ms after any delayMs.
            if (i > 0 && !SleepUnlessStopped(a.byteDelayMs)) return false;
            if (!SendAll(fd, &a.bytes[i], 1)) return false;
        }
    }
    // A repeatAfterMs of 0 sends the same bytes again at once.
    if (a.repeatAfterMs < 0) return true;
    if (a.repeatAfterMs > 0 && !SleepUnlessStopped(a.repeatAfterMs)) return false;
    return SendAll(fd, a.bytes.data(), a.bytes.size());
}

bool FrameServer::ReadExact(int fd, uint8_t *p, size_t n) const {
    while (n > 0) {
        const ssize_t got = recv(fd, p, n, 0);
        if (got > 0) {
            p += got;
            n -= size_t(got);
        } else if (got == 0) {
            // Zero from recv means the peer closed, even in the middle of a frame.
            return false;
        } else if (Interrupted()) {
            continue;
        } else if (!WouldBlock() || !WaitFor(fd, POLLIN)) {
            return false;
        }
    }
    return true;
}

bool FrameServer::SendAll(int fd, const uint8_t *p, size_t n) const {
    while (n > 0) {
        const ssize_t sent = send(fd, p, n, MSG_NOSIGNAL);
        if (sent > 0) {
            p += sent;
            n -= size_t(sent);
        } else if (sent < 0 && Interrupted()) {
            continue;
        } else if (sent == 0 || !WouldBlock() || !WaitFor(fd, POLLOUT)) {
            return false;
        }
    }
    return true;
}

// True when fd is ready; false when Stop() began or the wait failed.
bool FrameServer::WaitFor(int fd, short events) const {
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {stopRead_, POLLIN, 0}};
        const int n   = poll(fds, 2, -1);
        if (n < 0 && Interrupted()) continue;
        // An error or a ready stop pipe counts as not ready, even if fd is ready too.
        return n > 0 && !fds[1].revents;
    }
}

// False when Stop() began during the sleep.
bool FrameServer::SleepUnlessStopped(int ms) const {
    for (;;) {
        pollfd stop{stopRead_, POLLIN, 0};
        const int n = poll(&stop, 1, ms);
        if (n < 0 && Interrupted()) continue;
        // Only a full timeout with the pipe quiet counts as slept; a ready pipe or a poll error
        // both give false.
        return n == 0;
    }
}

} // namespace m360sim
