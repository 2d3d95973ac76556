/*
 * Serves one loopback connection at a time on a background thread. Each request is read whole,
 * framed by the length in its header, and answered by the next queued script, or by the default
 * reply when none is queued. Counters of requests seen and scripts finished are shared under one
 * mutex and signalled on a condition variable for the waiting test. A byte written to a stop pipe
 * wakes every poll, so destruction ends accepts, reads and pauses alike.
 */
#include "misbehaving_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "frame_codec.h"

namespace faulttest {

namespace frame = zal::frame;

Bytes GoodReply(const Bytes &payload) {
    Bytes reply(frame::kHeaderSize + frame::kBodyHeadSize + payload.size());
    // Sequence 0 and command 0, which no request carries.
    frame::BuildFrame(reply.data(), reply.size(), 0, 0, 0, 0, payload.data(), payload.size());
    return reply;
}

MisbehavingPeer::MisbehavingPeer(Bytes defaultPayload) : defaultReply_(GoodReply(defaultPayload)) {}

// The wake byte is never read, so stopRead_ stays readable and every later Wait or
// SleepUnlessStopped returns false at once, which lets Serve leave its loops before the join.
MisbehavingPeer::~MisbehavingPeer() {
    if (thread_.joinable()) {
        char wake                  = 1;
        [[maybe_unused]] ssize_t n = ::write(stopWrite_, &wake, 1);
        thread_.join();
    }
    for (int fd : {listenFd_, stopRead_, stopWrite_})
        if (fd >= 0) ::close(fd);
}

bool MisbehavingPeer::Start(int receiveBuffer) {
    int pipeFds[2];
    // When any step fails, the descriptors opened so far stay in their members and are closed by
    // the destructor.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    stopRead_  = pipeFds[0];
    stopWrite_ = pipeFds[1];
    listenFd_  = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    // Set on the listening socket before listen so the accepted socket starts with the small
    // buffer.
    if (receiveBuffer > 0) // inherited by the accepted socket
        ::setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len     = sizeof a;
    // The address is zeroed, so port 0 lets the system pick a free port, which getsockname then
    // reads back.
    if (::bind(listenFd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(listenFd_, 4) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return false;
    port_   = ntohs(a.sin_port);
    thread_ = std::thread(&MisbehavingPeer::Serve, this);
    return true;
}

void MisbehavingPeer::Queue(Script script) {
    std::lock_guard<std::mutex> g(mutex_);
    scripts_.push_back(std::move(script));
}

bool MisbehavingPeer::Wait(int fd, short events) const {
    pollfd p[2] = {{fd, events, 0}, {stopRead_, POLLIN, 0}};
    // An unbounded wait that succeeds only when the stop pipe is quiet and fd reported something;
    // a hang-up or error also counts as ready and makes the following recv return 0 or less.
    return ::poll(p, 2, -1) > 0 && !p[1].revents && p[0].revents;
}

bool MisbehavingPeer::SleepUnlessStopped(int ms) const {
    pollfd stop{stopRead_, POLLIN, 0};
    return ::poll(&stop, 1, ms) == 0;
}

size_t MisbehavingPeer::RequestsSeen() const {
    std::lock_guard<std::mutex> g(mutex_);
    return seen_;
}

bool MisbehavingPeer::WaitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> g(mutex_);
    return progress_.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return seen_ >= count; });
}

bool MisbehavingPeer::WaitForScriptsDone(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> g(mutex_);
    return progress_.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return done_ >= count; });
}

void MisbehavingPeer::Serve() {
    while (Wait(listenFd_, POLLIN)) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one); // partial replies go out as they are
        for (;;) {
            if (!ReadRequest(fd)) break;
            Script script;
            {
                std::lock_guard<std::mutex> g(mutex_);
                ++seen_;
                if (scripts_.empty()) {
                    // With no queued script, the request gets the reply built from the
                    // constructor's payload.
                    script = {Step{Step::Kind::Send, defaultReply_}};
                } else {
                    script = std::move(scripts_.front());
                    scripts_.pop_front();
                }
            }
            progress_.notify_all();
            bool open = Run(fd, script);
            if (!open) { // closed or reset before the script counts as done
                ::close(fd);
                fd = -1;
            }
            {
                std::lock_guard<std::mutex> g(mutex_);
                // Counted only after a failed connection is closed, so a waiter on
                // WaitForScriptsDone sees the client's stream already ended.
                ++done_;
            }
            progress_.notify_all();
            if (!open) break;
        }
        if (fd >= 0) ::close(fd);
    }
}

bool MisbehavingPeer::ReadRequest(int fd) {
    Bytes request(frame::kHeaderSize);
    size_t have = 0;
    while (have < request.size()) {
        if (!Wait(fd, POLLIN)) return false;
        ssize_t n = ::recv(fd, request.data() + have, request.size() - have, 0);
        if (n <= 0) return false;
        have += size_t(n);
        // Since recv asks for at most the bytes still missing, have reaches exactly kHeaderSize
        // once, and the buffer then grows to hold the body the header announces.
        if (have == frame::kHeaderSize) request.resize(frame::kHeaderSize + frame::BodyLength(request.data()));
    }
    return true;
}

bool MisbehavingPeer::Run(int fd, const Script &script) {
    for (const Step &step : script) {
        switch (step.kind) {
        case Step::Kind::Send:
            // A short or failed send ends the connection like a close.
            if (::send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) != ssize_t(step.bytes.size()))
                return false;
            break;
        case Step::Kind::Pause:
            if (!SleepUnlessStopped(step.ms)) return false;
            break;
        case Step::Kind::Close:
            return false;
        case Step::Kind::Reset: {
            // A zero linger timeout makes the close in Serve reset the connection instead of
            // closing it in order.
            linger abort{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            return false;
        }
        case Step::Kind::StopReading:
            // The request's successors stay unread; with a shrunken receive buffer the client's
            // sends soon block.
            SleepUnlessStopped(-1); // until the peer is destroyed
            return false;
        }
    }
    return true;
}

} // namespace faulttest
